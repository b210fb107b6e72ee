// The ad and attribution glue kept beside the live ad and attribution paths:
// the direct attribution wrapper (its switches, the conversion callbacks as
// studio and campaign events, ad revenue and in-app events), the ad-network
// configuration model and the simulated ad screens driven by taps.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "PopupFixture.h"
#include "foundation/application/ApplicationConfig.h"
#include "platform/EventLog.h"
#include "platform/Services.h"
#include "tracking/AdConfig.h"
#include "tracking/MyAdjust.h"
#include "tracking/MyAppsFlyer.h"
#include "tracking/MyTestAd.h"

using namespace tracking;
using game::ApplicationConfig;
using nlohmann::ordered_json;

namespace {

// Runs the attribution wrapper, the ad-network model and the test ad screens against simulated
// services, then checks the event log, the returned values or the screen. For attribution, SetUp
// prepares the settings file and the service's answers first, because Started() creates,
// initialises and starts the wrapper from them. Answers come back after a delay, so tests advance
// game time before they read the log through Lines, or poll with StudioEvent. Wrapper and screens
// live in static instance pointers, which the fixtures clear so that no test inherits another's
// object.
class AttributionGlueTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Started() must not pick up a wrapper that was set up with an earlier test's settings.
    MyAppsFlyer::instance = nullptr;
    std::ofstream(dataDir / "vendor-settings.json")
        << R"({"attributionDevKey": "abcdefghijklmnopqrstuv", "attributionAppId": "com.example.game"})";
    // The settings are copied, changed and put back as a whole, so each field not named here keeps
    // its value.
    auto c = *platform::Services::Get();
    c.latency = 0.05;
    c.attribution.conversionData =
        R"({"af_status":"Non-organic","media_source":"cats_int","match_type":"srn","campaign":"spring","adgroup":"g7","is_first_launch":true})";
    c.attribution.appOpenAttribution = R"({"link":"https://example.com/x"})";
    platform::Services::Set(c);
  }
  void TearDown() override {
    MyAppsFlyer::instance = nullptr;
    PopupTest::TearDown();
  }
  // Reads the whole log again on each call and keeps its order. Service and kind must both match;
  // an empty name accepts every name.
  static std::vector<ordered_json> Lines(const std::string& service, const std::string& kind,
                                         const std::string& name = "") {
    std::vector<ordered_json> out;
    for (auto& l : platform::EventLog::ReadLines()) {
      auto j = ordered_json::parse(l);
      // The empty check comes first, so for calls without a name the "name" member is not looked
      // up; ad revenue lines are read that way.
      if (j["service"] == service && j["kind"] == kind && (name.empty() || j["name"] == name)) out.push_back(j);
    }
    return out;
  }
  // A studio event, booked on a worker thread: waits for it for at most two
  // real seconds.
  std::vector<ordered_json> StudioEvent(const std::string& name) {
    // The limit is on the real clock because the worker does not follow game time. Each round
    // sleeps 2 ms for the worker and then steps the world by 0.02 s for whatever runs on frames.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
      auto found = Lines("analytics", "event", name);
      if (!found.empty()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world->Step(0.02f);
    } while (std::chrono::steady_clock::now() < deadline);
    // On timeout the result is empty, and the caller's size check reports the failure.
    return {};
  }
  // Initialises before starting. It does not check that either step worked: with the wrapper
  // switched off both flags stay false, and the caller tests that itself.
  MyAppsFlyer* Started() {
    MyAppsFlyer* af = MyAppsFlyer::getInstance();
    af->InitSDK();
    af->StartSDK();
    return af;
  }
};

