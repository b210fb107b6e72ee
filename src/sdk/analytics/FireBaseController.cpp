/*
 * Brings Firebase up and sends analytics events, crash logs and notification settings through it.
 * Register starts an asynchronous dependency check; its answer goes to OnDependencyResult, which
 * on success runs InitializeFirebase and in either case starts the routine that flushes queued
 * analytic events. The LogEvent overloads and most other senders share one gate, CheckAvailable,
 * which reads the static DependencyStatusAvailable flag, so an event logged before a successful
 * check is dropped here, not queued. On a first run with internet, ForceInit takes back the
 * initialized state until remote configuration is ready or a time limit passes. Notification
 * choices are stored in disableNoti and carried out as chains of messaging callbacks.
 */
#include "sdk/analytics/FireBaseController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoMilestones.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

FireBaseController::FireBaseController() = default;

// Reads back what SetUserLevel stored; a player with no stored level gets 0, and one with no
// stored mode gets "classic".
int FireBaseController::UserPropertyLevel() { return engine::PlayerPrefs::GetInt("user_property_level", 0); }
std::string FireBaseController::UserPropertyMode() {
  return engine::PlayerPrefs::GetString("user_property_mode", "classic");
}

// Null when no remoteConfigController is set, so callers must test the result before use.
BooleanAction* FireBaseController::RemoteConfigReady() {
  return remoteConfigController ? &remoteConfigController->Ready : nullptr;
}

// Puts the shared state back to its starting point: logging is gated off again until a new
// dependency check succeeds, and events waiting in the not-ready queues are discarded without
// being sent.
void FireBaseController::ResetStatics() {
  dependencyStatus = platform::DependencyStatus::UnavailableOther;
  FireBaseRemoteReady = false;
  DependencyStatusAvailable = false;
  Pelvo::PelvoAnalyticTracker::ResetStatics();
  Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
}

// The first-run mark is stored before the internet test, so a first run without internet uses up
// its chance and later runs never wait. With waitFirstTime off the mark stays 0, and the wait can
// still happen in a later run where it is on.
void FireBaseController::ForceInit() {
  BaseService::ForceInit();
  if (firstTime.Value() == 0 && waitFirstTime) {
    firstTime.SetValue(1);
    if (Kernel::IsInternetConnection()) {
      SetInitialized(false);
      StartCoroutine(FirstRunWait());
    }
  }
}

// Counts frame time until FireBaseRemoteReady turns true or timeWait seconds have passed, then
// adds a fixed 0.1 seconds. With timeWait at 5 and no remote answer, the service becomes
// initialized after slightly more than 5.1 seconds. A timeWait of 0 skips the loop and leaves only
// the 0.1 seconds.
engine::Routine FireBaseController::FirstRunWait() {
  double t = 0;
  while (!FireBaseRemoteReady && t < timeWait) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime;
  }
  co_await engine::Seconds{0.1};
  SetInitialized(true);
}

// The service counts as initialized at once, without waiting for the dependency check. Being
// initialized therefore does not mean events can be sent; DependencyStatusAvailable decides that.
void FireBaseController::Register() {
  BaseService::Register();
  SetInitialized(true);
  // The dependency answer arrives asynchronously, so the callback holds only a weak pointer to
  // m_Alive and tests it before it touches the controller. Once that token has expired the answer
  // is ignored.
  std::weak_ptr<bool> alive = m_Alive;
  engine::Ref<FireBaseController> self(this);
  platform::FirebaseApp::CheckAndFixDependenciesAsync([self, alive](platform::DependencyStatus status) {
    if (!alive.expired() && self) self->OnDependencyResult(status);
  });
  // Handles the ready signal by putting off OnRemoteFetched to the next frame and then destroying
  // the action. The action is looked up again inside the handler instead of being captured, so a
  // remoteConfigController that has become null is handled.
  if (auto* ready = RemoteConfigReady()) {
    ready->Action.Add([self](bool) {
      if (!self) return;
      UIDebugLog::Log("FireBaseController initialized");
      self->StartCoroutine(self->RemoteFetchedNextFrame());
      if (auto* r = self->RemoteConfigReady()) r->Destroy();
    });
  }
}

engine::Routine FireBaseController::RemoteFetchedNextFrame() {
  co_await engine::NextFrame{};
  OnRemoteFetched();
}

