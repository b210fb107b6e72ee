/*
 * Fetches the game's bundles one after another, opens them as archives and hands out the prefabs,
 * sprites and sounds inside them. A run has two stages: InitListAssets fills the download list and
 * the size checks report through the prepare callbacks, then StartDownloadAssets walks that list,
 * with each finished load calling NextBundle. m_ListABDownload holds the bundles of the current
 * run, while m_ListAB is the registry by name that the typed loads read; both share the same model
 * objects, so a bundle opened by a run is at once visible to the loads. Progress lives in
 * m_CurIndex and m_CurDownloadedBytes, so one run at a time is assumed.
 */
#include "foundation/bundles/AssetBundleManager.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/application/SingletonObject.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"
#include "engine/audio/AudioClip.h"

namespace game {

namespace {
constexpr const char* kTemplate = "Prefabs/Manager/AssetBundleManager";

std::string C(const std::string& text, Colors color) { return StringLoggingExtensions::Colored(text, color); }

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold for non-ASCII bytes.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Works out the address once and keeps it in BASE_URL, so a later change of ASSET_SERVER has no
// effect while that is set. A missing server is not remembered: the next call looks again and logs
// again.
std::string BaseURL() {
  if (AssetBundleManager::BASE_URL.empty()) {
    auto configs = BuildConfigs::NullableInstance();
    std::string server = configs ? configs->ASSET_SERVER : "";
    if (server.empty()) {
      engine::Debug::LogError(
          "AssetBundleManager: no asset server is set "
          "(BuildConfigs field \"ASSET_SERVER\")");
      return "";
    }
    AssetBundleManager::BASE_URL = server + "/assets";
  }
  return AssetBundleManager::BASE_URL;
}
}  // namespace

// Looks in order for the known instance, one already in the world, the template, and last a bare
// object. The new component becomes `instance` through its own Awake, which is why the result is
// read from there and not from the created object.
AssetBundleManager* AssetBundleManager::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<AssetBundleManager>()) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
  engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
  // A template without the component is destroyed before the bare manager is made. That manager
  // has no panel or labels, so the UI code tests those pointers before using them.
  if (!go || !go->GetComponent<AssetBundleManager>()) {
    engine::Debug::LogError(std::string("AssetBundleManager: the template \"") + kTemplate +
                            "\" has no AssetBundleManager; using a manager "
                            "without a download panel");
    if (go) engine::Object::Destroy(go);
    engine::GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
  }
  if (instance) instance->gameObject()->SetName("AssetBundleManager");
  return instance.get();
}

void AssetBundleManager::Awake() {
  // A second manager stops here, before it renames its object.
  if (!KeepFirstInstance(instance, this)) return;
  gameObject()->SetName("AssetBundleManager");
}

void AssetBundleManager::Start() {
  IS_DOWNLOADED = false;
  HideUIDownload();
}

// Game time, used for the durations in the log. The stall check in ILoadAssetBundle reads
// unscaledTime instead, so the two must not be mixed.
float AssetBundleManager::Now() const { return static_cast<float>(engine::Time::time); }

// ---- the bundle list and addresses ------------------------------------------

std::string AssetBundleManager::PlatformFolder() {
  // Every platform other than the iPhone player, desktop included, gets the Android folder.
  return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer ? "iOS" : "Android";
}

// Puts the config version in the path twice, then the bundle version. With config 3, version 1, no
// group and the name "x" on Android, the path after the base is "/v_3/v_3_1/Android/x". Without a
// BuildConfigs instance the config version counts as 1.
std::string AssetBundleManager::GetAssetBundleURL(const std::string& assetName, const std::string& group, int version) {
  auto configs = BuildConfigs::NullableInstance();
  std::string config = std::to_string(configs ? configs->CONFIG_VERSION : 1);
  std::string url =
      BaseURL() + "/v_" + config + "/v_" + config + "_" + std::to_string(version) + "/" + PlatformFolder();
  if (!group.empty()) url += "/" + group;
  url += "/" + assetName;
  SimpleLog::Log(C("AB assetURL: " + url, Colors::blue));
  SimpleLog::Log("Cache path", BundleCache::CachePath());
  return url;
}

