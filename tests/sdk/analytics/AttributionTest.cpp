// The attribution service: stable customer user id, consent, forwarded
// events, and conversion data turned into one event and user properties.
#include <regex>

#include "engine/core/PlayerPrefs.h"
#include "platform/AppsFlyer.h"
#include "platform/MaxSdk.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/AppFlyerController.h"

using sdk::AppFlyerController;

class AttributionTest : public AnalyticsTest {
 protected:
  AppFlyerController* MakeService() {
    auto* go = world->CreateGameObject("Attribution");
    auto* af = go->AddComponent<AppFlyerController>();
    af->devKey = " abcdefghijklmnopqrstuv ";
    af->appID_GP = "com.example.game";
    return af;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) world->Step(0.1f);
  }
};

TEST_F(AttributionTest, StartsWithAStableCustomerUserIdAndTheRealConsent) {
  auto* af = MakeService();
  af->forceInitialized = false;
  af->Register();
  std::string id = engine::PlayerPrefs::GetString("CustomerUserId");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9]{13}-[A-Za-z0-9]{24}"))) << id;
  EXPECT_EQ(platform::AppsFlyer::CustomerUserId(), id);
  EXPECT_EQ(AppFlyerController::CustomerUserId(), id);
  // No consent answer yet: not consented.
  EXPECT_FALSE(platform::AppsFlyer::Consent().hasConsentForDataUsage);
  EXPECT_TRUE(platform::AppsFlyer::Consent().isUserSubjectToGDPR);
  platform::MaxSdk::SetHasUserConsent(true);
  af->ReloadGdprConsent();
  EXPECT_TRUE(platform::AppsFlyer::Consent().hasConsentForDataUsage);
  EXPECT_TRUE(platform::AppsFlyer::Consent().hasConsentForAdsPersonalization);
  EXPECT_FALSE(af->Initialized());
  Run(2.2);
  EXPECT_TRUE(af->Initialized());
  Run(3.2);  // analytics is ready (fixture): the user id follows 3 s later
  auto ids = Lines("analytics", "user_id");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0]["userId"], id);
  af->SendEvent("start_level_005", {{"k", "v"}});
  auto events = Lines("attribution", "event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["name"], "start_level_005");
  EXPECT_EQ(events.back()["values"]["k"], "v");
}

TEST_F(AttributionTest, CampaignNamesSplitIntoNetworkAndType) {
  struct Case {
    const char* campaign;
    std::vector<std::string> parts;
  } cases[] = {
      {"fb_summer_us_final", {"fb", "summer", "us", "final"}},
      {"ads - brand - test", {"ads", "brand", "test"}},
      {"a_b", {"a", "b"}},
      {"summer", {"summer"}},
      {"x__y", {"x", "", "y"}},
  };
  for (auto& c : cases) EXPECT_EQ(AppFlyerController::SplitCampaign(c.campaign), c.parts) << c.campaign;
}

TEST_F(AttributionTest, ConversionDataBecomesOneEventPerInstallAndUserPropertiesOnChange) {
  auto* af = MakeService();
  std::string json = R"({"zzz":"last","clickid":"c1","af_sub1":"s","af_status":"Non-organic","media_source":"fb",)"
                     R"("campaign":"fb_summer_us_final","af_adset":"set1","af_c_id":"77","nothing":null})";
  af->onConversionDataSuccess(json);
  Run(3.2);
  auto conv = AnalyticsEvents("af_conversion_data");
  ASSERT_EQ(conv.size(), 1u);
  EXPECT_EQ(conv[0]["params"].dump(),
            nlohmann::ordered_json::parse(R"({"af_status":"Non-organic","media_source":"fb",)"
                                          R"("campaign":"fb_summer_us_final","ad_network":"fb","campaign_type":"us",)"
                                          R"("af_adset":"set1","af_sub1":"s","clickid":"c1","zzz":"last","af_c_id":"77"})")
                .dump());
  ASSERT_EQ(AnalyticsEvents("sdk_tracking").size(), 1u);
  EXPECT_EQ(PropertyValues("media_source"), std::vector<std::string>{"fb"});
  EXPECT_EQ(PropertyValues("campaign_type"), std::vector<std::string>{"us"});
  EXPECT_EQ(PropertyValues("af_c_id"), std::vector<std::string>{"77"});  // no campaign_id
  EXPECT_EQ(PropertyValues("af_adset"), std::vector<std::string>{"set1"});

  af->onConversionDataSuccess(json);  // same campaign set: nothing new
  Run(3.2);
  EXPECT_EQ(AnalyticsEvents("sdk_tracking").size(), 1u);
  EXPECT_EQ(PropertyValues("media_source").size(), 1u);

  std::string changed = json;
  changed.replace(changed.find("set1"), 4, "set2");
  af->onConversionDataSuccess(changed);
  Run(3.2);
  EXPECT_EQ(AnalyticsEvents("sdk_tracking").size(), 2u);
  EXPECT_EQ(PropertyValues("af_adset"), (std::vector<std::string>{"set1", "set2"}));
  EXPECT_EQ(PropertyValues("media_source").size(), 2u);  // the whole set again
  EXPECT_EQ(AnalyticsEvents("af_conversion_data").size(), 1u);  // once per install
}

TEST_F(AttributionTest, ConversionCandidatesAreCappedAtTwentyFiveByPriority) {
  auto* af = MakeService();
  nlohmann::ordered_json obj;
  for (int i = 0; i < 30; ++i) obj["key" + std::to_string(i)] = "v";
  obj["long"] = std::string(101, 'x');
  obj["campaign"] = "net_" + std::string(90, 'c') + "_type_end";  // 101+ characters, still split
  obj["media_source"] = "fb";
  af->onConversionDataSuccess(obj.dump());
  Run(3.2);
  auto conv = AnalyticsEvents("af_conversion_data");
  ASSERT_EQ(conv.size(), 1u);
  auto& p = conv[0]["params"];
  EXPECT_EQ(p.size(), 25u);
  auto it = p.items().begin();
  EXPECT_EQ(it.key(), "ad_network");
  EXPECT_EQ(it.value(), "net");
  EXPECT_EQ(p["campaign_type"], "type");
  EXPECT_EQ(p["media_source"], "fb");
  EXPECT_FALSE(p.contains("long"));
  EXPECT_FALSE(p.contains("campaign"));
}

TEST_F(AttributionTest, ConversionDataThatIsNotAnObjectIsReportedAndNothingIsSent) {
  auto* af = MakeService();
  af->onConversionDataSuccess("[1,2]");
  Run(3.2);
  EXPECT_TRUE(log.Contains("Attribution obj2 == null"));
  EXPECT_TRUE(AnalyticsEvents().empty());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("last_conversation_set_user_property"));
}

TEST_F(AttributionTest, TextMapSetReplacesAndComparesByContent) {
  sdk::DictStringString2 a, b;
  a.Set("x", "1");
  a.Set("y", "2");
  a.Set("x", "3");
  EXPECT_EQ(a.GetString(), "x:3,y:2");
  b.Set("y", "2");
  b.Set("x", "3");
  EXPECT_TRUE(a.Equal(b));
  EXPECT_EQ(a.Get("zz"), "");
  auto back = sdk::DictStringString2::FromJson(a.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetString(), "x:3,y:2");
}
