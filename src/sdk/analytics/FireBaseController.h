#pragma once
// The kernel service that owns the analytics vendor: dependency check,
// collection switch, remote-configuration start-up, messaging, the flush of
// events queued before it was ready, and direct logging operations.
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "platform/Firebase.h"
#include "sdk/analytics/AnalyticsNames.h"
#include "sdk/analytics/LogParameter.h"
#include "sdk/core/Actions.h"
#include "sdk/core/BaseService.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

enum class FireBaseDefaultEvent { my_first_open = 0, my_first_game_play = 1, my_first_action = 2, my_first_game_win = 3 };

class CustomGetTrackingScript;

// An error the analytics vendor reports with its own code.
class FirebaseException : public std::runtime_error {
 public:
  FirebaseException(int errorCode, const std::string& message) : std::runtime_error(message), ErrorCode(errorCode) {}
  int ErrorCode;
};

// How a vendor task ended, as the task reporter reads it.
struct FirebaseTaskResult {
  platform::TaskStatus status = platform::TaskStatus::Completed;
  // The inner exceptions of a faulted task.
  std::vector<std::exception_ptr> errors;
};

class FireBaseController : public BaseService {
  ENGINE_OBJECT(FireBaseController, BaseService)
 public:
  FireBaseController();

  // An optional filter of ad-revenue parameters.
  engine::Ref<CustomGetTrackingScript> customTrackingScript;
  bool waitFirstTime = false;
  float timeWait = 4;
  bool logCtr = true;  // not read
  engine::Ref<RemoteConfigController> remoteConfigController;
  std::string DefaultTopic = "game";
  std::string FirebaseInstanceId, AnalyticsInstanceId;

  static inline platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
  static inline bool FireBaseRemoteReady = false;
  static inline bool DependencyStatusAvailable = false;

  static int UserPropertyLevel();
  static std::string UserPropertyMode();
  // The remote-config controller's Ready event (null without a controller).
  BooleanAction* RemoteConfigReady();

  void ForceInit() override;
  void Register() override;
  // The defaults handed to remote configuration (none here).
  virtual const std::map<std::string, platform::ConfigDefault>* defaultConfig() const { return nullptr; }
  virtual void OnRemoteFetched() {}
  virtual void InitializeFirebase();

  // Direct logging; each sends nothing (and logs an error) until the
  // dependency check has passed.
  void LogEvent(const std::string& eventName);
  void LogEvent(EventNameEnum eventName);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogEvent(const std::string& eventName, const std::string& paramName, int paramValue);
  void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
  void LogEvent(EventNameEnum eventName, const std::vector<LogParameter>& parameters);
  void LogEvent(const std::string& eventName, const std::vector<LogParameter>& parameters);
  void LogEvent(const std::string& eventName, const LogParameter& parameter);
  void SetUserProperty(const std::string& property, const std::string& value);
  void SetScreenView(const std::string& screenName, const std::string& screenClass);
  void SetUserLevel(int level, const std::string& mode = "classic");
  void EventEarnVirtualCurrency(const std::string& currency, int amount, const std::string& placement);
  void EventSpendVirtualCurrency(const std::string& itemName, int amount, const std::string& currency,
                                 const std::string& placement = "");
  void EventLevelUp(const std::string& character, int level);
  void LogCrash(const std::string& message);
  void LogCrashException(const std::exception& e);
  // Sends nothing: ad revenue is reported by PelvoAnalyticTracker::LogRevenue.
  // Writes one SDK log line saying so.
  void LogFirebaseRevenue(AdsPlatform platform, const std::string& adNetwork, double revenue,
                          const std::string& precision, const std::string& adType,
                          const std::string& currencyCode = "USD");

  // `input` itself without a customTrackingScript, else that script's filtering.
  std::vector<LogParameter> GetAdmobParameter(int step, std::vector<LogParameter> input, AdTypeLog adType);
  // Writes how a vendor task ended: operation + " canceled.", or
  // operation + " encounted an error." and a line per inner exception, or
  // operation + " completed". True only for the last.
  static bool LogTaskCompletion(const FirebaseTaskResult& task, const std::string& operation);

  bool IsNotificationDisable();
  void EnableNotifications();
  void DisableNotification();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::FirebaseMessage& message);

  void OnDestroy() override;

  // Back to the start-of-run state of the statics.
  static void ResetStatics();

  static void Reflect(engine::TypeBuilder<FireBaseController>& t);

 private:
  bool CheckAvailable(const char* separator);
  void OnDependencyResult(platform::DependencyStatus status);
  engine::Routine FirstRunWait();
  engine::Routine FlushRoutine();
  engine::Routine RemoteFetchedNextFrame();

  PlayerPrefInt firstTime{"first_time_check_remote"};
  PlayerPrefInt disableNoti{"disableNoti"};
  engine::DelegateHandle m_TokenHandle, m_MessageHandle;
  bool m_NotifyBusy = false;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace sdk
