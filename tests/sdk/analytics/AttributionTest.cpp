// The attribution service: stable customer user id, consent, forwarded
// events, and conversion data turned into one event and user properties.
#include <functional>
#include <regex>

#include "engine/core/PlayerPrefs.h"
#include "platform/AppsFlyer.h"
#include "platform/MaxSdk.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/core/Kernel.h"

using sdk::AppFlyerController;

// Builds the attribution service on a bare game object, drives it in simulated time, and reads the
// outcome from recorded event lines, the platform SDK state and stored preferences. A test makes
// the service, hands it consent or conversion data, then calls Run so that delayed work is done
// before anything is checked. The last test instead puts the service under a Kernel, because the
// static logging calls need one to reach it.
class AttributionTest : public AnalyticsTest {
 protected:
  // Nothing here registers the service: the first test calls Register itself, and the conversion
  // tests hand their data straight to the callback. The key has a space at each end, so start-up
  // also runs with an untrimmed key.
  AppFlyerController* MakeService() {
    auto* go = world->CreateGameObject("Attribution");
    auto* af = go->AddComponent<AppFlyerController>();
    af->devKey = " abcdefghijklmnopqrstuv ";
    af->appID_GP = "com.example.game";
    return af;
  }
  // The sum of 0.1 steps is not exact: for 1.0 it stands at 0.9999999999999999 after ten steps, so
  // an eleventh runs. Waits therefore carry a margin over the delay they cover, such as 3.2 for a
  // delay of 3 s.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) world->Step(0.1f);
  }
};

TEST_F(AttributionTest, StartsWithAStableCustomerUserIdAndTheRealConsent) {
  auto* af = MakeService();
  // Cleared before Register, because the test goes on to see the service uninitialized at first
  // and initialized after 2.2 s.
  af->forceInitialized = false;
  af->Register();
  std::string id = engine::PlayerPrefs::GetString("CustomerUserId");
  // regex_match has to cover the whole text, so the id is exactly 13 digits, a hyphen and 24
  // letters or digits, 38 characters in all. The next checks want this same stored id from the SDK
  // and from the static getter.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9]{13}-[A-Za-z0-9]{24}"))) << id;
  EXPECT_EQ(platform::AppsFlyer::CustomerUserId(), id);
  EXPECT_EQ(AppFlyerController::CustomerUserId(), id);
  // No consent answer yet: not consented.
  EXPECT_FALSE(platform::AppsFlyer::Consent().hasConsentForDataUsage);
  EXPECT_TRUE(platform::AppsFlyer::Consent().isUserSubjectToGDPR);
  // The answer is given to MaxSdk, and ReloadGdprConsent then carries it to AppsFlyer, where both
  // the data usage flag and the ads personalization flag must follow.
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
  // Only the newest line is compared, so events sent earlier during start-up do not disturb the
  // check.
  auto events = Lines("attribution", "event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["name"], "start_level_005");
  EXPECT_EQ(events.back()["values"]["k"], "v");
}

// Both "_" and " - " separate parts, and a name with neither stays whole. The empty part in "x__y"
// is kept because parts are used by position: in "fb_summer_us_final" part 0 becomes ad_network
// "fb" and part 2 becomes campaign_type "us".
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
  // The keys are deliberately out of order, one is unknown to the service ("zzz") and one is null,
  // so one input covers ordering, pass-through and dropping.
  std::string json = R"({"zzz":"last","clickid":"c1","af_sub1":"s","af_status":"Non-organic","media_source":"fb",)"
                     R"("campaign":"fb_summer_us_final","af_adset":"set1","af_c_id":"77","nothing":null})";
  af->onConversionDataSuccess(json);
  Run(3.2);
  auto conv = AnalyticsEvents("af_conversion_data");
  ASSERT_EQ(conv.size(), 1u);
  // Comparing dumps of ordered JSON makes key order count. af_status moves ahead of zzz, the two
  // values split from the campaign follow it directly, and the null key is gone.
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
  // The replacement has the same length, so only the ad set changes and the JSON stays valid. One
  // changed value is enough to send sdk_tracking and the properties again.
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
  // Thirty plain keys plus the three below make 33 inputs, more than the 25 that may be sent.
  for (int i = 0; i < 30; ++i) obj["key" + std::to_string(i)] = "v";
  obj["long"] = std::string(101, 'x');
  // 4 + 90 + 9 gives 103 characters, so the campaign itself is left out as "long" is, yet its
  // parts 0 and 2 still yield "net" and "type".
  obj["campaign"] = "net_" + std::string(90, 'c') + "_type_end";  // 101+ characters, still split
  obj["media_source"] = "fb";
  af->onConversionDataSuccess(obj.dump());
  Run(3.2);
  auto conv = AnalyticsEvents("af_conversion_data");
  ASSERT_EQ(conv.size(), 1u);
  auto& p = conv[0]["params"];
  // ad_network, campaign_type and media_source take three places, which leaves 22 for the thirty
  // plain keys.
  EXPECT_EQ(p.size(), 25u);
  auto it = p.items().begin();
  // The split value leads although all thirty plain keys stand before the campaign in the input.
  EXPECT_EQ(it.key(), "ad_network");
  EXPECT_EQ(it.value(), "net");
  EXPECT_EQ(p["campaign_type"], "type");
  EXPECT_EQ(p["media_source"], "fb");
  EXPECT_FALSE(p.contains("long"));
  EXPECT_FALSE(p.contains("campaign"));
}