std::shared_ptr<AssetBundleModel> AssetBundleManager::CreateABModel(const std::string& assetName,
                                                                    const std::string& group, int version,
                                                                    bool canDownloadLater) {
  return std::make_shared<AssetBundleModel>(assetName, group, GetAssetBundleURL(assetName, group, version), version,
                                            canDownloadLater);
}

// Adds the model to the download list only, with version 1. It enters the registry when
// InitListAssets copies the list at its end.
std::shared_ptr<AssetBundleModel> AssetBundleManager::InitAB(const std::string& bundleName, const std::string& group,
                                                             bool canDownloadLater) {
  auto model = CreateABModel(bundleName, group, 1, canDownloadLater);
  m_ListABDownload.push_back(model);
  return model;
}

// Starts a fresh list. For additional assets the registry and its open bundles are left alone;
// otherwise both are rebuilt from the fixed names.
void AssetBundleManager::InitListAssets(bool /*forDownloadAsync*/, bool isAdditionalAsset) {
  IS_FORCE_UPDATE = false;
  m_ListABDownload.clear();
  if (!isAdditionalAsset) {
    // Unloading has to come before the registry is cleared, since UnloadAllScenes finds its bundle
    // there. The scene bundle also drops the assets it served, while the others are unloaded with
    // false and leave theirs.
    if (!m_ListAB.empty()) {
      UnloadAllScenes();
      AssetBundle::UnloadAllAssetBundles(false);
    }
    m_ListAB.clear();
    // This is also the download order. The scene comes after the dependence, UI and image bundles,
    // because ILoadAssetBundle may refuse to open it until those three are loaded.
    for (const char* name : {ASSET_DEPENDENCE, ASSET_LEVELDESIGN, ASSET_ENEMY, ASSET_WEAPON, ASSET_UI, ASSET_IMAGES,
                             ASSET_AUDIO, ASSET_SCENE, ASSET_HERO_SHARE})
      InitAB(name, "", false);
  }
  // The registry gets the same shared model, so the m_AssetBundle set by Loaded is seen by both
  // containers. A model already registered under that name is replaced.
  for (auto& model : m_ListABDownload) m_ListAB[model->m_Name] = model;
}

// ---- size checks
// -----------------------------------------------------------------

void AssetBundleManager::CheckSize(const std::shared_ptr<AssetBundleModel>& model, std::function<void(bool)> done) {
  // The reply can arrive after the manager is destroyed; the Ref then tests false and the reply is
  // dropped without calling `done`.
  engine::Ref<AssetBundleManager> self(this);
  auto fail = [model, done](const std::string& error) {
    SimpleLog::Log(C("Error While Getting Length: " + error + "- URL: " + model->m_URL, Colors::red));
    done(false);
  };
  if (!BundleCache::IsHttpAddress(model->m_URL)) {
    fail("only http and https addresses are fetched");
    return;
  }
  engine::HttpRequest request;
  // HEAD asks for the headers alone, so the length is known without fetching the archive.
  request.method = engine::HttpMethod::Head;
  request.url = model->m_URL;
  request.timeoutSeconds = 10;
  engine::Http::Send(request, [self, model, done, fail](const engine::HttpResponse& r) {
    if (!self) return;
    if (!r.ok()) return fail(r.error.empty() ? engine::ToString(r.result) : r.error);
    int64_t size = 0;
    std::string length = r.Header("Content-Length");
    // A missing, unreadable or out-of-range length counts as 0 bytes and the check still succeeds.
    // The totals are then too low, but the bundle can be downloaded.
    try {
      size = length.empty() ? 0 : std::stoll(length);
    } catch (const std::exception&) {
      size = 0;
    }
    model->m_FileSize = size;
    // Cached bundles are left out of the total, just as ILoadAssetBundle adds nothing to the
    // downloaded bytes for one served from the cache.
    if (!model->IsCached()) self->m_TotalDownloadBytes += size;
    char mb[32];
    std::snprintf(mb, sizeof mb, "%g", MyUtils::ConvertBytesToMb(size));
    SimpleLog::Log(C("Bundle Size: " + model->m_Name + " - " + mb + " MB", Colors::cyan));
    done(true);
  });
}

