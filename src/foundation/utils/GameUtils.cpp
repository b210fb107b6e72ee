/*
 * Gathers helpers for loading game assets, sizing the camera, listing level entries and
 * normalizing angles. The prefab, image and audio loaders share one path: with USE_ASSET_BUNDLE on
 * they ask the look-ups held by Bundles, and when those give nothing they load from the resources
 * path. LoadImageOrUrl builds on LoadImage and adds a default sprite and a remote download. The
 * page count is derived from the level list, so both follow MAX_LEVEL.
 */
#include "foundation/utils/GameUtils.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/utils/RemoteImage.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr const char* kLevelItemPath = "Prefabs/UI/Level/level";
constexpr int kLevelsPerPage = 12;
}  // namespace

// Returned by reference, so a replaced look-up stays in force for every later load. The manager is
// fetched inside each look-up, not when the table is built.
GameUtils::BundleAssets& GameUtils::Bundles() {
  // The bundle manager's look-ups, unless a test put its own in place.
  static BundleAssets bundles{
      [](const std::string& name) { return AssetBundleManager::getInstance()->LoadUIAsset(name); },
      [](const std::string& name) { return AssetBundleManager::getInstance()->LoadImageAsset(name); },
      [](const std::string& name) { return AssetBundleManager::getInstance()->LoadAudioAsset(name); }};
  return bundles;
}

bool GameUtils::IsTester() { return ApplicationConfig::TEST_MODE || ApplicationConfig::CHEAT_MODE; }

std::shared_ptr<engine::Sprite> GameUtils::LoadLevelImg(int level) {
  return engine::Resources::TryLoad<engine::Sprite>("Images/Level/icon_level_" + std::to_string(level));
}

std::shared_ptr<engine::Sprite> GameUtils::LoadLevelIconByNamecode(const std::string& namecode) {
  if (auto s = engine::Resources::TryLoad<engine::Sprite>("Images/Level/" + namecode)) return s;
  return engine::Resources::Load<engine::Sprite>("Images/Level/icon_level_1");
}

std::shared_ptr<engine::Sprite> GameUtils::LoadLevelImgByNamecode(const std::string& namecode) {
  if (auto s = engine::Resources::TryLoad<engine::Sprite>("Images/Level/Active/icon_" + namecode)) return s;
  return engine::Resources::Load<engine::Sprite>("Images/Level/Active/icon_spaghetti");
}

std::shared_ptr<engine::Prefab> GameUtils::LoadPrefabUI(const std::string& assetName, const std::string& path) {
  // An empty look-up function is skipped like a switched-off bundle, since calling an empty
  // std::function would throw.
  if (ApplicationConfig::USE_ASSET_BUNDLE && Bundles().LoadUIAsset) {
    if (auto p = Bundles().LoadUIAsset(assetName)) return p;
  }
  return engine::Resources::Load<engine::Prefab>(path);
}

std::shared_ptr<engine::Sprite> GameUtils::LoadImage(const std::string& fileName, const std::string& path) {
  if (ApplicationConfig::USE_ASSET_BUNDLE && Bundles().LoadImageAsset) {
    if (auto s = Bundles().LoadImageAsset(fileName)) return s;
  }
  return engine::Resources::Load<engine::Sprite>(path);
}

std::shared_ptr<engine::AudioClip> GameUtils::LoadAudio(const std::string& fileName, const std::string& path) {
  // Like the other loaders, the bundle is asked only while the switch is on.
  if (ApplicationConfig::USE_ASSET_BUNDLE && Bundles().LoadAudioAsset) {
    if (auto c = Bundles().LoadAudioAsset(fileName)) return c;
  }
  return engine::Resources::Load<engine::AudioClip>(path);
}

SpriteRequest GameUtils::LoadImageAsync(const std::string& path) {
  // The sprite is loaded before this returns, so the request is complete from the start and
  // nothing is awaited.
  return SpriteRequest{engine::Resources::Load<engine::Sprite>(path), true};
}

void GameUtils::LoadImageOrUrl(engine::GameObject* obj, const std::string& imageName, const std::string& spritePath,
                               const std::string& url, const std::shared_ptr<engine::Sprite>& defaultSprite,
                               std::function<void(bool)> callback) {
  if (!obj) return;
  auto* image = obj->GetComponent<engine::Image>();
  if (auto sprite = LoadImage(imageName, spritePath)) {
    if (image) image->sprite = sprite;
    if (callback) callback(true);
  } else if (image && defaultSprite) {
    image->sprite = defaultSprite;
  }
  // Started whether or not a local sprite was found, so after a local hit the callback has already
  // run with true and is still handed on. With neither a local sprite nor a RemoteImage it is not
  // called at all.
  if (auto* remote = obj->GetComponent<RemoteImage>()) remote->LoadImageFromURL(url, 0, std::move(callback), false);
}

float GameUtils::CalcOptimizeCamera(float size) {
  // A screen without a height (no display yet) keeps the design size.
  if (engine::Screen::height <= 0 || engine::Screen::width <= 0) return size;
  float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  // On a screen narrower than the design, size grows so that size times aspect, and with it the
  // visible width, stays constant: at half the design aspect, 5 becomes 10. Wider screens keep the
  // size.
  if (aspect < kDesignAspect) return size * kDesignAspect / aspect;
  return size;
}

std::vector<LevelItemEntry> GameUtils::GetListTotalLevel() {
  // One template for every entry; each entry carries its own name, so the
  // shared template itself is never renamed.
  auto prefab = engine::Resources::Load<engine::Prefab>(kLevelItemPath);
  std::string base = "level";
  // The type checks come first because reading a missing or non-text name from the JSON would
  // fail; the name then stays "level".
  if (prefab && prefab->json().is_object() && prefab->json().contains("name") && prefab->json()["name"].is_string())
    base = prefab->json()["name"].get<std::string>();
  std::vector<LevelItemEntry> list;
  for (int i = 1; i <= ApplicationConfig::MAX_LEVEL; ++i) list.push_back({prefab, base + std::to_string(i)});
  return list;
}

int GameUtils::GetAmountListPage() {
  int count = static_cast<int>(GetListTotalLevel().size());
  // Rounds up: 24 levels fill 2 pages, 25 need 3, and an empty list gives 0.
  return count / kLevelsPerPage + (count % kLevelsPerPage != 0 ? 1 : 0);
}

float GameUtils::NormalizeDegree(float degrees) {
  // fmod keeps the sign of its input, so 360 is added and the remainder taken again to land in 0
  // up to 360. The result lies above -180 and up to 180: -90 goes to 270 and back to -90, 190
  // gives -170, and 540 gives 180.
  float a = std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f);
  return a > 180.f ? a - 360.f : a;
}

}  // namespace game