TEST_F(AttributionGlueTest, ConversionDataBecomesAStudioEventAndTheCampaignDetails) {
  MyAppsFlyer* af = Started();
  EXPECT_TRUE(af->m_IsInited);
  EXPECT_TRUE(af->m_IsStarted);
  // The service answers after 0.05 s, so 0.3 s leaves room for both callbacks.
  Seconds(0.3f);
  auto conversion = StudioEvent("conversion_data");
  ASSERT_EQ(conversion.size(), 1u);
  EXPECT_EQ(conversion[0]["params"]["media_source"], "cats_int");
  // The service sent a JSON boolean here; the studio event carries it as the text "true".
  EXPECT_EQ(conversion[0]["params"]["is_first_launch"], "true");
  auto campaign = Lines("analytics", "event", "campaign_details");
  ASSERT_EQ(campaign.size(), 1u);
  // The campaign event renames its fields: match_type becomes medium, media_source becomes source
  // and adgroup becomes group_id, while campaign keeps its name. ordered_json also compares the
  // order of the members, so the order written here matters.
  EXPECT_EQ(campaign[0]["params"], ordered_json::parse(
                                       R"({"medium":"srn","source":"cats_int","campaign":"spring","group_id":"g7"})"));
  auto open = StudioEvent("app_open_attribution");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]["params"]["link"], "https://example.com/x");
  EXPECT_TRUE(log.Contains("didReceiveConversionData"));
  EXPECT_FALSE(log.Contains("abcdefghijklmnopqrstuv")) << "the key is never logged in the clear";

  // Data that is not a JSON object is refused with a reason, and sends nothing.
  af->onConversionDataSuccess("not json");
  EXPECT_EQ(log.Count(engine::LogType::Error, "conversion data is not a JSON object"), 1);
  // Time runs on so that an event sent late would still be caught; the single campaign event left
  // is the one from the start.
  Seconds(0.2f);
  EXPECT_EQ(Lines("analytics", "event", "campaign_details").size(), 1u);
}

TEST_F(AttributionGlueTest, InAppEventsAndAdRevenueReachTheAttributionService) {
  MyAppsFlyer* af = Started();
  af->TrackAdInterNeedShow("EndLevel");
  af->TrackAdInterShowSuccess("EndLevel");
  af->TrackAdRewardNeedShow("hint");
  af->TrackAdRewardShowSuccess("hint");
  af->TrackLevelAchieved(7);
  af->TrackLevelCompleted(7);
  // Listed in call order, because the loop below compares by index. The level number goes out as
  // the text "7" and, for a completed level, also as part of the event name. Names are compared
  // exactly, including the space that ends both "displayed" names.
  std::vector<std::pair<std::string, std::string>> want = {
      {"af_inters_show", R"({"placement":"EndLevel"})"}, {"af_inters_displayed ", R"({"placement":"EndLevel"})"},
      {"af_rewarded_show", R"({"placement":"hint"})"},    {"af_rewarded_displayed ", R"({"placement":"hint"})"},
      {"af_level_achieved", R"({"af_level":"7"})"},      {"af_level_completed_7", R"({"af_level":"7"})"}};
  auto events = Lines("attribution", "event");
  // Stops the test on a wrong count, since the loop would otherwise index past the end of events.
  ASSERT_EQ(events.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events[i]["name"], want[i].first);
    EXPECT_EQ(events[i]["values"], ordered_json::parse(want[i].second)) << want[i].first;
  }

  ApplicationConfig::SHOW_LOG = true;
  platform::AdInfo ad{"unit-inter", "INTER", "AppLovin", "EndLevel", 0.0125, "exact"};
  af->OnAdRevenuePaidEvent(&ad);
  // Differs from the accepted ad in its revenue alone, so the sign must be what keeps it out of
  // the log.
  platform::AdInfo negative = ad;
  negative.Revenue = -1;
  af->OnAdRevenuePaidEvent(&negative);
  af->OnAdRevenuePaidEvent(nullptr);
  auto revenue = Lines("attribution", "ad_revenue");
  ASSERT_EQ(revenue.size(), 1u) << "nothing for a negative revenue or no ad";
  EXPECT_EQ(revenue[0]["monetizationNetwork"], "AppLovin");
  EXPECT_EQ(revenue[0]["mediationNetwork"], "ApplovinMax");
  EXPECT_EQ(revenue[0]["currency"], "USD");
  EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.0125);
  EXPECT_EQ(revenue[0]["additionalParameters"],
            ordered_json::parse(R"({"ad_unit_name":"unit-inter","ad_format":"INTER"})"));
  af->TrackAppsFlyerAdRevenue("AppLovin", "unit", "INTER", "EndLevel", 1);
  EXPECT_EQ(Lines("attribution", "ad_revenue").size(), 1u) << "that one only logs";
}