// DependencyStatusAvailable must be true before InitializeFirebase runs, because the events logged
// there pass through CheckAvailable and would otherwise be dropped.
void FireBaseController::OnDependencyResult(platform::DependencyStatus status) {
  dependencyStatus = status;
  engine::Debug::Log(std::string("CheckAndFixDependenciesAsync ") + engine::EnumName(status, "UnavailableOther"));
  if (status == platform::DependencyStatus::Available) {
    DependencyStatusAvailable = true;
    InitializeFirebase();
  } else {
    DependencyStatusAvailable = false;
    engine::Debug::LogError(std::string("Could not resolve all Fire base dependencies: ") +
                            engine::EnumName(status, "UnavailableOther"));
  }
  // Started after a failed check as well, so the queues get their flush attempts whatever the
  // status.
  StartCoroutine(FlushRoutine());
}

void FireBaseController::InitializeFirebase() {
  platform::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
  LogEvent(EventNameEnum::app_loading);
  // The stored mark limits my_first_open to one event for as long as the player preferences
  // survive. It is written after the LogEvent call.
  if (engine::PlayerPrefs::GetInt("my_first_open", 0) == 0) {
    LogEvent("my_first_open");
    engine::PlayerPrefs::SetInt("my_first_open", 1);
  }
  Pelvo::PelvoAnalyticTracker::FirebaseReady = true;
  // Defaults are handed over before the fetch starts, so they are in place whenever the fetch
  // finishes.
  if (remoteConfigController) {
    remoteConfigController->SetDefaults(defaultConfig());
    remoteConfigController->FetchDataAsync(true);
  } else {
    engine::Debug::LogError("FireBaseController on " + gameObject()->GetName() +
                            ": field remoteConfigController is not set; remote configuration is not fetched");
  }
  // Handlers are added only if notifications are not disabled at this moment. The returned handles
  // are kept because OnDestroy needs them to remove the handlers.
  if (disableNoti.Value() == 0) {
    engine::Ref<FireBaseController> self(this);
    m_TokenHandle = platform::FirebaseMessaging::AddTokenReceived([self](const std::string& token) {
      if (self) self->OnTokenReceived(token);
    });
    m_MessageHandle = platform::FirebaseMessaging::AddMessageReceived([self](const platform::FirebaseMessage& m) {
      if (self) self->OnMessageReceived(m);
    });
  }
}

// Waits 5 seconds before each attempt and stops at the first success or after the fifth failure,
// so attempts fall at about 5, 10, 15, 20 and 25 seconds. A standard exception from the flush is
// logged and counts as a failed attempt, so it does not end the routine.
engine::Routine FireBaseController::FlushRoutine() {
  int tries = 0;
  while (true) {
    co_await engine::Seconds{5};
    bool flushed = false;
    try {
      flushed = Pelvo::PelvoTrackingHelper::TryToPostQueues();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("analytics queue flush failed: ") + e.what());
    }
    if (flushed) break;
    if (++tries > 4) break;
  }
}

// Clearing the handles after removal makes a second call do nothing.
void FireBaseController::OnDestroy() {
  if (m_TokenHandle) platform::FirebaseMessaging::RemoveTokenReceived(m_TokenHandle);
  if (m_MessageHandle) platform::FirebaseMessaging::RemoveMessageReceived(m_MessageHandle);
  m_TokenHandle = {};
  m_MessageHandle = {};
}

// ---- direct logging ----

bool FireBaseController::CheckAvailable(const char* separator) {
  // The separator only shapes the error line: " " puts a space between the text and the clock, ""
  // joins them directly, and a null pointer drops the event without any error line.
  if (DependencyStatusAvailable) return true;
  // The game clock in single-precision text.
  if (separator)
    engine::Debug::LogError(fmt::format("Firebase Not ready to log event{}{}", separator,
                                        FloatText(static_cast<float>(engine::Time::time))));
  return false;
}

