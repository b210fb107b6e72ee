#pragma once
// Downloads the game's content bundles from the asset server into the bundle
// cache, keeps the loaded bundles in a registry by name and serves typed
// loads from them. A bundle is opened only after its checksum check (see
// BundleCache.h). Switched off in this game (ApplicationConfig::
// USE_ASSET_BUNDLE); nothing starts a download by itself.
//
// Address:
// BASE_URL/v_<config>/v_<config>_<version>/<platform>[/<group>]/<name>.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "foundation/bundles/AssetBundleModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"

namespace engine {
class Image;
class Text;
class Prefab;
class Sprite;
class AudioClip;
}  // namespace engine

namespace game {

class AssetBundleManager : public engine::Script {
  ENGINE_OBJECT(AssetBundleManager, engine::Script)
 public:
  // The asset server followed by "/assets"; from the build configuration's
  // ASSET_SERVER when left empty.
  static inline std::string BASE_URL;
  static constexpr const char* ASSET_DEPENDENCE = "dependence";
  static constexpr const char* ASSET_LEVELDESIGN = "leveldesign";
  static constexpr const char* ASSET_ENEMY = "enemy";
  static constexpr const char* ASSET_WEAPON = "weapon";
  static constexpr const char* ASSET_UI = "ui";
  static constexpr const char* ASSET_IMAGES = "images";
  static constexpr const char* ASSET_AUDIO = "audio";
  static constexpr const char* ASSET_SCENE = "scene";
  static constexpr const char* ASSET_HERO_SHARE = "hero_share";
  static inline engine::Ref<AssetBundleManager> instance;

  // Told of a failed run with its request (valid during the call), or null.
  using RequestAction = std::function<void(BundleRequest*)>;

  bool IS_DOWNLOADED = false;
  bool SHOW_UI_DOWNLOAD = false;
  bool IS_FORCE_UPDATE = false;
  bool m_IsDownloadAsync = false;
  std::map<std::string, std::shared_ptr<AssetBundleModel>> m_ListAB;
  std::vector<std::shared_ptr<AssetBundleModel>> m_ListABDownload;
  int m_ActNumber = 7;
  float m_TimeCheckOffline = 10;
  float m_TimeStartDownload = 0;
  float m_TotalTimeDownload = 0;
  int m_CurIndex = 0;
  int64_t m_CurDownloadedBytes = 0;
  int64_t m_TotalDownloadBytes = 0;
  engine::Ref<engine::GameObject> m_PanelUI;
  engine::Ref<engine::Image> m_ImgProgress;
  engine::Ref<engine::Text> m_LbBundleName;
  engine::Ref<engine::Text> m_LbProgress;
  std::function<void()> m_OnDownloadStart;
  std::function<void()> m_OnDownloadComplete;
  std::function<void()> m_OnPrepareSuccess;
  RequestAction m_OnDownloadFail;
  RequestAction m_OnPrepareFail;
  std::function<void(bool)> m_OnPrepareDownloadComplete;
  std::function<void(float)> m_OnProgress;

  static AssetBundleManager* getInstance();

  void InitListAssets(bool forDownloadAsync = false, bool isAdditionalAsset = false);
  std::shared_ptr<AssetBundleModel> InitAB(const std::string& bundleName, const std::string& group = "",
                                           bool canDownloadLater = false);
  static std::shared_ptr<AssetBundleModel> CreateABModel(const std::string& assetName, const std::string& group,
                                                         int version, bool canDownloadLater = false);
  static std::string GetAssetBundleURL(const std::string& assetName, const std::string& group, int version);
  static std::string PlatformFolder();

  void DownloadCommonAssets();
  void DownloadAdditionalAssets();
  void PrepareDownloadAssets(std::function<void(bool)> done);
  void PrepareDownloadAssetsMultiThread(std::function<void(bool)> done);
  void StartDownloadAssets(float delayTime = 0.5f);
  void StartDownloadSingleBundle(const std::string& bundleName, RequestAction onFail, std::function<void()> onSuccess);
  // Loads one bundle from the cache or the server; `onComplete` gets the
  // opened bundle (null on failure) and the request; `onProgress` gets
  // (bytes counted in the run, bytes of this bundle).
  engine::Coroutine LoadAssetBundle(std::shared_ptr<AssetBundleModel> model,
                                    std::function<void(std::shared_ptr<AssetBundle>, BundleRequest*)> onComplete,
                                    std::function<void(int64_t, int64_t)> onProgress = {});

  bool IsAssetLoaded(const std::string& assetName) const;
  static std::shared_ptr<AssetBundle> GetLoadedBundle(const std::string& name);
  void ClearCaches();
  void UnloadAllScenes();
  void ShowUIDownload();
  void HideUIDownload();
  // Whether a download is needed or can update the game: never, in this game.
  bool CheckNeedDownloadAssets() { return false; }
  bool CheckCanUpdateByAssetBundle() { return false; }
  // Background downloads are not started in this game.
  void StartDownloadAsync() {}

  std::shared_ptr<engine::Prefab> LoadUIAsset(const std::string& assetName);
  std::shared_ptr<engine::Sprite> LoadImageAsset(const std::string& imageName);
  std::shared_ptr<engine::AudioClip> LoadAudioAsset(const std::string& fileName);
  std::shared_ptr<engine::Prefab> LoadLevelDesignAsset(const std::string& assetName);
  std::shared_ptr<engine::Prefab> LoadEnemyAsset(const std::string& assetName);
  std::shared_ptr<engine::Prefab> LoadWeaponAsset(const std::string& assetName);
  std::shared_ptr<engine::Prefab> LoadHeroAsset(const std::string& heroNameCode, const std::string& assetName);
  std::shared_ptr<engine::Sprite> LoadHeroImage(const std::string& heroNameCode, const std::string& imageName);
  std::shared_ptr<engine::Prefab> LoadBossAsset(const std::string& bossNameCode);

  static std::string GetBundleNameAct(int act) { return "act_" + std::to_string(act); }
  static std::string GetBundleNameBossAct(int act) { return "boss_act_" + std::to_string(act); }
  static std::string GetBundleNameHero(const std::string& heroNameCode);

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<AssetBundleManager>& t);

 private:
  void CheckSize(const std::shared_ptr<AssetBundleModel>& model, std::function<void(bool)> done);
  void CompletePrepare(bool ok);
  void PrepareNext(size_t index);
  void PrepareFailure();
  void PrepareThenReport();
  void NextBundle();
  void RetryOldVersion(const std::shared_ptr<AssetBundleModel>& model, BundleRequest* request);
  void Loaded(const std::shared_ptr<AssetBundleModel>& model, const std::shared_ptr<AssetBundle>& bundle);
  void DownloadFailure(BundleRequest* request);
  void RequestFailure(BundleRequest* request);
  void DownloadSuccess();
  engine::Routine ILoadAssetBundle(std::shared_ptr<AssetBundleModel> model,
                                   std::function<void(std::shared_ptr<AssetBundle>, BundleRequest*)> onComplete,
                                   std::function<void(int64_t, int64_t)> onProgress);
  engine::Routine IStartDownload(float delay);
  engine::Routine IHidePanel(float delay);
  // The registry entry's loaded bundle; logs and answers null when the entry
  // is missing (`failLine` is the success line of the load).
  std::shared_ptr<AssetBundle> Registered(const std::string& bundleName, const std::string& failLine, bool* missing);
  float Now() const;

  size_t m_PrepareSuccesses = 0;
  engine::Coroutine m_PanelHide;
};

}  // namespace game
