#pragma once
// A direct wrapper of the attribution service, kept beside the SDK's own
// attribution service (which is the one the game starts): initialisation and
// start, the conversion and app-open attribution callbacks turned into studio
// events and the analytics service's campaign details, ad revenue and a few
// in-app events. Nothing is sent unless ENABLE_APPSFLYER is on and the player
// is not a tester.
#include <map>
#include <string>

#include "foundation/application/SingletonObject.h"
#include "platform/AppsFlyer.h"
#include "platform/MaxSdk.h"

namespace tracking {

class MyAppsFlyer : public game::SingletonObject<MyAppsFlyer>, public platform::IAppsFlyerConversionData {
  ENGINE_OBJECT(MyAppsFlyer, engine::Script)
 public:
  bool m_IsInited = false;
  bool m_IsStarted = false;

  static MyAppsFlyer* getInstance() { return SingletonObject::getInstance("MyAppsFlyer"); }
  // Whether anything may be sent now.
  static bool Enabled();

  // Debug mode for test builds, the build's attribution key and app id, this
  // object as the conversion listener.
  void InitSDK();
  // Starts the service once, after InitSDK.
  void StartSDK();
  void DoWaitATTResult() {}

  // The conversion data (a JSON object) as the studio event "conversion_data"
  // and the analytics service's campaign details.
  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  // An ad's revenue (nothing without ad info or for a negative revenue).
  void OnAdRevenuePaidEvent(const platform::AdInfo* adInfo);
  void TrackAppsFlyerAdRevenue(const std::string& ad_network, const std::string& ad_unit_name,
                               const std::string& ad_format, const std::string& placement, double revenue);
  void TrackAdInterNeedShow(const std::string& placement);
  void TrackAdInterShowSuccess(const std::string& placement);
  void TrackAdRewardNeedShow(const std::string& placement);
  void TrackAdRewardShowSuccess(const std::string& placement);
  void TrackLevelAchieved(int level);
  void TrackLevelCompleted(int level);

  // The flat text map of a JSON object (numbers, booleans and null as their
  // JSON text); false, with an error line naming `what`, when it is not one.
  static bool ToMap(const std::string& json, const std::string& what, std::map<std::string, std::string>& out);

  static void Reflect(engine::TypeBuilder<MyAppsFlyer>&) {}

 private:
  static void SendOne(const std::string& eventName, const std::string& key, const std::string& value);
};

}  // namespace tracking
