// Milestone events at their thresholds, ad revenue to analytics and
// attribution, the lifetime total and the not-ready queue.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "platform/AppsFlyer.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/core/SavedValues.h"

using namespace sdk::Pelvo;
using sdk::AdsPlatform;
using sdk::AdTypeLog;

namespace {
// Compares whole strings, so "show_interstitial" does not also count
// "show_interstitial_times_0001". The cast keeps comparisons with plain int expectations free of
// signed/unsigned mixing.
int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}
// Posts a level start through a shared_ptr, the way events are handed over here, because a queued
// event has to outlive this function.
void StartLevel(int level, const char* mode = "classic", StartLevelType t = StartLevelType::New) {
  auto e = std::make_shared<PelvoLogLevelStart>();
  e->level = level;
  e->mode = mode;
  e->start_level_type = t;
  e->Post();
}
void ShowInterstitial() { std::make_shared<PelvoLogShowInterstitial>()->Post(); }
}  // namespace

// Level 4 fires on the Restart start and not on the two later ones, level 5 is not listed, and
// level 8 fires under the mode it was started with. The event name is the mode as written,
// "_start_level_" and the level padded to four digits.
TEST_F(AnalyticsTest, LevelMilestonesFireOncePerListedLevel) {
  // Default list {1, 4, 8, 10, 20, ...}; the start type plays no part.
  StartLevel(4, "classic", StartLevelType::Restart);
  StartLevel(4);
  StartLevel(5);
  StartLevel(8, "Normal");
  ResetModel();  // a new run: the saved lists are read again
  // With the flag true the next start is sent at once instead of queued, so a repeated milestone
  // for level 4 would show up in the names read below.
  sdk::Pelvo::PelvoAnalyticTracker::FirebaseReady = true;
  StartLevel(4);
  auto names = EventNames();
  EXPECT_EQ(Count(names, "classic_start_level_0004"), 1);
  EXPECT_EQ(Count(names, "Normal_start_level_0008"), 1);
  for (auto& n : names) EXPECT_EQ(n.find("start_level_0005"), std::string::npos);
  // The saved list grows in firing order and holds a level once: the restart and the replay of 4
  // add one entry between them, and the unlisted 5 adds none.
  EXPECT_EQ(engine::PlayerPrefs::GetString("start_level_logged"), sdk::QuernoSerializationExtensions::ToString(std::vector<int>{4, 8}));
}

// The level list as the remote configuration gives it, after a fetch.
struct RemoteListCase {
  // Becomes the suffix of the generated test name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  const char* remote;
  int level;
  int wantMilestones;
  // Expected number of reports for two reads of the same text, which is why a malformed list still
  // counts 1.
  int wantErrors;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RemoteListCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RemoteListCase& c, std::ostream* os) { *os << c.name; }

class RemoteLevelListTest : public AnalyticsTest, public ::testing::WithParamInterface<RemoteListCase> {};

TEST_P(RemoteLevelListTest, FiresAtTheListedLevels) {
  const auto& c = GetParam();
  // Works on a copy of the current services, so settings other than the remote values stay as they
  // were. The changed copy has to be installed before the kernel is made, since the fetch runs in
  // the steps that follow.
  auto cfg = *platform::Services::Get();
  cfg.remoteConfig.values = {{"log_level_start_array", c.remote}};
  platform::Services::Set(cfg);
  MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  // Stops here if the fetch has not finished: the level list would then not come from the remote
  // text, and the counts below would prove nothing about parsing.
  ASSERT_EQ(sdk::SharedRemoteConfigController::FetchStatus, sdk::ConfigFetchStatus::Fetched);
  // Drops the lines written during startup, so the error counts cover just the two level starts.
  log.Clear();
  StartLevel(c.level);
  StartLevel(c.level + 1000);  // read the list again: a bad list is reported once
  // The padding turns 4 into "0004", while the second start gives "1004", so that start cannot add
  // to this count whatever the list holds.
  EXPECT_EQ(Count(EventNames(), "classic_start_level_" + fmt::format("{:04d}", c.level)), c.wantMilestones);
  EXPECT_EQ(log.Count(engine::LogType::Error, "remote value of log_level_start_array"), c.wantErrors);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Parse err"), 0);
}