void FireBaseController::LogEvent(const std::string& eventName) {
  if (CheckAvailable(" ")) platform::FirebaseAnalytics::LogEvent(eventName);
}
void FireBaseController::LogEvent(EventNameEnum eventName) {
  if (CheckAvailable(" ")) platform::FirebaseAnalytics::LogEvent(engine::EnumName(eventName));
}
void FireBaseController::LogEvent(const std::string& eventName, const std::string& paramName,
                                  const std::string& paramValue) {
  if (CheckAvailable(" ")) platform::FirebaseAnalytics::LogEvent(eventName, paramName, paramValue);
}
void FireBaseController::LogEvent(const std::string& eventName, const std::string& paramName, int paramValue) {
  // The cast picks the integer form of the Firebase call, as the cast to double does in the float
  // overload below.
  if (CheckAvailable("")) platform::FirebaseAnalytics::LogEvent(eventName, paramName, static_cast<int64_t>(paramValue));
}
void FireBaseController::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
  if (CheckAvailable("")) platform::FirebaseAnalytics::LogEvent(eventName, paramName, static_cast<double>(paramValue));
}
void FireBaseController::LogEvent(EventNameEnum eventName, const std::vector<LogParameter>& parameters) {
  LogEvent(std::string(engine::EnumName(eventName)), parameters);
}
void FireBaseController::LogEvent(const std::string& eventName, const std::vector<LogParameter>& parameters) {
  if (!CheckAvailable("")) return;
  std::vector<platform::Parameter> v;
  for (auto& p : parameters) v.push_back(p.Param);
  platform::FirebaseAnalytics::LogEvent(eventName, v);
}
// Passes a null separator, so unlike the other overloads it drops an event silently when Firebase
// is not available.
void FireBaseController::LogEvent(const std::string& eventName, const LogParameter& parameter) {
  if (CheckAvailable(nullptr)) platform::FirebaseAnalytics::LogEvent(eventName, {parameter.Param});
}
void FireBaseController::SetUserProperty(const std::string& property, const std::string& value) {
  if (CheckAvailable("")) platform::FirebaseAnalytics::SetUserProperty(property, value);
}
void FireBaseController::SetScreenView(const std::string& screenName, const std::string& screenClass) {
  if (CheckAvailable(""))
    platform::FirebaseAnalytics::LogEvent(platform::FirebaseAnalytics::EventScreenView,
                                          {{platform::FirebaseAnalytics::ParameterScreenName, screenName},
                                           {platform::FirebaseAnalytics::ParameterScreenClass, screenClass}});
}
// Level and mode are stored even when Firebase is not available, so UserPropertyLevel and
// UserPropertyMode stay current. Only the level is sent as a user property.
void FireBaseController::SetUserLevel(int level, const std::string& mode) {
  engine::PlayerPrefs::SetInt("user_property_level", level);
  engine::PlayerPrefs::SetString("user_property_mode", mode);
  if (CheckAvailable("")) platform::FirebaseAnalytics::SetUserProperty("level", std::to_string(level));
}
void FireBaseController::EventEarnVirtualCurrency(const std::string& currency, int amount, const std::string& placement) {
  if (CheckAvailable(""))
    platform::FirebaseAnalytics::LogEvent(platform::FirebaseAnalytics::EventEarnVirtualCurrency,
                                          {{platform::FirebaseAnalytics::ParameterValue, amount},
                                           {platform::FirebaseAnalytics::ParameterVirtualCurrencyName, currency},
                                           {"placement", placement}});
}
void FireBaseController::EventSpendVirtualCurrency(const std::string& itemName, int amount, const std::string& currency,
                                                   const std::string& placement) {
  if (CheckAvailable(""))
    platform::FirebaseAnalytics::LogEvent(platform::FirebaseAnalytics::EventSpendVirtualCurrency,
                                          {{platform::FirebaseAnalytics::ParameterItemName, itemName},
                                           {platform::FirebaseAnalytics::ParameterValue, amount},
                                           {platform::FirebaseAnalytics::ParameterVirtualCurrencyName, currency},
                                           {"placement", placement}});
}
void FireBaseController::EventLevelUp(const std::string& character, int level) {
  if (CheckAvailable(""))
    platform::FirebaseAnalytics::LogEvent(platform::FirebaseAnalytics::EventLevelUp,
                                          {{platform::FirebaseAnalytics::ParameterCharacter, character},
                                           {platform::FirebaseAnalytics::ParameterLevel, level}});
}
// Crash logging goes straight to Crashlytics and does not pass through CheckAvailable.
void FireBaseController::LogCrash(const std::string& message) { platform::Crashlytics::Log(message); }
void FireBaseController::LogCrashException(const std::exception& e) { platform::Crashlytics::LogException(e); }

void FireBaseController::LogFirebaseRevenue(AdsPlatform platform, const std::string& adNetwork, double revenue,
                                            const std::string&, const std::string& adType, const std::string&) {
  UIDebugLog::Log(fmt::format("FireBaseController.LogFirebaseRevenue sends nothing ({} {} {} {}); ad revenue is "
                              "reported by PelvoAnalyticTracker.LogRevenue",
                              engine::EnumName(platform), adNetwork, adType, revenue));
}

// Without a customTrackingScript the input parameters come back unchanged; otherwise the script
// decides the list.
std::vector<LogParameter> FireBaseController::GetAdmobParameter(int step, std::vector<LogParameter> input,
                                                                AdTypeLog adType) {
  if (!customTrackingScript) return input;
  return customTrackingScript->GetAdmobLog(step, std::move(input), adType);
}