void AssetBundleManager::CompletePrepare(bool ok) {
  SimpleLog::Log(C("Total Size: " + std::to_string(m_TotalDownloadBytes) + " bytes.", Colors::cyan));
  // Called through a copy, because the callback may start another prepare, which overwrites the
  // member while the function is still running.
  auto done = m_OnPrepareDownloadComplete;
  if (done) done(ok);
}

// Sends all the size requests at once and counts the successes, unlike PrepareDownloadAssets,
// which waits for each reply before the next request.
void AssetBundleManager::PrepareDownloadAssetsMultiThread(std::function<void(bool)> done) {
  m_OnPrepareDownloadComplete = std::move(done);
  m_CurIndex = -1;
  m_CurDownloadedBytes = m_TotalDownloadBytes = 0;
  m_TimeStartDownload = Now();
  m_PrepareSuccesses = 0;
  // An empty list has nothing to wait for.
  if (m_ListABDownload.empty()) return CompletePrepare(true);
  engine::Ref<AssetBundleManager> self(this);
  size_t count = m_ListABDownload.size();
  for (auto& model : m_ListABDownload) {
    // With nine bundles the ninth success reports true. If one fails, false is reported at once
    // and the count stops at eight, so no true can follow. Several failures report false several
    // times, which PrepareFailure absorbs.
    CheckSize(model, [self, count](bool ok) {
      if (!self) return;
      if (!ok) return self->CompletePrepare(false);
      if (++self->m_PrepareSuccesses == count) self->CompletePrepare(true);
    });
  }
}

void AssetBundleManager::PrepareDownloadAssets(std::function<void(bool)> done) {
  m_OnPrepareDownloadComplete = std::move(done);
  m_CurIndex = -1;
  m_CurDownloadedBytes = m_TotalDownloadBytes = 0;
  m_TimeStartDownload = Now();
  PrepareNext(0);
}

// Checks one bundle and calls itself for the next from the reply. Running past the end means
// success, which also covers an empty list; the first failure ends the chain.
void AssetBundleManager::PrepareNext(size_t index) {
  if (index >= m_ListABDownload.size()) return CompletePrepare(true);
  auto model = m_ListABDownload[index];
  SimpleLog::Log(C("Prepare bundle: " + model->m_URL, Colors::cyan));
  engine::Ref<AssetBundleManager> self(this);
  CheckSize(model, [self, index](bool ok) {
    if (!self) return;
    if (ok)
      self->PrepareNext(index + 1);
    else
      self->CompletePrepare(false);
  });
}

void AssetBundleManager::PrepareFailure() {
  m_TotalTimeDownload = Now() - m_TimeStartDownload;
  SimpleLog::Log(
      C("Total time download fail: " + MyUtils::ConvertSecondsToTime(m_TotalTimeDownload), Colors::lightblue));
  // The callback is taken out before it is called, so parallel checks that fail together reach it
  // once. Clearing the member first also lets the callback install a new one for a retry.
  auto fail = std::move(m_OnPrepareFail);
  m_OnPrepareFail = nullptr;
  if (fail) fail(nullptr);
}

// Checks the sizes of the listed bundles, then reports success or failure.
void AssetBundleManager::PrepareThenReport() {
  engine::Ref<AssetBundleManager> self(this);
  // The success callback stays set for later runs, while the failure callback is used up by
  // PrepareFailure and has to be set again.
  PrepareDownloadAssetsMultiThread([self](bool ok) {
    if (!self) return;
    self->m_CurDownloadedBytes = 0;
    self->m_CurIndex = -1;
    if (!ok)
      self->PrepareFailure();
    else if (self->m_OnPrepareSuccess)
      self->m_OnPrepareSuccess();
  });
}

// Restarts from nothing: running loads are stopped first, so none of them can go on through a list
// that is being rebuilt. Only the sizes are checked here; the download begins with
// StartDownloadAssets.
void AssetBundleManager::DownloadCommonAssets() {
  StopAllCoroutines();
  UnloadAllScenes();
  AssetBundle::UnloadAllAssetBundles(true);
  m_IsDownloadAsync = false;
  InitListAssets(false, false);
  PrepareThenReport();
}

