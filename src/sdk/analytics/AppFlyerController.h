#pragma once
// The attribution kernel service: starts the attribution SDK with a stable
// customer user id and the player's consent state, forwards in-app events,
// and turns the install's conversion data into one analytics event per
// install and into analytics user properties refreshed when the campaign
// data change.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "platform/AppsFlyer.h"
#include "sdk/core/AttributionService.h"

namespace sdk {

// A text map kept as two parallel lists; stored as {"keys":[...],"values":[...]}.
class DictStringString2 {
 public:
  std::vector<std::string> keys;
  std::vector<std::string> values;

  virtual ~DictStringString2() = default;
  virtual bool Exist(const std::string& key) const;
  // The value of the first equal key; "" and an error line when absent.
  virtual std::string Get(const std::string& key) const;
  virtual void Set(const std::string& key, const std::string& value);
  int Count() const { return static_cast<int>(keys.size()); }
  // "k1:v1,k2:v2" ("" when empty).
  std::string GetString() const;
  bool Equal(const DictStringString2& other) const;
  std::string ToJson() const;
  // Null for text that is not such an object.
  static std::optional<DictStringString2> FromJson(const std::string& text);
};

class AppFlyerController : public AttributionService, public platform::IAppsFlyerConversionData {
  ENGINE_OBJECT(AppFlyerController, AttributionService)
 public:
  // Build settings; there is no built-in developer key.
  std::string devKey;
  std::string appID_GP;
  std::string appID_IOS, UWPAppID;  // not used on Android
  bool isDebug = false;
  std::string str1, str2;  // sample conversion data for Test1/Test2

  // The conversion keys turned into user properties.
  static const std::vector<std::string>& updateProperty();

  struct Parameter {
    std::string name, value;
    int order = 0;
    std::string log() const { return name + "=" + value; }
  };

  // Created on first read: UTC Unix milliseconds, "-", 24 letters or digits.
  static std::string CustomerUserId();
  static void SetCustomerUserId(const std::string& v);
  static bool ConversionLogged();
  static void SetConversionLogged(bool v);
  // The attribution SDK's own device id.
  static std::string GetUserId();
  // Lower sorts first.
  static int GetPrior(const std::string& key);
  // Splits at "_", "-" and " - " (the first separator that matches at a
  // position wins); empty parts are kept.
  static std::vector<std::string> SplitCampaign(const std::string& campaign);
  // The consent handed to the attribution SDK: the mediation SDK's consent
  // answer when the player has given one, else not consented.
  static platform::AppsFlyerConsent ConsentState();
  bool getConversionData() const { return true; }

  void Register() override;
  void SendEvent(const std::string& eventName, const AttributionValues& eventValues) override;
  void SendEvent(const std::string& eventName) { SendEvent(eventName, {}); }
  void ReloadGdprConsent();
  void Test1() { onConversionDataSuccess(str1); }
  void Test2() { onConversionDataSuccess(str2); }

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<AppFlyerController>& t);

 private:
  engine::Routine InitializedAfterDelay();
  engine::Routine SetUserIdWhenReady();
  engine::Routine ConversionRoutine(std::string json);
  bool m_Started = false;
};

}  // namespace sdk
