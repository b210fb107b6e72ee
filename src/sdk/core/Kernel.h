#pragma once
// The SDK's root component: lives across scenes, counts app openings,
// collects its services into a registry keyed by type, starts them one
// second after it starts, waits until they are all initialised (or about
// thirty seconds of game time), then fires KernelLoaded once.
//
// Adding a service: derive it from BaseService and put it on the kernel's
// object or below it; the kernel finds it by type. Code finds it with
// Kernel::Resolve<T>().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "sdk/core/Actions.h"
#include "sdk/core/BaseService.h"
#include "sdk/core/RemoteDatabaseScript.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

class FireBaseController;
class OnScreenDebugLog;
class OnScreenDebugLogForUIDebugLog;
class LogParameter;
enum class EventNameEnum;

enum class DeviceSegment { low_end = 0, mid_range_low = 1, mid_range_high = 2, high_end = 3 };
ENGINE_ENUM(DeviceSegment, {DeviceSegment::low_end, "low_end"}, {DeviceSegment::mid_range_low, "mid_range_low"},
            {DeviceSegment::mid_range_high, "mid_range_high"}, {DeviceSegment::high_end, "high_end"})

enum class EventNameEnumForAf { af_ad_view = 0, video_rewarded = 1, show_interstitial = 2, show_video = 3 };
ENGINE_ENUM(EventNameEnumForAf, {EventNameEnumForAf::af_ad_view, "af_ad_view"},
            {EventNameEnumForAf::video_rewarded, "video_rewarded"},
            {EventNameEnumForAf::show_interstitial, "show_interstitial"},
            {EventNameEnumForAf::show_video, "show_video"})

// Where the SDK's event logging asks for the player's level and mode.
class ILogParameterValueRetriever {
 public:
  virtual ~ILogParameterValueRetriever() = default;
  virtual int LevelDisplay() const = 0;
  virtual std::string Mode() const = 0;
};

class Kernel : public engine::Script {
  ENGINE_OBJECT(Kernel, engine::Script)
 public:
  ~Kernel() override;

  // ---- statics ----
  static Kernel* kernel();
  static void SetKernel(Kernel* k);
  // One-shot: all services are ready. Destroyed after it fired.
  static BaseAction& KernelLoaded();
  // The registry in registration order: (key type, service).
  static std::vector<std::pair<const engine::TypeInfo*, engine::Ref<BaseService>>>& Services();
  // Editor databases by their exact run-time type.
  static std::map<std::type_index, std::shared_ptr<engine::Asset>>& Dict();
  // Remote overrides by the type of the database they override.
  static std::map<std::type_index, engine::Ref<BaseRemoteDatabaseScript>>& RemoteDict();
  static inline engine::Delegate<> OnInternetDisconnected;
  static inline engine::Delegate<bool> NeedPauseGame;
  static inline bool _ready = false;
  static inline PlayerPrefInt appOpenCount;
  // Raised when a finished tutorial asks for the banner; the ad manager
  // listens and starts it. Without a listener the request is logged.
  static inline engine::Delegate<> BannerStartRequested;
  // Raised by ShowSdkInfo instead of opening the built-in integration inspector.
  static inline engine::Delegate<> ShowSdkInfoRequested;
  static ILogParameterValueRetriever* ParameterValueRetriever();
  static void SetParameterValueRetriever(ILogParameterValueRetriever* r);
  static inline DeviceSegment segment = DeviceSegment::low_end;
  static inline int ram = 0;

  // The service registered under exactly T, else ResolveDirty<T>().
  template <typename T>
  static T* Resolve() {
    const engine::TypeInfo& want = T::StaticType();
    for (auto& [key, svc] : Services())
      if (key == &want) return svc ? dynamic_cast<T*>(svc.get()) : nullptr;
    return ResolveDirty<T>();
  }
  // The first service whose key type is T or a base of T, when it is a T.
  template <typename T>
  static T* ResolveDirty() {
    const engine::TypeInfo& want = T::StaticType();
    for (auto& [key, svc] : Services())
      if (key && want.IsA(*key)) return svc ? dynamic_cast<T*>(svc.get()) : nullptr;
    return nullptr;
  }

  // The remote override of T when it holds data, else the editor database
  // registered under T, else null.
  template <typename T>
  static std::shared_ptr<T> GetDatabase() {
    std::shared_ptr<engine::Asset> found;
    auto r = RemoteDict().find(typeid(T));
    if (r != RemoteDict().end() && r->second) found = r->second->GetDatabase();
    if (!found) {
      auto d = Dict().find(typeid(T));
      if (d != Dict().end()) found = d->second;
    }
    return CastDatabase<T>(found);
  }