void AssetBundleManager::DownloadAdditionalAssets() {
  m_IsDownloadAsync = false;
  InitListAssets(false, true);
  PrepareThenReport();
}

// ---- downloads
// -------------------------------------------------------------------

void AssetBundleManager::StartDownloadAssets(float delayTime) {
  // NextBundle adds one before it reads the list, so -1 makes the first bundle index 0.
  m_CurIndex = -1;
  m_CurDownloadedBytes = 0;
  if (m_OnDownloadStart) m_OnDownloadStart();
  StartCoroutine(IStartDownload(delayTime));
}

engine::Routine AssetBundleManager::IStartDownload(float delay) {
  co_await engine::Seconds{delay};
  NextBundle();
}

// Replaces the download list with this one bundle, which must already be in the registry. An
// unknown name calls onFail with null straight away and starts nothing. Otherwise the two
// callbacks take the place of those set for a full download.
void AssetBundleManager::StartDownloadSingleBundle(const std::string& bundleName, RequestAction onFail,
                                                   std::function<void()> onSuccess) {
  m_TimeStartDownload = Now();
  m_ListABDownload.clear();
  auto it = m_ListAB.find(bundleName);
  if (it == m_ListAB.end()) {
    if (onFail) onFail(nullptr);
    return;
  }
  m_ListABDownload.push_back(it->second);
  m_OnDownloadFail = std::move(onFail);
  m_OnDownloadComplete = std::move(onSuccess);
  StartDownloadAssets(0);
}

// The version is saved only after the archive has opened, so the fallback in RetryOldVersion
// points to one that worked.
void AssetBundleManager::Loaded(const std::shared_ptr<AssetBundleModel>& model,
                                const std::shared_ptr<AssetBundle>& bundle) {
  model->m_AssetBundle = bundle;
  model->SaveLastAvailableVersionCode();
}

// Moves to the next bundle and is called again from its completion. With two bundles the index
// goes 0, 1, and at 2 the run ends in DownloadSuccess. A null bundle covers both a failed request
// and an archive that did not open.
void AssetBundleManager::NextBundle() {
  ++m_CurIndex;
  if (m_CurIndex >= static_cast<int>(m_ListABDownload.size())) return DownloadSuccess();
  auto model = m_ListABDownload[static_cast<size_t>(m_CurIndex)];
  engine::Ref<AssetBundleManager> self(this);
  LoadAssetBundle(model, [self, model](std::shared_ptr<AssetBundle> bundle, BundleRequest* request) {
    if (!self) return;
    if (bundle) {
      self->Loaded(model, bundle);
      self->NextBundle();
    } else {
      self->RetryOldVersion(model, request);
    }
  });
}

// Gives a failed bundle one more try with the last version that opened. A saved -1 means there is
// none, and IS_FORCE_UPDATE rules the fallback out. The second failure goes to DownloadFailure and
// not back here, so this cannot loop.
void AssetBundleManager::RetryOldVersion(const std::shared_ptr<AssetBundleModel>& model, BundleRequest* request) {
  int last = IS_FORCE_UPDATE ? -1 : model->GetLastAvailableVersionCode();
  if (last == -1) return DownloadFailure(request);
  // The address and version are changed in the shared model, so later loads of this bundle also
  // ask for the old version.
  model->m_URL = GetAssetBundleURL(model->m_Name, model->m_Group, last);
  model->m_VersionCode = last;
  SimpleLog::Log("Retry load old version: " + model->m_Name + " " + std::to_string(last));
  engine::Ref<AssetBundleManager> self(this);
  LoadAssetBundle(model, [self, model](std::shared_ptr<AssetBundle> bundle, BundleRequest* retried) {
    if (!self) return;
    if (bundle) {
      self->Loaded(model, bundle);
      self->NextBundle();
    } else {
      self->DownloadFailure(retried);
    }
  });
}