TEST_F(AttributionTest, ConversionDataThatIsNotAnObjectIsReportedAndNothingIsSent) {
  auto* af = MakeService();
  // This is valid JSON but an array, so it passes parsing and must be turned away by its type. The
  // preference has to stay unset, so that refused data leaves no record behind.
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
  // Setting a key again changes its value but not its place: x stays ahead of y. Below, b holds
  // the same pairs in the opposite order and still compares equal.
  a.Set("x", "3");
  EXPECT_EQ(a.GetString(), "x:3,y:2");
  b.Set("y", "2");
  b.Set("x", "3");
  EXPECT_TRUE(a.Equal(b));
  EXPECT_EQ(a.Get("zz"), "");
  auto back = sdk::DictStringString2::FromJson(a.ToJson());
  // Stops the test before an empty result is dereferenced.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetString(), "x:3,y:2");
}

namespace {
// An attribution-only event with its values in a fixed, unsorted order.
class OrderedAfEvent : public sdk::Pelvo::BasePelvoAnalyticLogAppflyer {
 public:
  // zeta comes before alpha, so a copy that sorted its keys would fail the comparison.
  sdk::AttributionValues GetParameters() override { return {{"zeta", "1"}, {"alpha", "2"}}; }
  std::string EventName() const override { return "af_only"; }
};
}  // namespace

TEST_F(AttributionTest, AttributionCopiesKeepTheParameterOrder) {
  using sdk::EventNameEnumForAf;
  using sdk::Kernel;
  using sdk::LogParameter;
  using sdk::ParameterEnum;
  auto* go = world->CreateGameObject("Kernel");
  // Kept inactive until the keys are set and both components are in place, so that start-up finds
  // a complete setup.
  go->SetActive(false);
  auto* af = go->AddComponent<AppFlyerController>();
  af->devKey = "abcdefghijklmnopqrstuv";
  af->appID_GP = "com.example.game";
  go->AddComponent<Kernel>();
  go->SetActive(true);
  Run(1.5);  // registered: the attribution SDK runs
  ASSERT_FALSE(platform::AppsFlyer::isSDKStopped());

  struct Sent {
    const char* name;
    const char* values;
  };
  // One call may produce several attribution events, listed in the order they must arrive. The
  // last field is the number of "given twice" errors the call must log.
  struct Case {
    const char* label;
    std::function<void()> call;
    std::vector<Sent> want;
    int wantDuplicateErrors;
  } cases[] = {
      {"interstitial: the caller's values, then the kernel's",
       [] { Kernel::LogInterstitial("EndLevel", {LogParameter("zone", "top")}); },
       {{"af_ad_view",
         R"({"zone":"top","placement":"EndLevel","level":"","mode":"classic","af_adrev_ad_type":"show_interstitial"})"},
        {"show_interstitial", "{}"}},
       0},
      {"rewarded video start", [] { Kernel::LogStartVideo("Hint"); },
       {{"show_video", R"({"placement":"Hint","af_adrev_ad_type":"video"})"}}, 0},
      {"named event without values", [] { Kernel::LogAppFlyer(EventNameEnumForAf::video_rewarded); },
       {{"video_rewarded", "{}"}}, 0},
      {"named event: a number gives an empty value, a repeated key keeps the first",
       [] {
         // The number 3 arrives as an empty text, and the second zeta is refused with one error
         // while "1" stays.
         Kernel::LogAppFlyer(EventNameEnumForAf::video_rewarded,
                             {LogParameter("zeta", "1"), LogParameter("alpha", "2"), LogParameter("n", 3),
                              LogParameter("zeta", "again")});
       },
       {{"video_rewarded", R"({"zeta":"1","alpha":"2","n":""})"}}, 1},
      {"a posted event's copy",
       [] {
         // Unlike the named event above, a posted event's number does reach attribution, as the
         // text "2", and network_connect_type is added at the end.
         auto list = std::make_shared<sdk::Pelvo::ParamList>(
             sdk::Pelvo::ParamList{sdk::Pelvo::LogParameter("zeta", "1"), sdk::Pelvo::LogParameter("alpha", 2)});
         std::make_shared<sdk::Pelvo::CustomPelvoLog>("custom_af", list)->Post(true);
       },
       {{"custom_af", R"({"zeta":"1","alpha":"2","network_connect_type":"wifi"})"}}, 0},
      {"an attribution-only event", [] { OrderedAfEvent().Post(); }, {{"af_only", R"({"zeta":"1","alpha":"2"})"}}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Lines pile up over all cases, so each case checks only those after this count. The log is
    // cleared for the same reason: errors must be counted per call.
    size_t before = Lines("attribution", "event").size();
    log.Clear();
    c.call();
    auto events = Lines("attribution", "event");
    // Has to stop the test on a mismatch, since the loop below indexes the new lines.
    ASSERT_EQ(events.size(), before + c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(events[before + i]["name"], c.want[i].name);
      EXPECT_EQ(events[before + i]["values"].dump(), nlohmann::ordered_json::parse(c.want[i].values).dump());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error, "given twice"), c.wantDuplicateErrors);
  }
}
