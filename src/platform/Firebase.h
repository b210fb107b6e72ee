#pragma once
// Analytics, crash-report, messaging and remote-configuration service
// stand-in, in the shape the analytics wrapper and remote-config controller
// call. Asynchronous answers arrive on the main thread after the services
// file's latency. Analytics, crash reports and remote configuration accept
// calls from any thread; messaging is main-thread only.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"

namespace platform {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther };
ENGINE_ENUM(DependencyStatus, {DependencyStatus::Available, "Available"},
            {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
            {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
            {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
            {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
            {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
            {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
            {DependencyStatus::UnavailableOther, "UnavailableOther"})

class FirebaseApp {
 public:
  // The answer is the services file's dependency status.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};

struct Parameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

class FirebaseAnalytics {
 public:
  static constexpr const char* EventScreenView = "screen_view";
  static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* EventLevelUp = "level_up";
  static constexpr const char* ParameterScreenName = "screen_name";
  static constexpr const char* ParameterScreenClass = "screen_class";
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* ParameterItemName = "item_name";
  static constexpr const char* ParameterCharacter = "character";
  static constexpr const char* ParameterLevel = "level";

  // Off: events, properties and the user id are not sent (nor logged as sent).
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool IsAnalyticsCollectionEnabled();
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
  static void LogEvent(const std::string& name, const std::string& parameterName, const char* value);
  static void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
  static void LogEvent(const std::string& name, const std::string& parameterName, int value);
  static void LogEvent(const std::string& name, const std::string& parameterName, double value);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetUserId(const std::string& userId);
  // The per-install analytics instance id.
  static void GetAnalyticsInstanceIdAsync(std::function<void(std::string)> done);
  static int EventsSent();  // since the last Reset
};

class FirebaseInstallations {
 public:
  static void GetIdAsync(std::function<void(std::string)> done);
};

class Crashlytics {
 public:
  static void Log(const std::string& message);
  static void LogException(const std::exception& e);
  static void LogException(const std::string& type, const std::string& message);
  static void SetUserId(const std::string& userId);
};

struct FirebaseMessage {
  std::string From;
  std::string MessageId;
  std::map<std::string, std::string> Data;
  std::string NotificationTitle, NotificationBody;
};

class FirebaseMessaging {
 public:
  // Each handler added gets the registration token once, after the latency.
  static engine::DelegateHandle AddTokenReceived(std::function<void(const std::string& token)> handler);
  static void RemoveTokenReceived(engine::DelegateHandle h);
  static engine::DelegateHandle AddMessageReceived(std::function<void(const FirebaseMessage&)> handler);
  static void RemoveMessageReceived(engine::DelegateHandle h);
  // Answers the current token (a new one after DeleteTokenAsync); raises no token event.
  static void GetTokenAsync(std::function<void(std::string)> done);
  static void DeleteTokenAsync(std::function<void()> done);
  static void SubscribeAsync(const std::string& topic, std::function<void()> done = {});
  static void UnsubscribeAsync(const std::string& topic, std::function<void()> done = {});
  static std::vector<std::string> Topics();
  // A message from the cloud, delivered to the message handlers after the latency.
  static void DeliverMessage(FirebaseMessage message);
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
ENGINE_ENUM(ValueSource, {ValueSource::StaticValue, "StaticValue"}, {ValueSource::DefaultValue, "DefaultValue"},
            {ValueSource::RemoteValue, "RemoteValue"})

struct ConfigValue {
  std::string StringValue;
  ValueSource Source = ValueSource::StaticValue;
  int64_t LongValue() const;     // 0 when the text is not a whole number
  double DoubleValue() const;    // 0 when the text is not a number
  bool BooleanValue() const;     // "1", "true", "t", "yes", "y", "on" (any case)
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class TaskStatus { Completed, Faulted, Canceled };

struct ConfigInfo {
  FetchStatus LastFetchStatus = FetchStatus::Pending;
  FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point ThrottledEndTime{};
  std::chrono::system_clock::time_point FetchTime{};
};

using ConfigDefault = std::variant<std::string, int64_t, double, bool>;

class FirebaseRemoteConfig {
 public:
  static void SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done = {});
  // Fetches the values of the services file (or of its URL, over HTTP); a
  // success within cacheExpirationSeconds of the last one is served from it.
  static void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done);
  // Makes the fetched values active; true when there was something to activate.
  static void ActivateAsync(std::function<void(bool)> done = {});
  static ConfigValue GetValue(const std::string& key);
  static std::vector<std::string> Keys();  // defaults and active remote values
  static ConfigInfo Info();
};

// Back to the start-of-run state of every service above (tests).
void ResetFirebase();

}  // namespace platform