void AssetBundleManager::DownloadFailure(BundleRequest* request) {
  // An asynchronous run passes over the failed bundle and carries on; otherwise the first failure
  // ends the run.
  if (m_IsDownloadAsync)
    NextBundle();
  else
    RequestFailure(request);
}

void AssetBundleManager::RequestFailure(BundleRequest* request) {
  if (m_IsDownloadAsync) return;
  // Stops the loads and the pending panel timer, so no completion can advance the list after the
  // failure is reported.
  StopAllCoroutines();
  if (request) request->Abort();
  m_TotalTimeDownload = Now() - m_TimeStartDownload;
  SimpleLog::Log(
      C("Total time download fail: " + MyUtils::ConvertSecondsToTime(m_TotalTimeDownload), Colors::lightblue));
  // Cleared before the call, so the handler may start a new download with its own failure callback
  // without having it wiped afterwards.
  auto fail = std::move(m_OnDownloadFail);
  m_OnDownloadFail = nullptr;
  if (fail) fail(request);
}

void AssetBundleManager::DownloadSuccess() {
  m_TotalTimeDownload = Now() - m_TimeStartDownload;
  SimpleLog::Log(
      C("Total time download success: " + MyUtils::ConvertSecondsToTime(m_TotalTimeDownload), Colors::lightblue));
  IS_DOWNLOADED = true;
  if (m_OnDownloadComplete) m_OnDownloadComplete();
}

engine::Coroutine AssetBundleManager::LoadAssetBundle(
    std::shared_ptr<AssetBundleModel> model,
    std::function<void(std::shared_ptr<AssetBundle>, BundleRequest*)> onComplete,
    std::function<void(int64_t, int64_t)> onProgress) {
  return StartCoroutine(ILoadAssetBundle(std::move(model), std::move(onComplete), std::move(onProgress)));
}