// Each case blocks the wrapper in a different way: by its own switch, by test mode or by cheat
// mode. In the last two the switch is on, so the mode alone must stop it.
TEST_F(AttributionGlueTest, TestersAndTheSwitchOffSendNothing) {
  struct Case {
    const char* name;
    bool enabled, testMode, cheatMode;
  } cases[] = {{"switched off", false, false, false}, {"tester", true, true, false}, {"cheater", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the switches of the previous case, so that one blocking reason is tested at a time.
    ApplicationConfig::Reset();
    ApplicationConfig::ENABLE_APPSFLYER = c.enabled;
    ApplicationConfig::TEST_MODE = c.testMode;
    ApplicationConfig::CHEAT_MODE = c.cheatMode;
    MyAppsFlyer* af = Started();
    EXPECT_FALSE(af->m_IsInited);
    EXPECT_FALSE(af->m_IsStarted);
    platform::AdInfo ad{"unit", "INTER", "AppLovin", "EndLevel", 0.5, "exact"};
    af->OnAdRevenuePaidEvent(&ad);
    af->TrackLevelAchieved(3);
    // Longer than the 0.05 s answer delay, so conversion data would have been logged by now had
    // the wrapper asked for it.
    Seconds(0.3f);
    // The log is not emptied between cases, so one stray line also fails the cases after it.
    EXPECT_TRUE(platform::EventLog::ReadLines().empty());
  }
  // The second vendor's wrapper does nothing at all.
  MyAdjust::InitSDK();
  MyAdjust::LogEvent("level_start", "{}");
  MyAdjust::LogAdRevenue(1, "USD", "AppLovin", "unit", "EndLevel");
  EXPECT_TRUE(platform::EventLog::ReadLines().empty());
}

TEST(AdConfigTest, NetworkNamesAndTheWeightOrder) {
  // Types 0 to 4 have names. The values just outside, 5 and -1, give the text "null" rather than
  // an empty string.
  std::pair<int, const char*> names[] = {{0, "admob"}, {1, "unity"}, {2, "ironsource"}, {3, "applovin"},
                                         {4, "facebook"}, {5, "null"}, {-1, "null"}};
  for (auto [type, name] : names) {
    MyAdType t;
    t.adType = type;
    EXPECT_EQ(t.GetNetWorkName(), name) << type;
  }
  // A positive result puts the second argument first, so heavier networks lead: 0.2 against 0.9 is
  // positive. 0.5 and 0.5004 differ by 0.0004, which is under the tolerance, and compare as equal.
  CompareAdType cmp;
  MyAdType light{0, 0.2f, "a", "light"}, heavy{1, 0.9f, "b", "heavy"}, mid{2, 0.5f, "c", "mid"},
      almostMid{3, 0.5004f, "d", "almost"};
  EXPECT_GT(cmp.Compare(light, heavy), 0);
  EXPECT_LT(cmp.Compare(heavy, light), 0);
  EXPECT_EQ(cmp.Compare(mid, almostMid), 0) << "closer than 0.001 counts as equal";
  AdConfig config;
  config.interstitial = {light, heavy, mid};
  // The same object serves as the sort's "comes before" test, so its call operator has to agree
  // with Compare: light 0.2, heavy 0.9, mid 0.5 become heavy, mid, light.
  std::stable_sort(config.interstitial.begin(), config.interstitial.end(), cmp);
  std::vector<std::string> order;
  for (auto& t : config.interstitial) order.push_back(t.name);
  EXPECT_EQ(order, (std::vector<std::string>{"heavy", "mid", "light"}));
  // Covers the named types and one value beyond each end; the manager has a controller for none of
  // them.
  for (int type = -1; type <= 5; ++type) EXPECT_EQ(AdNetworkMgr::GetAdController(type), nullptr);
}

// Drives the screens as a player would, by taps and elapsed time. All seven screen classes keep a
// static instance, and TearDown clears each before the base fixture takes the world down; a new
// screen class needs its own line there.
class TestAdScreensTest : public uitest::PopupTest {
 protected:
  void TearDown() override {
    MyTestAd_AppOpen::instance = nullptr;
    MyTestAd_Interstitial::instance = nullptr;
    MyTestAd_RewardedVideo::instance = nullptr;
    MyTestAd_BannerTop::instance = nullptr;
    MyTestAd_BannerBottom::instance = nullptr;
    MyTestAd_MRECBannerTop::instance = nullptr;
    MyTestAd_MRECBannerBottom::instance = nullptr;
    PopupTest::TearDown();
  }
  // Asks for activity in the hierarchy, so a button under a hidden parent counts as not shown, and
  // so does a null object.
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  template <typename T>
  static engine::GameObject* Child(T* screen, const std::string& path) {
    // The path is relative to the screen's own root; a path that is not found gives null.
    engine::Transform* t = screen->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Shows a full-screen ad and checks its close button's delay.
  template <typename T>
  T* ShowFullScreen(float closeDelay, std::vector<bool>& answers) {
    // GoogleTest's ASSERT macros need a void function, so this one records the failure and returns
    // null, and callers assert on the result.
    T* ad = T::getInstance();
    EXPECT_TRUE(ad);
    if (!ad) return nullptr;
    // The callback holds a reference to the caller's vector, so that vector must live as long as
    // the ad may still answer.
    ad->Show("unit-42", [&answers](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(Shown(ad->gameObject()));
    EXPECT_EQ(ad->m_LbAdID->text, "Ad ID: unit-42");
    EXPECT_EQ(ad->gameObject()->name(), T::kName);
    // Looks just before and just after the delay: for 5 s, at 4.8 s and again at 5.1 s.
    Seconds(closeDelay - 0.2f);
    EXPECT_FALSE(Shown(ad->m_BtnClose.get())) << "no close button before " << closeDelay << " s";
    Seconds(0.3f);
    EXPECT_TRUE(Shown(ad->m_BtnClose.get()));
    return ad;
  }
};

TEST_F(TestAdScreensTest, FullScreenAdsCloseAfterTheirDelayAndAnswerOnce) {
  std::vector<bool> answers;
  auto* appOpen = ShowFullScreen<MyTestAd_AppOpen>(1, answers);
  ASSERT_TRUE(appOpen);
  Tap(appOpen->m_BtnClose.get());
  EXPECT_FALSE(Shown(appOpen->gameObject()));
  // A further hide after the tap must not call the callback again.
  appOpen->Hide();
  EXPECT_EQ(answers, std::vector<bool>{true}) << "one answer per show";

  answers.clear();
  auto* inter = ShowFullScreen<MyTestAd_Interstitial>(5, answers);
  ASSERT_TRUE(inter);
  Tap(inter->m_BtnClose.get());
  EXPECT_FALSE(Shown(inter->gameObject()));
  EXPECT_EQ(answers, std::vector<bool>{true});

  // The rewarded video: claiming grants, closing skips, a plain hide waits.
  struct Case {
    const char* button;
    std::vector<bool> answers;
  } cases[] = {{"Screen/BtnClaim", {true}}, {"Screen/BtnClose", {false}}, {nullptr, {}}};
  // Every round shows the rewarded ad anew, so the checks in ShowFullScreen also prove that the
  // close delay starts over on each show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "Hide");
    // Answers from the previous round would otherwise count toward this one.
    answers.clear();
    auto* video = ShowFullScreen<MyTestAd_RewardedVideo>(5, answers);
    ASSERT_TRUE(video);
    if (c.button) Tap(Child(video, c.button));
    else video->Hide();
    EXPECT_FALSE(Shown(video->gameObject()));
    EXPECT_EQ(answers, c.answers);
  }
}

TEST_F(TestAdScreensTest, BannersShowTheirAdIdUntilHidden) {
  // A generic lambda lets one check serve four banner classes without relying on a common base.
  // ASSERT_TRUE returns from the lambda only, so a missing banner does not keep the others from
  // being checked.
  auto check = [](auto* banner) {
    ASSERT_TRUE(banner);
    banner->Show("banner-unit");
    EXPECT_TRUE(Shown(banner->gameObject()));
    EXPECT_EQ(banner->m_LbAdID->text, "Ad ID: banner-unit");
    banner->Hide();
    EXPECT_FALSE(Shown(banner->gameObject()));
  };
  check(MyTestAd_BannerTop::getInstance());
  check(MyTestAd_BannerBottom::getInstance());
  check(MyTestAd_MRECBannerTop::getInstance());
  check(MyTestAd_MRECBannerBottom::getInstance());
}

TEST_F(TestAdScreensTest, ARewardedTestAdAsDrawn) {
  std::vector<bool> answers;
  // Returns about 5.1 s into the ad, so the picture is taken with the close button already
  // visible.
  ASSERT_TRUE(ShowFullScreen<MyTestAd_RewardedVideo>(5, answers));
  ExpectScreen("test_ad_rewarded");
}

}  // namespace