// Returns true only for a completed task. Cancelled and faulted tasks are logged and give false.
bool FireBaseController::LogTaskCompletion(const FirebaseTaskResult& task, const std::string& operation) {
  switch (task.status) {
    case platform::TaskStatus::Canceled:
      engine::Debug::Log(operation + " canceled.");
      return false;
    case platform::TaskStatus::Faulted:
      engine::Debug::Log(operation + " encounted an error.");
      for (const auto& error : task.errors) {
        try {
          // An exception held by pointer can be examined only by throwing it again. Null entries
          // are skipped because rethrowing a null pointer is undefined behaviour.
          // FirebaseException is caught first so that its error code reaches the log.
          if (error) std::rethrow_exception(error);
        } catch (const FirebaseException& e) {
          engine::Debug::Log(fmt::format("Error code={}: {}", e.ErrorCode, e.what()));
        } catch (const std::exception& e) {
          engine::Debug::Log(e.what());
        } catch (...) {
          engine::Debug::Log("unknown error");
        }
      }
      return false;
    case platform::TaskStatus::Completed:
      engine::Debug::Log(operation + " completed");
      return true;
  }
  return false;
}

// ---- notifications ----

bool FireBaseController::IsNotificationDisable() { return disableNoti.Value() != 0; }

// The choice is stored first, so a token arriving while the chain runs does not make
// OnTokenReceived call DisableNotification. Each step starts in the callback of the one before:
// delete the token, get a new one, subscribe to the topic. The topic is captured by value because
// the callbacks can outlive this call.
void FireBaseController::EnableNotifications() {
  disableNoti.SetValue(0);
  std::string topic = DefaultTopic;
  platform::FirebaseMessaging::DeleteTokenAsync([topic] {
    engine::Debug::Log("FirebaseManager - Deleted Token");
    platform::FirebaseMessaging::GetTokenAsync([topic](std::string) {
      engine::Debug::Log("FirebaseManager - Got New Token");
      platform::FirebaseMessaging::SubscribeAsync(
          topic, [topic] { engine::Debug::Log("FirebaseManager - Subscribed To Topic - " + topic); });
    });
  });
}

void FireBaseController::DisableNotification() {
  // Stored ahead of the busy test, so the player's choice is kept even when a chain is already
  // running.
  disableNoti.SetValue(1);
  if (m_NotifyBusy) return;  // a token answer to our own request must not restart the chain
  m_NotifyBusy = true;
  std::string topic = DefaultTopic;
  engine::Ref<FireBaseController> self(this);
  platform::FirebaseMessaging::DeleteTokenAsync([topic, self] {
    engine::Debug::Log("FirebaseManager - Deleted Token");
    platform::FirebaseMessaging::GetTokenAsync([topic, self](std::string) {
      engine::Debug::Log("FirebaseManager - Got New Token");
      platform::FirebaseMessaging::UnsubscribeAsync(topic, [topic, self] {
        engine::Debug::Log("FirebaseManager - UnSubscribed To Topic - " + topic);
        // Released only in the last callback, so the whole chain of delete, new token and
        // unsubscribe counts as one request.
        if (self) self->m_NotifyBusy = false;
      });
    });
  });
}

// A token that arrives while notifications are disabled triggers the unsubscribe chain again,
// unless one is running. The log line leaves out the token itself.
void FireBaseController::OnTokenReceived(const std::string&) {
  engine::Debug::Log("Received Registration Token: ");
  if (disableNoti.Value() != 0) DisableNotification();
}

void FireBaseController::OnMessageReceived(const platform::FirebaseMessage& message) {
  engine::Debug::Log("Received a new message from: " + message.From);
}

// The name strings are independent of the member pointers beside them, so renaming a member in C++
// does not change the name registered here.
void FireBaseController::Reflect(engine::TypeBuilder<FireBaseController>& t) {
  t.Field("customTrackingScript", &FireBaseController::customTrackingScript)
      .Field("waitFirstTime", &FireBaseController::waitFirstTime)
      .Field("timeWait", &FireBaseController::timeWait)
      .Field("logCtr", &FireBaseController::logCtr)
      .Field("remoteConfigController", &FireBaseController::remoteConfigController)
      .Method("EnableNotifications", &FireBaseController::EnableNotifications)
      .Method("DisableNotification", &FireBaseController::DisableNotification);
}

ENGINE_REGISTER(FireBaseController)

}  // namespace sdk