// The arguments are taken by value because the coroutine runs on over many frames, after the
// caller's own variables are gone.
engine::Routine AssetBundleManager::ILoadAssetBundle(
    std::shared_ptr<AssetBundleModel> model,
    std::function<void(std::shared_ptr<AssetBundle>, BundleRequest*)> onComplete,
    std::function<void(int64_t, int64_t)> onProgress) {
  const std::string name = model->m_Name;
  const std::string folder = BundleCache::CachePath() + "/" + name;
  if (m_LbBundleName) m_LbBundleName->text = "Package: " + name;
  // The cache state decides only about the panel and the clearing of old versions; the request
  // below is sent in both cases.
  if (model->IsCached()) {
    SimpleLog::Log(C("IS CACHED: " + folder, Colors::cyan));
    HideUIDownload();
  } else {
    SimpleLog::Log(C("NOT CACHED: " + folder, Colors::red));
    ShowUIDownload();
    // RetryOldVersion sets the model to the saved version before loading, so the two numbers match
    // then and the cache is kept.
    if (model->m_VersionCode != model->GetLastAvailableVersionCode()) BundleCache::ClearAllCachedVersions(name);
  }
  SimpleLog::Log(C("Cache path: " + folder, Colors::cyan));
  SimpleLog::Log(C("URL: " + model->m_URL, Colors::olive));
  // The copy still open under this name is unloaded together with the assets it served, before its
  // replacement is requested.
  if (auto it = m_ListAB.find(name);
      it != m_ListAB.end() && it->second->m_AssetBundle && it->second->m_AssetBundle->isLoaded())
    it->second->m_AssetBundle->Unload(true);

  auto request = BundleRequest::Send(model->m_URL, model->GetCacheFormat());
  // Bytes of the bundles before this one. If that is 1000 and 250 have arrived, the counter shows
  // 1250. A failure puts it back to 1000, a finished 400-byte download makes it 1400, and a cached
  // bundle leaves it at 1000.
  const int64_t before = m_CurDownloadedBytes;
  // The stall check counts real time: a paused game must not hide a stalled
  // download, nor stretch the wait.
  double lastNewBytes = engine::Time::unscaledTime;
  uint64_t received = 0;
  while (!request->isDone()) {
    float progress = request->downloadProgress();
    if (progress > 0) {
      if (SHOW_UI_DOWNLOAD) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", progress * 100);
        if (m_LbProgress) m_LbProgress->text = text;
        if (m_ImgProgress) m_ImgProgress->fillAmount = progress;
      }
      SimpleLog::Log(C("OnProgress:" + std::to_string(progress), Colors::red));
      uint64_t bytes = request->downloadedBytes();
      double now = engine::Time::unscaledTime;
      // Each change in the byte count restarts the wait. With a limit of 10 and the last new bytes
      // at second 100, the request counts as stalled once the clock is past 110.
      if (bytes == received && now - lastNewBytes > m_TimeCheckOffline) {
        RequestFailure(request.get());
        // The failure has already been reported, so onComplete must not run as well: it would send
        // the same bundle into RetryOldVersion. In an asynchronous run RequestFailure does nothing
        // and the wait goes on.
        if (!m_IsDownloadAsync) co_return;
      } else {
        if (bytes != received) lastNewBytes = now;
        received = bytes;
        m_CurDownloadedBytes = before + static_cast<int64_t>(received);
        if (onProgress) onProgress(static_cast<int64_t>(received), static_cast<int64_t>(received));
      }
      if (m_OnProgress) m_OnProgress(progress);
    }
    co_await engine::NextFrame{};
  }

  // The earlier timer is stopped so that one hide is pending at most. The short delay lets a
  // following bundle cancel it in ShowUIDownload, which keeps the panel from flickering between
  // downloads.
  StopCoroutine(m_PanelHide);
  m_PanelHide = StartCoroutine(IHidePanel(0.1f));
  std::shared_ptr<AssetBundle> result;
  if (!request->ok()) {
    SimpleLog::Log(C("Bundle " + name + ": " + request->error(), Colors::red));
    m_CurDownloadedBytes = before;
    if (onProgress) onProgress(m_CurDownloadedBytes, 0);
    if (m_LbProgress) m_LbProgress->text = "0%";
  } else {
    m_CurDownloadedBytes = before + (request->fromCache() ? 0 : model->m_FileSize);
    if (onProgress) onProgress(m_CurDownloadedBytes, 0);
    if (m_LbProgress) m_LbProgress->text = "100%";
    bool companionsLoaded = IsAssetLoaded(ASSET_DEPENDENCE) && IsAssetLoaded(ASSET_IMAGES) && IsAssetLoaded(ASSET_UI);
    // The archive stays closed in one case: USE_ASSET_BUNDLE is off, the run is asynchronous, this
    // is the scene bundle and one of its three companions is not loaded. The result is then null
    // although the request succeeded.
    bool open = ApplicationConfig::USE_ASSET_BUNDLE || !m_IsDownloadAsync || name != ASSET_SCENE || companionsLoaded;
    if (open) {
      // Another bundle may have been opened under this name during the wait. It is unloaded before
      // the new one is registered, but the assets it served are kept.
      if (auto old = GetLoadedBundle(name)) old->Unload(false);
      std::string why;
      result = AssetBundle::Open(request->TakeBytes(), name, &why);
      if (!result) {
        SimpleLog::LogError("AssetBundleManager:", why);
        BundleCache::ClearAllCachedVersions(name);  // never offer it again
      }
    }
  }
  // The request pointer is borrowed from this coroutine, so the callback should use it during the
  // call and not store it.
  if (onComplete) onComplete(result, request.get());
}

engine::Routine AssetBundleManager::IHidePanel(float delay) {
  co_await engine::Seconds{delay};
  HideUIDownload();
}

// ---- registry, panel and cache
// ---------------------------------------------------

bool AssetBundleManager::IsAssetLoaded(const std::string& assetName) const {
  auto it = m_ListAB.find(assetName);
  return it != m_ListAB.end() && it->second->m_AssetBundle && it->second->m_AssetBundle->isLoaded();
}

// Searches the bundles that are open, not the registry, so it also finds one that no model points
// to.
std::shared_ptr<AssetBundle> AssetBundleManager::GetLoadedBundle(const std::string& name) {
  for (auto& b : AssetBundle::GetAllLoadedAssetBundles())
    if (b->name() == name) return b;
  return nullptr;
}