  static bool CheckReady(bool log, bool logFirebase);
  static bool IsReady() { return _ready; }
  static bool IsInternetConnection();
  static void StartCheckConnectInternet();

  // ---- logging helpers ----
  static void LogFirebase(EventNameEnum eventName);
  static void LogFirebase(EventNameEnum eventName, const std::vector<LogParameter>& logs);
  // An attribution event without values, or with the parameters' text
  // values in their order (a parameter that is not text gives its key with an
  // empty value; a key given twice keeps its first value and is logged).
  static void LogAppFlyer(EventNameEnumForAf eventName);
  static void LogAppFlyer(EventNameEnumForAf eventName, const std::vector<LogParameter>& logs);
  static void LogInterstitial(const std::string& placementName);
  static void LogInterstitial(const std::string& placementName, const std::vector<LogParameter>& logs);
  static void LogStartVideo(const std::string& placementName);
  static void LogShowVideo(const std::string& placementName);
  static void LogStartTutorial(int tutIndex);
  static void LogFinishTutorial(int tutIndex);

  // ---- tools ----
  // Opens the integration inspector (or what ShowSdkInfoRequested's handlers open).
  static void ShowSdkInfo();
  // Opens "https://<helpHost>/home" with the app's and the services' ids as
  // query values (percent-encoded). The callback is not used.
  static void OpenHelpAndSupport(const std::function<void()>& callback = {});

  // Device class from system memory in MB.
  static std::pair<int, DeviceSegment> SegmentFor(long long memoryMB);
  // The frame-rate sample for a smoothed frame time (nullopt when it is not positive and finite).
  static std::optional<int> FpsValue(float smoothedDeltaTime);

  // Back to the start-of-run state (tests, a fresh run).
  static void ResetStatics();

  // ---- instance ----
  engine::Ref<FireBaseController> fireBase;
  std::vector<std::shared_ptr<engine::Asset>> databases;
  std::vector<engine::Ref<BaseRemoteDatabaseScript>> remoteDatabases;
  bool autoCheckInternet = false;
  engine::Ref<engine::GameObject> parameterValueRetriever;
  // The publisher's help host (a host name, optionally with ":port").
  std::string helpHost;

  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void LoadParameterValueRetriever();
  // Called with a database type whenever a remote override of it holds data.
  virtual void OnUpdateRemote(std::type_index databaseType) { (void)databaseType; }
  virtual void OnKernelLoaded();

  // The first element of `databases` that is a T.
  template <typename T>
  std::shared_ptr<T> FindDatabase() const {
    for (auto& d : databases)
      if (auto t = std::dynamic_pointer_cast<T>(d)) return t;
    return nullptr;
  }
  void RegisterDatabase();
  void RegisterRemoteDatabase();

  void CheckConnectInternet();
  void WaitCheckInternet();
  // Create (once per kernel, on an object kept across scenes), activate and
  // open the analytics console, respectively the SDK-log console.
  void AddOnScreenDebugLog();
  void AddOnScreenDebugLog2();
  engine::Ref<OnScreenDebugLog> onScreenDebugLog;
  engine::Ref<OnScreenDebugLogForUIDebugLog> onScreenDebugLog2;
  void CheckConsent();
  bool timedOut() const { return _timeOut; }
  float smoothedDeltaTime() const { return _deltaTime; }

  static void Reflect(engine::TypeBuilder<Kernel>& t);

 private:
  template <typename T>
  static std::shared_ptr<T> CastDatabase(const std::shared_ptr<engine::Asset>& found) {
    if (!found) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(found);
    if (!t) ReportDatabaseCast(typeid(T));
    return t;
  }
  static void ReportDatabaseCast(std::type_index want);
  engine::Routine RegistrationRoutine();
  engine::Routine ReadinessRoutine();
  engine::Routine WaitCheckInternetRoutine(double gap);
  engine::Routine CheckConsentRoutine();
  void OnFireBaseInitialized(bool finish);
  void RegisterService(BaseService* s);

  float _deltaTime = 0;
  PlayerPrefInt _logSystemState;
  bool _timeOut = false;
  engine::Coroutine waitCheckInternet;
  std::vector<engine::DelegateHandle> m_RemoteHandles;
};

// Base of views that run OnKernelLoaded once the kernel is ready (at once
// when it already is).
class KernelLoadedView : public engine::Script {
  ENGINE_OBJECT(KernelLoadedView, engine::Script)
 public:
  void Start() override;
  virtual void OnKernelLoaded() {}

 private:
  engine::Routine WaitReady();
};

}  // namespace sdk