// In " 2 ,3 " the blanks on both sides of a number are ignored, so 3 is found. In "2, x" the text
// does not contain 10, so a milestone at 10 can come only from the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteLevelListTest,
    ::testing::Values(RemoteListCase{"BlanksAfterCommas", "1, 4, 8", 4, 1, 0},
                      RemoteListCase{"BlanksAround", " 2 ,3 ", 3, 1, 0},
                      RemoteListCase{"NotListedRemotely", "1, 4, 8", 10, 0, 0},
                      // A malformed item: the defaults {1, 4, 8, 10, ...} stay, so 10 still fires.
                      RemoteListCase{"MalformedKeepsTheDefaults", "2, x", 10, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, InterstitialMilestonesFireAtTheListedCounts) {
  for (int i = 0; i < 11; ++i) ShowInterstitial();
  auto names = EventNames();
  EXPECT_EQ(Count(names, "show_interstitial"), 11);
  std::vector<std::string> milestones;
  // Finding the prefix at position 0 is a starts-with test. The plain "show_interstitial" events
  // are shorter than the prefix and drop out, and the milestones keep their sending order.
  for (auto& n : names)
    if (n.rfind("show_interstitial_times_", 0) == 0) milestones.push_back(n);
  EXPECT_EQ(milestones, (std::vector<std::string>{"show_interstitial_times_0001", "show_interstitial_times_0004",
                                                  "show_interstitial_times_0008", "show_interstitial_times_0010"}));
  // The saved counter covers all 11 shows, not the four that hit a milestone.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("count_interstitial_showed"), 11);
  // Each milestone is also copied to attribution (no attribution service here: one log line each).
}

// The show is counted when the event is sent, not when it is posted. Counting at both moments
// would leave the saved counter at 3 after these two shows instead of 2.
TEST_F(AnalyticsTest, AQueuedInterstitialIsCountedOnceWhenTheQueueIsFlushed) {
  PelvoAnalyticTracker::FirebaseReady = false;
  ShowInterstitial();
  EXPECT_TRUE(AnalyticsEvents().empty());
  PelvoAnalyticTracker::FirebaseReady = true;
  ASSERT_TRUE(PelvoTrackingHelper::TryToPostQueues());
  ShowInterstitial();
  auto names = EventNames();
  EXPECT_EQ(Count(names, "show_interstitial"), 2);
  EXPECT_EQ(Count(names, "show_interstitial_times_0001"), 1);
  EXPECT_EQ(Count(names, "show_interstitial_times_0002"), 0);  // 2 is not listed
  EXPECT_EQ(engine::PlayerPrefs::GetInt("count_interstitial_showed"), 2);
}

TEST_F(AnalyticsTest, RevenueGoesToAnalyticsTwiceAndToAttributionOnce) {
  // Attribution is initialised and then started before any revenue is logged, because the test
  // reads back the ad_revenue lines it writes.
  platform::AppsFlyer::initSDK("abcdefghijklmnopqrstuv", "com.example.game", nullptr);
  platform::AppsFlyer::startSDK();
  PelvoAnalyticTracker::LogRevenue(AdsPlatform::applovinmax, "AppLovin", 0.0123, "exact", AdTypeLog::interstitial,
                                   std::nullopt, std::string("EndLevel"));
  PelvoAnalyticTracker::LogRevenue(AdsPlatform::googleadmob, "com.google.GoogleAdManager", 0.1, "estimated",
                                   AdTypeLog::banner, std::nullopt, std::string("home"));
  auto paid = AnalyticsEvents("paid_ad_impression");
  auto imp = AnalyticsEvents("ad_impression");
  ASSERT_EQ(paid.size(), 2u);
  ASSERT_EQ(imp.size(), 1u);  // not for Google AdMob
  auto& p = paid[0]["params"];
  std::vector<std::string> keys;
  // The order of the keys is part of the check. It relies on a JSON type that keeps insertion
  // order; the default nlohmann type would return them sorted.
  for (auto& [k, v] : p.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"valuemicros", "value", "currency", "precision", "ad_format",
                                            "fb_instance_id", "ad_placement", "ad_source", "ad_platform"}));
  // Micros are the revenue times 1,000,000: 0.0123 gives 12300. The tolerance absorbs the rounding
  // of the multiplication.
  EXPECT_NEAR(p["valuemicros"].get<double>(), 12300, 1e-6);
  // The value passes through single precision and is then widened, so it equals 0.0123f and not
  // the double 0.0123. The same step turns 0.1 into 0.10000000149011612 below.
  EXPECT_EQ(p["value"].get<double>(), static_cast<double>(0.0123f));
  EXPECT_EQ(p["ad_source"], "applovinmax");
  EXPECT_EQ(p["ad_platform"], "applovinmax");
  // Comparing the dumps shows that both events carry the same parameters, in the same order and
  // with the same number text.
  EXPECT_EQ(imp[0]["params"].dump(), p.dump());
  EXPECT_EQ(paid[1]["params"]["value"].get<double>(), 0.10000000149011612);
  // The part after the last dot, in lower case, names the source, even though the platform passed
  // in was googleadmob.
  EXPECT_EQ(paid[1]["params"]["ad_source"], "googleadmanager");
  auto af = Lines("attribution", "ad_revenue");
  ASSERT_EQ(af.size(), 2u);
  // Attribution receives the revenue in double precision, without the narrowing seen in the
  // analytics value.
  EXPECT_EQ(af[0]["revenue"], 0.0123);
  EXPECT_EQ(af[0]["monetizationNetwork"], "applovinmax");
  EXPECT_EQ(af[0]["mediationNetwork"], "ApplovinMax");
  // The quantity is sent as text, and the placement "EndLevel" appears twice, as placement and as
  // segment.
  EXPECT_EQ(af[0]["additionalParameters"].dump(),
            R"({"af_quantity":"1","ad_type":"interstitial","ad_unit":"interstitial","placement":"EndLevel","segment":"EndLevel"})");
  EXPECT_EQ(af[1]["mediationNetwork"], "GoogleAdMob");
}

