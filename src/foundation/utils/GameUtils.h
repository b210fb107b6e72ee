#pragma once
// Game-specific look-ups: whether the build runs for testers, the level icons
// among the packaged resources, how interface templates, pictures and sounds
// are loaded (from a downloaded asset bundle first when that switch is on),
// and how the camera's orthographic size is widened for narrow screens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

// One entry of the full level list: the packaged level-item template and the
// name its copy takes ("level" + number).
struct LevelItemEntry {
  std::shared_ptr<engine::Prefab> prefab;
  std::string name;
};

// A packaged sprite load started by LoadImageAsync. Resources load within the
// call in this engine, so the request is done when it is returned.
struct SpriteRequest {
  std::shared_ptr<engine::Sprite> asset;
  bool isDone = true;
};

class GameUtils {
 public:
  // The asset-bundle look-ups by asset name (the bundle manager's; a test may
  // put its own in place). Empty ones count as "not in a bundle".
  struct BundleAssets {
    std::function<std::shared_ptr<engine::Prefab>(const std::string& assetName)> LoadUIAsset;
    std::function<std::shared_ptr<engine::Sprite>(const std::string& fileName)> LoadImageAsset;
    std::function<std::shared_ptr<engine::AudioClip>(const std::string& fileName)> LoadAudioAsset;
  };
  static BundleAssets& Bundles();

  static constexpr float kDesignAspect = 0.5633803f;  // 640 / 1136

  static bool IsTester();
  // "Images/Level/icon_level_<level>"; null when it is not packaged.
  static std::shared_ptr<engine::Sprite> LoadLevelImg(int level);
  // "Images/Level/<namecode>", else the level 1 icon.
  static std::shared_ptr<engine::Sprite> LoadLevelIconByNamecode(const std::string& namecode);
  // "Images/Level/Active/icon_<namecode>", else the spaghetti icon.
  static std::shared_ptr<engine::Sprite> LoadLevelImgByNamecode(const std::string& namecode);
  static std::shared_ptr<engine::Prefab> LoadPrefabUI(const std::string& assetName, const std::string& path);
  static std::shared_ptr<engine::Sprite> LoadImage(const std::string& fileName, const std::string& path);
  static std::shared_ptr<engine::AudioClip> LoadAudio(const std::string& fileName, const std::string& path);
  static SpriteRequest LoadImageAsync(const std::string& path);
  // Puts the picture (or `defaultSprite`) on the object's image, then lets
  // its remote-image component fetch `url`; `callback` may run twice.
  static void LoadImageOrUrl(engine::GameObject* obj, const std::string& imageName, const std::string& spritePath,
                             const std::string& url, const std::shared_ptr<engine::Sprite>& defaultSprite,
                             std::function<void(bool)> callback);

  // The orthographic size widened for screens narrower than 640 x 1136.
  static float CalcOptimizeCamera(float size);
  static int GetMaxWorldAvail() { return 1; }
  static bool isLevelUnlock() { return true; }
  static std::vector<LevelItemEntry> GetListTotalLevel();
  // Pages of 12 levels, rounded up.
  static int GetAmountListPage();
  // The angle in (-180, 180].
  static float NormalizeDegree(float degrees);
};

}  // namespace game