// Open bundles read from their archive in memory, so clearing the cache does not disturb them.
void AssetBundleManager::ClearCaches() { BundleCache::ClearCache(); }

void AssetBundleManager::UnloadAllScenes() {
  auto it = m_ListAB.find(ASSET_SCENE);
  if (it == m_ListAB.end()) {
    SimpleLog::Log("KeyNotFoundException: the bundle \"scene\" is not registered");
    return;
  }
  // The model keeps its pointer after the unload, which is why other code tests isLoaded() as well
  // as null.
  if (it->second->m_AssetBundle) it->second->m_AssetBundle->Unload(true);
}

void AssetBundleManager::ShowUIDownload() {
  // Without this, the timer left by the previous bundle would hide the panel just after it is
  // shown.
  StopCoroutine(m_PanelHide);
  if (m_PanelUI) m_PanelUI->SetActive(SHOW_UI_DOWNLOAD);
}

void AssetBundleManager::HideUIDownload() {
  if (m_PanelUI) m_PanelUI->SetActive(false);
}

// ---- typed loads
// --------------------------------------------------------------------

std::shared_ptr<AssetBundle> AssetBundleManager::Registered(const std::string& bundleName, const std::string& failLine,
                                                            bool* missing) {
  // Null has two meanings here. An unregistered name is logged and sets *missing; a registered
  // bundle that is not loaded gives null silently. *missing is never set to false, so the caller
  // has to do that first.
  auto it = m_ListAB.find(bundleName);
  if (it == m_ListAB.end()) {
    std::string what = "KeyNotFoundException: the bundle \"" + bundleName + "\" is not registered";
    if (failLine.empty())
      SimpleLog::Log(what);
    else
      SimpleLog::Log(what, C(failLine, Colors::red));
    if (missing) *missing = true;
    return nullptr;
  }
  auto& b = it->second->m_AssetBundle;
  return b && b->isLoaded() ? b : nullptr;
}

namespace {
// Accepts a null bundle, so the result of Registered can be passed straight in. The line is logged
// only when the asset was found.
template <typename T>
std::shared_ptr<T> LoadLogged(const std::shared_ptr<AssetBundle>& bundle, const std::string& assetName,
                              const std::string& line, Colors color) {
  if (!bundle) return nullptr;
  auto asset = bundle->LoadAsset<T>(assetName);
  if (asset && !line.empty()) SimpleLog::Log(StringLoggingExtensions::Colored(line, color));
  return asset;
}
}  // namespace

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadUIAsset(const std::string& assetName) {
  std::string line = "Load UI from bundle: " + assetName;
  return LoadLogged<engine::Prefab>(Registered(ASSET_UI, line, nullptr), assetName, line, Colors::cyan);
}

std::shared_ptr<engine::Sprite> AssetBundleManager::LoadImageAsset(const std::string& imageName) {
  return LoadLogged<engine::Sprite>(Registered(ASSET_IMAGES, "", nullptr), imageName, "", Colors::cyan);
}

std::shared_ptr<engine::AudioClip> AssetBundleManager::LoadAudioAsset(const std::string& fileName) {
  std::string line = "Load audio from bundle: " + fileName;
  return LoadLogged<engine::AudioClip>(Registered(ASSET_AUDIO, line, nullptr), fileName, line, Colors::yellow);
}

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadLevelDesignAsset(const std::string& assetName) {
  std::string line = "Load level design from bundle: " + assetName;
  return LoadLogged<engine::Prefab>(Registered(ASSET_LEVELDESIGN, line, nullptr), assetName, line, Colors::cyan);
}

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadEnemyAsset(const std::string& assetName) {
  std::string line = "Load Character from bundle: " + assetName;
  // The dependence bundle must be loaded before a prefab is taken from the enemy bundle. The
  // weapon, hero and boss loads keep the same rule; the other loads do not check it.
  auto dependence = Registered(ASSET_DEPENDENCE, line, nullptr);
  if (!dependence) return nullptr;
  return LoadLogged<engine::Prefab>(Registered(ASSET_ENEMY, line, nullptr), assetName, line, Colors::cyan);
}

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadWeaponAsset(const std::string& assetName) {
  std::string line = "Load Weapon from bundle: " + assetName;
  auto dependence = Registered(ASSET_DEPENDENCE, line, nullptr);
  if (!dependence) return nullptr;
  return LoadLogged<engine::Prefab>(Registered(ASSET_WEAPON, line, nullptr), assetName, line, Colors::cyan);
}

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadHeroAsset(const std::string& heroNameCode,
                                                                  const std::string& assetName) {
  std::string failLine = "Load Character from bundle: " + heroNameCode;
  auto dependence = Registered(ASSET_DEPENDENCE, failLine, nullptr);
  if (!dependence) return nullptr;
  // The bundle must be registered under the lowercased code: "Knight" is looked up as "knight".
  return LoadLogged<engine::Prefab>(Registered(GetBundleNameHero(heroNameCode), failLine, nullptr), assetName,
                                    "Load Hero from bundle: " + heroNameCode, Colors::cyan);
}