// A recognised name wins over the platform: "MAX" under ironsource still reports applovinmax. An
// empty or unrecognised name falls back to the platform, where googleadmob reports as "admob". The
// ad manager name also contains "Google", yet must not end up as admob like "GoogleBidding", hence
// the importance of the order.
TEST_F(AnalyticsTest, NetworkNamesFollowTheTableOrder) {
  struct Case {
    const char* full;
    AdsPlatform platform;
    const char* reported;
  } cases[] = {
      {"com.applovin.mediation.GoogleAdManager", AdsPlatform::applovinmax, "googleadmanager"},
      {"AppLovin", AdsPlatform::googleadmob, "applovinmax"},
      {"MAX", AdsPlatform::ironsource, "applovinmax"},
      {"Google AdMob", AdsPlatform::applovinmax, "admob"},
      {"GoogleBidding", AdsPlatform::applovinmax, "admob"},
      {"Meta Audience Network", AdsPlatform::applovinmax, "facebook"},
      {"mtg.sdk", AdsPlatform::applovinmax, "applovinmax"},  // only the last dotted part counts
      {"", AdsPlatform::ironsource, "ironsource"},
      {"", AdsPlatform::googleadmob, "admob"},
      {"SomethingElse", AdsPlatform::applovinmax, "applovinmax"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(PelvoTrackingHelper::GetNetworkName(c.full, c.platform), c.reported);
  }
  // The empty name forces the fallback to the platform, and a platform value with no name raises
  // std::out_of_range instead of giving some default text.
  EXPECT_THROW(PelvoTrackingHelper::GetNetworkName("", static_cast<AdsPlatform>(9)), std::out_of_range);
}

TEST_F(AnalyticsTest, LifetimeRevenueKeepsEveryTinyIncrement) {
  for (int i = 0; i < 1000; ++i)
    PelvoAnalyticTracker::LogRevenue(AdsPlatform::applovinmax, "AppLovin", 0.00005, "exact", AdTypeLog::banner,
                                     std::nullopt, std::string("banner"));
  // 1000 impressions of 0.00005 make 0.05. The tolerance is a fiftieth of one impression, so
  // losing a single one to rounding would fail the test.
  EXPECT_NEAR(PelvoAnalyticTracker::vx_ltv_iaa(), 0.05, 1e-6);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("vx_ltv_iaa"), 0.05f, 1e-6);
  // The user property follows in steps of more than 0.0001, not per impression.
  auto values = PropertyValues("vx_ltv_iaa");
  // Must stop the test when the list is empty, because values.back() below is undefined on an
  // empty vector.
  ASSERT_FALSE(values.empty());
  // Two impressions add just 0.0001, which is not more than the step, so an update normally takes
  // three: roughly 333 updates for 1000 impressions.
  EXPECT_LT(values.size(), 500u);
  // The last property sent may trail the total by up to one step, so the tolerance is 0.0001 plus
  // the rounding allowance.
  EXPECT_NEAR(std::stod(values.back()), 0.05, 0.0001 + 1e-6);
  // A restart reads the total back.
  ResetModel();
  EXPECT_NEAR(PelvoAnalyticTracker::vx_ltv_iaa(), 0.05, 1e-6);
}

