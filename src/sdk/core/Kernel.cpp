/*
 * Runs the SDK's start-up and holds its process-wide registries and event helpers. Awake makes the
 * instance the live kernel, fills the database registries, then adds and initialises the services,
 * in that order, so a service can look up databases while it initialises. Two coroutines follow
 * side by side: RegistrationRoutine, begun in Start, calls the services' Register, while
 * ReadinessRoutine polls CheckReady and ends in OnKernelLoaded. The registries and _ready are
 * static, so the static helpers reach them without an instance, and ResetStatics has to clear them
 * for a fresh run.
 */
#include "sdk/core/Kernel.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/net/Http.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/Android.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/core/AttributionService.h"
#include "sdk/core/OnScreenConsoles.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/SdkInspector.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

namespace {
engine::Ref<Kernel>& LiveKernel() {
  static engine::Ref<Kernel> k;
  return k;
}
// Returns a reference to the pointer itself, so that ResetStatics can delete the action and put a
// new one in the same place.
BaseAction*& KernelLoadedHolder() {
  static BaseAction* a = new BaseAction();
  return a;
}
ILogParameterValueRetriever*& Retriever() {
  static ILogParameterValueRetriever* r = nullptr;
  return r;
}
// Owns the fallback retriever. Retriever() is only a raw pointer and may point at this object, so
// the two have to be changed together.
std::unique_ptr<DummyLogParameterValueRetriever>& DefaultRetriever() {
  static std::unique_ptr<DummyLogParameterValueRetriever> r;
  return r;
}
FireBaseController* Analytics() { return Kernel::Resolve<FireBaseController>(); }

// The C++ type's qualified name, e.g. "sdk::FireBaseController".
std::string FullTypeName(const engine::TypeInfo& t) {
  // __cxa_demangle returns a buffer from malloc, so it is copied into the string and then released
  // with free. When demangling fails the engine's own type name is used, and freeing a null
  // pointer does nothing.
  int status = 0;
  char* d = abi::__cxa_demangle(t.cppType.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name;
  std::free(d);
  return out;
}
}  // namespace

Kernel::~Kernel() {
  // A newer kernel may have taken the live slot already, so an old one clears the slot only while
  // it still holds it.
  if (LiveKernel().get() == this) LiveKernel() = nullptr;
}

Kernel* Kernel::kernel() { return LiveKernel().get(); }
void Kernel::SetKernel(Kernel* k) { LiveKernel() = k; }
BaseAction& Kernel::KernelLoaded() { return *KernelLoadedHolder(); }

std::map<std::type_index, std::shared_ptr<engine::Asset>>& Kernel::Dict() {
  static std::map<std::type_index, std::shared_ptr<engine::Asset>> d;
  return d;
}
std::map<std::type_index, engine::Ref<BaseRemoteDatabaseScript>>& Kernel::RemoteDict() {
  static std::map<std::type_index, engine::Ref<BaseRemoteDatabaseScript>> d;
  return d;
}

void Kernel::ReportDatabaseCast(std::type_index want) {
  engine::Debug::LogError(std::string("Kernel.GetDatabase: the database found for ") + want.name() +
                          " is of another type");
}

std::vector<std::pair<const engine::TypeInfo*, engine::Ref<BaseService>>>& Kernel::Services() {
  static std::vector<std::pair<const engine::TypeInfo*, engine::Ref<BaseService>>> s;
  return s;
}

ILogParameterValueRetriever* Kernel::ParameterValueRetriever() { return Retriever(); }
void Kernel::SetParameterValueRetriever(ILogParameterValueRetriever* r) { Retriever() = r; }

void Kernel::ResetStatics() {
  LiveKernel() = nullptr;
  // References obtained from KernelLoaded() before this point dangle afterwards, because the
  // action is deleted and a new one is made.
  delete KernelLoadedHolder();
  KernelLoadedHolder() = new BaseAction();
  Services().clear();
  Dict().clear();
  RemoteDict().clear();
  OnInternetDisconnected.Clear();
  NeedPauseGame.Clear();
  BannerStartRequested.Clear();
  ShowSdkInfoRequested.Clear();
  _ready = false;
  appOpenCount = PlayerPrefInt();
  // The raw pointer is cleared before its possible owner is reset, so it does not point at a
  // destroyed fallback.
  Retriever() = nullptr;
  DefaultRetriever().reset();
  segment = DeviceSegment::low_end;
  ram = 0;
}

// ---- readiness ----

bool Kernel::CheckReady(bool log, bool logFirebase) {
  // Stops at the first service that is not initialised, so one call reports at most one service.
  // An entry whose service is null counts as not ready, and an empty registry counts as ready.
  for (auto& [key, svc] : Services()) {
    if (svc && svc->Initialized()) continue;
    std::string shortName = key ? key->name : "?";
    if (log) UIDebugLog::Log((key ? FullTypeName(*key) : shortName) + " is not ready " + shortName);
    if (logFirebase) {
      if (auto* fb = Analytics())
        fb->LogEvent("service_not_ready", LogParameter(ParameterEnum::name, shortName));
      else
        UIDebugLog::Log("no analytics service: service_not_ready not sent");
    }
    return false;
  }
  return true;
}

bool Kernel::IsInternetConnection() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void Kernel::StartCheckConnectInternet() {
  if (Kernel* k = kernel()) k->CheckConnectInternet();
}

// ---- wake, start, frame ----

void Kernel::RegisterService(BaseService* s) {
  // The address of the type's TypeInfo is the key, the same comparison that Resolve makes.
  const engine::TypeInfo& key = s->GetThisType();
  for (auto& [k, existing] : Services()) {
    if (k == &key) {
      // Set-up error: the first service of a type stays; start-up goes on.
      engine::Debug::LogError("Kernel: service type " + key.name + " is registered twice (on " +
                              s->gameObject()->GetName() + "); the second one is skipped");
      return;
    }
  }
  engine::Debug::Log(key.name);
  // The entry is in the registry before ForceInit runs, so code called during the initialisation
  // can already resolve this service. Services registered after it cannot be resolved by their own
  // type yet.
  Services().emplace_back(&key, engine::Ref<BaseService>(s));
  s->ForceInit();
}

void Kernel::Awake() {
  // Set first, so that the loading hooks and the services' initialisation below can already reach
  // this instance through kernel().
  SetKernel(this);
  if (auto* w = engine::World::CurrentOrNull()) w->DontDestroyOnLoad(gameObject());
  _ready = false;
  appOpenCount = PlayerPrefInt("PELVO_APP_OPEN_COUNT", 0);
  appOpenCount.SetValue(appOpenCount.Value() + 1);
  // On disk at once: a run that is killed before it quits still counts.
  engine::PlayerPrefs::Save();
  _logSystemState = PlayerPrefInt("logSystemState");

  // The hooks run before this kernel's databases and services are registered, so they cannot count
  // on GetDatabase or Resolve. A std::exception from one hook is logged and the next hook still
  // runs.
  for (auto* hook : gameObject()->GetComponents<OnServiceLoadingScript>()) {
    try {
      hook->Register();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Kernel: a loading hook failed: ") + e.what());
    }
  }

  RegisterDatabase();
  RegisterRemoteDatabase();

  engine::Ref<Kernel> self(this);
  // Both handlers are added before the services are registered below, so an initialisation that
  // completes inside a service's ForceInit still reaches them.
  BooleanAction& init = SharedRemoteConfigController::OnInitialized();
  if (!FireBaseController::FireBaseRemoteReady) {
    // Remote values were not ready at wake-up: rebuild the overrides at the first success.
    m_RemoteHandles.push_back(init.Action.Add([self](bool) {
      if (self) self->RegisterRemoteDatabase();
    }));
  }
  m_RemoteHandles.push_back(init.Action.Add([self](bool finish) {
    if (self) self->OnFireBaseInitialized(finish);
  }));

  for (auto* s : gameObject()->GetComponentsInChildren<BaseService>(false)) RegisterService(s);

  LoadParameterValueRetriever();
  StartCoroutine(ReadinessRoutine());
}

void Kernel::RegisterDatabase() {
  Dict().clear();
  for (size_t i = 0; i < databases.size(); ++i) {
    const auto& db = databases[i];
    if (!db) {
      engine::Debug::LogError("Kernel on " + gameObject()->GetName() + ": databases[" + std::to_string(i) +
                              "] is empty; skipped");
      continue;
    }
    // The key is the object's run-time type, not the declared Asset. A database of a derived class
    // is therefore not found by asking GetDatabase for its base class.
    std::type_index type = typeid(*db);
    if (!Dict().emplace(type, db).second)
      engine::Debug::LogError("Kernel on " + gameObject()->GetName() + ": databases[" + std::to_string(i) +
                              "] repeats the database type " + type.name() + "; the first one is kept");
  }
}

void Kernel::RegisterRemoteDatabase() {
  // Starting from an empty map lets this run again when remote values arrive. RegisterDatabase
  // must have run before, since an override is only accepted when its original is in Dict().
  RemoteDict().clear();
  for (size_t i = 0; i < remoteDatabases.size(); ++i) {
    BaseRemoteDatabaseScript* remote = remoteDatabases[i].get();
    std::string where = "Kernel on " + gameObject()->GetName() + ": remoteDatabases[" + std::to_string(i) + "]";
    if (!remote) {
      engine::Debug::LogError(where + " is empty; skipped");
      continue;
    }
    std::type_index type = remote->GetDatabaseType();
    auto origin = Dict().find(type);
    if (origin == Dict().end()) {
      // An override of a database that is not registered: start-up goes on without it.
      engine::Debug::LogError(where + " overrides " + type.name() + ", which is not in databases; skipped");
      continue;
    }
    // The override is given its original before LoadRemote runs.
    remote->Register(origin->second);
    remote->LoadRemote();
    if (!RemoteDict().emplace(type, engine::Ref<BaseRemoteDatabaseScript>(remote)).second) {
      engine::Debug::LogError(where + " overrides " + type.name() + " a second time; the first override is kept");
      continue;
    }
    // An override without data stays in the map, but GetDatabase then falls back to the original,
    // so no update is announced for it.
    if (remote->GetDatabase()) OnUpdateRemote(type);
  }
}

void Kernel::LoadParameterValueRetriever() {
  // Takes the first component on the assigned object that implements the interface. With no object
  // assigned, or none that fits, the fallback is used, so the stored pointer is not null after
  // this call.
  ILogParameterValueRetriever* found = nullptr;
  if (parameterValueRetriever) {
    for (auto* c : parameterValueRetriever->GetComponents<engine::Component>())
      if ((found = dynamic_cast<ILogParameterValueRetriever*>(c))) break;
  }
  if (!found) {
    DefaultRetriever() = std::make_unique<DummyLogParameterValueRetriever>();
    found = DefaultRetriever().get();
    engine::Debug::Log("current game doesn't have CustomParameterRetriever'");
  }
  SetParameterValueRetriever(found);
}

std::pair<int, DeviceSegment> Kernel::SegmentFor(long long memoryMB) {
  // Whole thousands of MB, rounded down, choose the class: 2900 gives 2 and low_end, 4999 gives 4
  // and mid_range_low, 5800 gives 5 and mid_range_high, 7600 gives 7 and high_end.
  int r = static_cast<int>(memoryMB / 1000);
  DeviceSegment s = r < 3   ? DeviceSegment::low_end
                    : r <= 4 ? DeviceSegment::mid_range_low
                    : r <= 6 ? DeviceSegment::mid_range_high
                             : DeviceSegment::high_end;
  return {r, s};
}

void Kernel::Start() {
  auto [r, s] = SegmentFor(platform::Device::TotalMemoryMB());
  ram = r;
  segment = s;
  StartCoroutine(RegistrationRoutine());
}

engine::Routine Kernel::RegistrationRoutine() {
  co_await engine::Seconds{1};
  auto registerOne = [](BaseService* s) {
    if (!s || s->IsRegistered()) return;
    // Marked before the call, so a service whose Register throws is not tried again, and the
    // fireBase service is not registered twice when it is also in the registry.
    s->MarkRegistered();
    try {
      s->Register();
    } catch (const std::exception& e) {
      // One failing service does not stop the others.
      engine::Debug::LogError("Kernel: " + s->GetType().name + ".Register failed: " + e.what());
    }
  };
  // A copy, not a reference: a Register call that changes the registry would otherwise invalidate
  // the iterators of this loop.
  auto services = Services();
  for (auto& [key, svc] : services) registerOne(svc.get());
  // The fireBase field may point at a service outside the registry. It goes last, and is skipped
  // when null or already registered.
  registerOne(fireBase.get());
}

engine::Routine Kernel::ReadinessRoutine() {
  _ready = false;
  double t = 0;
  int count = 0;
  co_await engine::NextFrame{};
  while (true) {
    _ready = CheckReady(false, false);
    t += engine::Time::deltaTime;
    // A round ends at the first frame past 5 seconds, and the surplus is dropped: with frames of
    // 0.5 s, ten frames reach exactly 5.0 and the eleventh ends the round at 5.5. From the third
    // round on, the missing service is logged. The sixth also reports it to analytics and gives
    // up.
    if (t > 5 && !_ready) {
      t = 0;
      count += 1;
      if (count >= 3) _ready = CheckReady(true, false);
      if (count == 6) {
        _ready = CheckReady(true, true);
        engine::Debug::LogError("time out CheckService ready");
        _timeOut = true;
        break;
      }
    }
    if (_ready) break;
    co_await engine::NextFrame{};
  }
  engine::Debug::Log("[pelvo check iron source] - Kernel is ready!!");
  // Both ways out of the loop arrive here, so after a time-out _ready is true although a service
  // may still be uninitialised. _timeOut tells the two cases apart, and CheckConsent relies on it.
  _ready = true;
  OnKernelLoaded();
}

void Kernel::OnKernelLoaded() {
  // _ready is already true here, so handlers see a ready kernel. Subscribers run first, then the
  // loaded hooks, then the first connectivity check.
  BaseAction& loaded = KernelLoaded();
  if (loaded.HasHandlers()) loaded.Invoke();
  loaded.Destroy();
  for (auto* hook : gameObject()->GetComponents<OnServiceLoadedScript>()) {
    try {
      hook->Register();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Kernel: a loaded hook failed: ") + e.what());
    }
  }
  if (autoCheckInternet) CheckConnectInternet();
  UIDebugLog::Log("Kernel loaded!");
}

void Kernel::OnFireBaseInitialized(bool finish) {
  // A failed initialisation leaves the flag at 0, so a later success can still report. The flag is
  // a saved value, so the device properties are not sent again once it is 1.
  if (!finish || _logSystemState.Value() != 0) return;
  _logSystemState.SetValue(1);
  if (auto* fb = Analytics()) {
    fb->SetUserProperty("system_memory", std::to_string(ram));
    fb->SetUserProperty("device_segment", engine::EnumName(segment));
  }
}

std::optional<int> Kernel::FpsValue(float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative times.
  if (!(dt > 0) || !std::isfinite(dt)) return std::nullopt;
  float fps = 1.0f / dt;
  // Keeps the cast below within the range of int: a frame time of 1e-10 would give 1e10 frames per
  // second, which does not fit.
  if (!(fps < 2.0e9f)) return std::nullopt;
  // Rounds down to a multiple of 3, which groups nearby rates: 0.017 s gives 58.8, cut to 58, then
  // 19 * 3 = 57.
  return (static_cast<int>(fps) / 3) * 3;
}

void Kernel::Update() {
  // A running average that moves a tenth of the way to the newest frame time: 0.020 followed by a
  // frame of 0.030 becomes 0.021. Unscaled time keeps it independent of the game's time scale.
  _deltaTime += (engine::Time::unscaledDeltaTime - _deltaTime) * 0.1f;
  // Counted in frames, not seconds: at a steady 60 frames per second, 18000 frames are five
  // minutes.
  if (engine::Time::frameCount % 18000 == 0 && _ready) {
    if (auto fps = FpsValue(_deltaTime))
      if (auto* fb = Analytics()) fb->LogEvent("statistics", "fps_value", std::to_string(*fps));
  }
}

// ---- connectivity ----

void Kernel::CheckConnectInternet() {
  // While there is a connection this and WaitCheckInternet keep calling each other through the
  // timer. Once offline, the timer is dropped and the event raised, and polling rests until this
  // method is called again.
  if (IsInternetConnection()) {
    WaitCheckInternet();
    return;
  }
  if (waitCheckInternet) StopCoroutine(waitCheckInternet);
  waitCheckInternet = {};
  if (!OnInternetDisconnected.empty()) OnInternetDisconnected.Invoke();
}

void Kernel::WaitCheckInternet() {
  // Keeps a single timer however often a check is requested. The gap is read again for each new
  // timer, so a changed remote value counts from the next one, and zero or less turns polling off.
  if (waitCheckInternet.IsRunning()) return;
  int64_t gap = RemoteConfigHelper::GetValueInt(RemoteConfigKey::check_internet_time_gap, 30);
  if (gap <= 0) return;
  waitCheckInternet = StartCoroutine(WaitCheckInternetRoutine(static_cast<double>(gap)));
}

engine::Routine Kernel::WaitCheckInternetRoutine(double gap) {
  co_await engine::Seconds{gap};
  // Cleared before the check, because this routine is still running: otherwise WaitCheckInternet
  // would take it for a pending timer and return, and the offline branch would try to stop the
  // routine it is called from.
  waitCheckInternet = {};
  CheckConnectInternet();
}

void Kernel::CheckConsent() {
  if (_timeOut) StartCoroutine(CheckConsentRoutine());
}

engine::Routine Kernel::CheckConsentRoutine() {
  // Withdraws the readiness that the time-out granted, then polls without a limit until the
  // services are initialised. KernelLoaded is not fired again.
  _ready = false;
  while (!(_ready = CheckReady(false, false))) co_await engine::Seconds{0.1};
}

namespace {
// Prefers an existing instance of the console, then the one this kernel made earlier, and creates
// one only when neither exists. Returns null when there is no world to create it in.
template <typename C>
C* OpenConsole(engine::Ref<C>& slot, const char* name) {
  C* console = C::Instance();
  if (!console) {
    if (!slot) {
      auto* w = engine::World::CurrentOrNull();
      if (!w) return nullptr;
      auto* go = w->CreateGameObject(name);
      w->DontDestroyOnLoad(go);
      slot = go->AddComponent<C>();
    }
    console = slot.get();
  }
  if (!console) return nullptr;
  console->gameObject()->SetActive(true);
  console->IsShow = true;
  return console;
}
}  // namespace

void Kernel::AddOnScreenDebugLog() { OpenConsole(onScreenDebugLog, "OnScreenDebugLog"); }
void Kernel::AddOnScreenDebugLog2() { OpenConsole(onScreenDebugLog2, "OnScreenDebugLogForUIDebugLog"); }

// ---- logging helpers ----

void Kernel::LogFirebase(EventNameEnum eventName) {
  if (auto* fb = Analytics()) fb->LogEvent(eventName);
}
void Kernel::LogFirebase(EventNameEnum eventName, const std::vector<LogParameter>& logs) {
  if (auto* fb = Analytics()) fb->LogEvent(engine::EnumName(eventName), logs);
}

void Kernel::LogAppFlyer(EventNameEnumForAf eventName) { AttributionService::Send(engine::EnumName(eventName)); }

void Kernel::LogAppFlyer(EventNameEnumForAf eventName, const std::vector<LogParameter>& logs) {
  AttributionValues values;
  for (auto& p : logs) {
    bool seen = false;
    // The values form an ordered list without key lookup, so each key is searched for among those
    // already added.
    for (auto& [k, v] : values) seen = seen || k == p.stringKey();
    if (seen) {
      // A caller's key that the kernel also adds: the first value is sent, the request goes on.
      engine::Debug::LogError(std::string("Kernel.LogAppFlyer ") + engine::EnumName(eventName) + ": key " +
                              p.stringKey() + " given twice; the first value is sent");
      continue;
    }
    bool text = p.type == LogParameter::ParamType::StringType;
    values.emplace_back(p.stringKey(), text ? p.stringValue().value_or("") : std::string());
  }
  AttributionService::Send(engine::EnumName(eventName), values);
}

void Kernel::LogInterstitial(const std::string& placementName) { LogInterstitial(placementName, {}); }
void Kernel::LogInterstitial(const std::string& placementName, const std::vector<LogParameter>& logs) {
  // The caller's parameters come first in the copy. If one uses a key that is added below, such as
  // the placement, LogAppFlyer keeps the caller's value.
  std::vector<LogParameter> list = logs;
  list.emplace_back(ParameterEnum::placement, placementName);
  ILogParameterValueRetriever* r = ParameterValueRetriever();
  list.emplace_back(ParameterEnum::level, r ? r->LevelDisplay() : 0);
  list.emplace_back(ParameterEnum::mode, r ? r->Mode() : std::string());
  if (auto* fb = Analytics()) fb->LogEvent(engine::EnumName(EventNameEnum::show_interstitial), list);
  // Added after the analytics event was sent, so only the attribution event carries the ad type.
  list.emplace_back(ParameterEnum::af_adrev_ad_type, std::string("show_interstitial"));
  LogAppFlyer(EventNameEnumForAf::af_ad_view, list);
  LogAppFlyer(EventNameEnumForAf::show_interstitial);
}

void Kernel::LogStartVideo(const std::string& placementName) {
  // LogShowVideo covers analytics only; the attribution event is added here. Calling both methods
  // for one video would count it twice in analytics.
  LogShowVideo(placementName);
  LogAppFlyer(EventNameEnumForAf::show_video, {LogParameter(ParameterEnum::placement, placementName),
                                               LogParameter(ParameterEnum::af_adrev_ad_type, "video")});
}
void Kernel::LogShowVideo(const std::string& placementName) {
  if (auto* fb = Analytics())
    fb->LogEvent(engine::EnumName(EventNameEnum::show_video), {LogParameter(ParameterEnum::placement, placementName)});
}

void Kernel::LogStartTutorial(int tutIndex) {
  // A negative index stands for the tutorial as a whole and goes to analytics and attribution. An
  // index from 0 up names one step, such as start_tutorial_2, and goes to analytics only.
  auto* fb = Analytics();
  if (tutIndex < 0) {
    if (fb) fb->LogEvent("start_tutorial");
    AttributionService::Send("start_tutorial");
  } else if (fb) {
    fb->LogEvent("start_tutorial_" + std::to_string(tutIndex));
    fb->LogEvent("start_tutorial_" + std::to_string(tutIndex));
  }
}
void Kernel::LogFinishTutorial(int tutIndex) {
  // Uses the same index rule as LogStartTutorial. Only the end of the whole tutorial asks for the
  // banner.
  auto* fb = Analytics();
  if (tutIndex < 0) {
    if (fb) fb->LogEvent("finish_tutorial");
    AttributionService::Send("finish_tutorial");
    if (!BannerStartRequested.empty())
      BannerStartRequested.Invoke();
    else
      UIDebugLog::Log("no ad manager: the banner is not started", false, LogType::Ads);
    engine::Debug::Log("LogFinishTutorial");
  } else if (fb) {
    fb->LogEvent("finish_tutorial_" + std::to_string(tutIndex));
    fb->LogEvent("finish_tutorial_" + std::to_string(tutIndex));
  }
}

// ---- tools ----

void Kernel::ShowSdkInfo() {
  if (!ShowSdkInfoRequested.empty())
    ShowSdkInfoRequested.Invoke();
  else
    PelvoSdk::PelvoSdkInspector::GetInstance().ShowInfo();
}

namespace {
// A host name with an optional ":port", nothing else (no scheme, path or query).
bool IsHostName(const std::string& h) {
  // Splits at the first colon; a second one would land in the port and fail the digit test.
  // Slashes, question marks and @ fail the character test, so the value cannot alter the rest of
  // the address built from it.
  size_t colon = h.find(':');
  std::string name = h.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  if (colon == std::string::npos) return true;
  std::string port = h.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  return true;
}
}  // namespace

void Kernel::OpenHelpAndSupport(const std::function<void()>& /*callback*/) {
  Kernel* k = kernel();
  if (!k) {
    engine::Debug::LogError("Kernel.OpenHelpAndSupport: no kernel; the help page is not opened");
    return;
  }
  if (!IsHostName(k->helpHost)) {
    engine::Debug::LogError("Kernel on " + k->gameObject()->GetName() + ": field helpHost \"" + k->helpHost +
                            "\" is not a host name; the help page is not opened");
    return;
  }
  FireBaseController* fb = Analytics();
  const std::pair<const char*, std::string> query[] = {
      {"bundle_id", engine::Application::identifier},
      {"platform", "android"},
      {"user_id", AppFlyerController::CustomerUserId()},
      {"fb_analytics_instance_id", fb ? fb->AnalyticsInstanceId : std::string()},
      {"fb_instance_id", fb ? fb->FirebaseInstanceId : std::string()},
      {"af_user_id", AppFlyerController::GetUserId()},
      {"app_version", engine::Application::version},
  };
  std::string url = "https://" + k->helpHost + "/home";
  char sep = '?';
  for (auto& [key, value] : query) {
    // The separator is joined to a std::string, since adding a char to a plain character pointer
    // would move the pointer instead. It is '?' before the first pair and '&' from then on.
    url += sep + std::string(key) + "=" + engine::Http::QueryEscape(value);
    sep = '&';
  }
  engine::Application::OpenURL(url);
}

void Kernel::Reflect(engine::TypeBuilder<Kernel>& t) {
  t.ExecutionOrder(-100)
      .Field("fireBase", &Kernel::fireBase)
      .Field("databases", &Kernel::databases)
      .Field("remoteDatabases", &Kernel::remoteDatabases)
      .Field("autoCheckInternet", &Kernel::autoCheckInternet)
      .Field("parameterValueRetriever", &Kernel::parameterValueRetriever)
      .Field("helpHost", &Kernel::helpHost);
}

// ---- KernelLoadedView ----

void KernelLoadedView::Start() {
  // Looks at _ready instead of subscribing to KernelLoaded, which a view started after the
  // one-shot action fired would miss.
  if (Kernel::_ready)
    OnKernelLoaded();
  else
    StartCoroutine(WaitReady());
}

// Checks once per frame. A view that starts while CheckConsentRoutine has set _ready back to false
// waits here too.
engine::Routine KernelLoadedView::WaitReady() {
  while (!Kernel::_ready) co_await engine::NextFrame{};
  OnKernelLoaded();
}

ENGINE_REGISTER(Kernel)
ENGINE_REGISTER(KernelLoadedView)

}  // namespace sdk