std::shared_ptr<engine::Sprite> AssetBundleManager::LoadHeroImage(const std::string& heroNameCode,
                                                                  const std::string& imageName) {
  return LoadLogged<engine::Sprite>(Registered(GetBundleNameHero(heroNameCode), "", nullptr), imageName, "",
                                    Colors::cyan);
}

std::shared_ptr<engine::Prefab> AssetBundleManager::LoadBossAsset(const std::string& bossNameCode) {
  std::string line = "Load Boss from bundle: " + bossNameCode;
  auto dependence = Registered(ASSET_DEPENDENCE, line, nullptr);
  if (!dependence) return nullptr;
  // Acts are searched from 2 upwards and the first hit wins; an m_ActNumber below 2 finds nothing.
  // An act that is not loaded is skipped, but an unregistered one ends the search. With
  // m_ActNumber 4, act 2 not loaded and act 3 unregistered, act 4 is never tried.
  for (int act = 2; act <= m_ActNumber; ++act) {
    // Declared inside the loop so that each act starts with false, since Registered only ever sets
    // it to true.
    bool missing = false;
    auto bundle = Registered(GetBundleNameBossAct(act), line, &missing);
    if (missing) return nullptr;
    if (!bundle) continue;
    SimpleLog::Log(C(line, Colors::cyan));
    if (auto asset = bundle->LoadAsset<engine::Prefab>(bossNameCode)) return asset;
  }
  return nullptr;
}

std::string AssetBundleManager::GetBundleNameHero(const std::string& heroNameCode) { return Lower(heroNameCode); }

void AssetBundleManager::Reflect(engine::TypeBuilder<AssetBundleManager>& t) {
  // The names are separate strings, so renaming a C++ member does not rename the field or method
  // published here.
  t.Field("SHOW_UI_DOWNLOAD", &AssetBundleManager::SHOW_UI_DOWNLOAD)
      .Field("m_ActNumber", &AssetBundleManager::m_ActNumber)
      .Field("m_TimeCheckOffline", &AssetBundleManager::m_TimeCheckOffline)
      .Field("m_PanelUI", &AssetBundleManager::m_PanelUI)
      .Field("m_ImgProgress", &AssetBundleManager::m_ImgProgress)
      .Field("m_LbBundleName", &AssetBundleManager::m_LbBundleName)
      .Field("m_LbProgress", &AssetBundleManager::m_LbProgress)
      .Method("DownloadCommonAssets", &AssetBundleManager::DownloadCommonAssets)
      .Method("DownloadAdditionalAssets", &AssetBundleManager::DownloadAdditionalAssets)
      .Method("StartDownloadAssets", &AssetBundleManager::StartDownloadAssets)
      .Method("ShowUIDownload", &AssetBundleManager::ShowUIDownload)
      .Method("HideUIDownload", &AssetBundleManager::HideUIDownload)
      .Method("ClearCaches", &AssetBundleManager::ClearCaches)
      .Method("UnloadAllScenes", &AssetBundleManager::UnloadAllScenes);
}

ENGINE_REGISTER(AssetBundleManager)

}  // namespace game