TEST_F(AnalyticsTest, RevenueBeforeAnalyticsIsReadyIsQueuedAndSentAtTheFlush) {
  PelvoAnalyticTracker::FirebaseReady = false;
  PelvoAnalyticTracker::LogRevenue(AdsPlatform::applovinmax, "AppLovin", 0.02, "exact", AdTypeLog::rewarded_video,
                                   std::nullopt, std::string("hint"));
  EXPECT_TRUE(AnalyticsEvents().empty());
  // Early revenue waits in a pending list with a count of its own, and the same TryToPostQueues
  // call that flushes events empties it.
  EXPECT_EQ(PelvoAnalyticTracker::PendingRevenueCount(), 1u);
  EXPECT_NEAR(PelvoAnalyticTracker::vx_ltv_iaa(), 0.02, 1e-7);  // the total does not wait
  PelvoAnalyticTracker::FirebaseReady = true;
  ASSERT_TRUE(PelvoTrackingHelper::TryToPostQueues());
  EXPECT_EQ(PelvoAnalyticTracker::PendingRevenueCount(), 0u);
  auto paid = AnalyticsEvents("paid_ad_impression");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["params"]["ad_placement"], "hint");
  // One pending entry yields both analytics events at the flush, just as a direct call does for
  // this platform.
  EXPECT_EQ(AnalyticsEvents("ad_impression").size(), 1u);
}

TEST_F(AnalyticsTest, StoredDictionaryRoundTripsAndReadsBadTextAsEmpty) {
  auto d = IntegerSerializableDictionary2::Load("dict_x");
  d->Set(4, 2);
  d->Set(7, 1);
  // Setting an existing key replaces its value in place: 4 stays ahead of 7 in the saved text,
  // with 3 instead of 2.
  d->Set(4, 3);
  d->Save();
  EXPECT_EQ(engine::PlayerPrefs::GetString("dict_x"), R"({"keys":[4,7],"items":[3,1]})");
  auto again = IntegerSerializableDictionary2::Load("dict_x");
  EXPECT_EQ(again->Get(4), 3);
  // A missing key reads as 0, so Get cannot tell it from a stored 0.
  EXPECT_EQ(again->Get(9), 0);
  // Max is the largest key, 7, while Sum adds the values, 3 + 1 = 4.
  EXPECT_EQ(again->Max(), 7);
  EXPECT_EQ(again->Sum(), 4);
  // Three ways to be unreadable: valid JSON without the arrays, text that is not JSON, and arrays
  // of different lengths. The last is dropped whole, so key 1 reads as 0 although it has a
  // matching item.
  const char* bad[] = {"{}", "not json", R"({"keys":[1,2],"items":[1]})"};
  for (auto* text : bad) {
    SCOPED_TRACE(text);
    engine::PlayerPrefs::SetString("dict_y", text);
    auto e = IntegerSerializableDictionary2::Load("dict_y");
    EXPECT_EQ(e->Count(), 0);
    EXPECT_EQ(e->Get(1), 0);
    // Save takes no argument, so the dictionary must keep its key even when the stored text could
    // not be read.
    EXPECT_EQ(e->Key(), "dict_y");
  }
}
