/*
 * Checks how remote configuration is fetched, cached and read back. The fixture puts remote values
 * into the platform services, builds a kernel and gives its controller defaults; stepping the
 * world then lets the first fetch run. The getter cases let that fetch succeed and afterwards
 * overwrite the cache and the status to force one particular fallback. The outcome cases change
 * the service's answer before the first step and watch status, events and log. The tests share the
 * static FetchStatus and the store entries prefixed "remote_value_", so the order of fetching,
 * clearing and overriding matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "SdkFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace {

using engine::PlayerPrefs;
using sdk::ConfigFetchStatus;
using sdk::RemoteConfigHelper;
using sdk::RemoteConfigKey;

// A kernel whose controller has default entries, after one real fetch of
// these remote values.
class RemoteConfigFetched : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // Changes a copy of the current settings and hands it back through Set, so the other settings
    // stay as they were.
    auto c = *platform::Services::Get();
    // seconds_to_dispose_ads and t_entry are left out on purpose: they have defaults but no remote
    // value. t_empty exists remotely with empty text.
    c.remoteConfig.values = {{"interstitial_time_gap", "40"}, {"mediation_platform", "max"},
                             {"t_remote_entry", "41"},      {"t_empty", ""},
                             {"check_internet_time_gap", "0"}};
    platform::Services::Set(c);
    fb = MakeKernelWithAnalytics();
    rc = fb->remoteConfigController.get();
    // Set before the tests step the world, so the first fetch already works with them. Each
    // default differs from the remote value of its key, which shows where an answer came from: 40
    // is remote, 5 is the default.
    rc->defaultConfigs = {{RemoteConfigKey::interstitial_time_gap, 5},
                          {RemoteConfigKey::seconds_to_dispose_ads, 6},
                          {RemoteConfigKey::mediation_platform, "admob"}};
    // This second list is keyed by text instead of by enumeration value.
    rc->defaultConfigs2 = {{"t_remote_entry", 7}, {"t_entry", 8}, {"t_empty", 4}};
  }
  void Fetch() {
    // Two seconds in steps of 0.05 are 40 frames, enough for registration and the first fetch to
    // finish.
    world->StepSeconds(2, 0.05f);
    ASSERT_EQ(sdk::SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  }
  sdk::FireBaseController* fb = nullptr;
  sdk::RemoteConfigController* rc = nullptr;
};

// One read through the getters under a given fetch status and cache. Answers are compared as text
// so that integer, boolean and string getters fit one table.
struct ChainCase {
  const char* name;
  std::function<std::string()> read;
  ConfigFetchStatus status;
  std::optional<std::pair<std::string, int>> cache;  // an integer cached in the store
  std::string want;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class GetterChainTest : public RemoteConfigFetched, public ::testing::WithParamInterface<ChainCase> {};

// Wraps a getter call so that it runs later, inside the test, and yields text: 40 becomes "40" and
// true becomes "true".
template <typename F>
std::function<std::string()> AsText(F f) {
  return [f] {
    auto v = f();
    // The choice is made at compile time because std::to_string does not accept a string. The bool
    // branch comes before the general one, which would turn true into "1".
    if constexpr (std::is_same_v<decltype(v), std::string>)
      return v;
    else if constexpr (std::is_same_v<decltype(v), bool>)
      return std::string(v ? "true" : "false");
    else
      return std::to_string(v);
  };
}

TEST_P(GetterChainTest, FallsBackInOrder) {
  const auto& c = GetParam();
  // A real fetch comes first so that the service holds the remote values; only then are the cache
  // and the status replaced.
  Fetch();
  // The fetch cached every entry with a remote value; each case sets its own cache.
  for (const char* k : {"interstitial_time_gap", "seconds_to_dispose_ads", "mediation_platform", "t_remote_entry",
                        "t_entry", "t_empty", "t_bare", "min_seconds_out_focus"})
    PlayerPrefs::DeleteKey(std::string("remote_value_") + k);
  // Written after the deletions above, so this is the only cached value among the listed keys.
  if (c.cache) PlayerPrefs::SetInt(c.cache->first, c.cache->second);
  // Forces the status while the service still holds its remote values. EnumCachedDefault thus
  // proves that NotStarted keeps the getter from using them: it answers the cached 7, not the
  // remote 40.
  sdk::SharedRemoteConfigController::FetchStatus = c.status;
  EXPECT_EQ(c.read(), c.want);
}

using RCH = RemoteConfigHelper;
// For interstitial_time_gap the candidates are remote 40, cached 7, built-in 5 and caller 1. After
// a fetch, even a failed one, the integer getter answers 40; before it 7, or 5 with nothing
// cached. The enumeration string getter is stricter: mediation_platform gives "max" only with
// Fetched and "admob" after a failure. A cached value without a default entry counts for the
// integer getter with text keys (t_bare gives 13), but not for enumeration keys or for the boolean
// getter.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetterChainTest,
    ::testing::Values(
        // Enumeration keys: remote, cached default, built-in default, caller default (no bare cache).
        ChainCase{"EnumRemote", AsText([] { return RCH::GetValueInt(RemoteConfigKey::interstitial_time_gap, 1); }),
                  ConfigFetchStatus::Fetched, std::pair<std::string, int>{"remote_value_interstitial_time_gap", 7}, "40"},
        ChainCase{"EnumRemoteAfterFailedFetch",
                  AsText([] { return RCH::GetValueInt(RemoteConfigKey::interstitial_time_gap, 1); }),
                  ConfigFetchStatus::FetchedFail, std::nullopt, "40"},
        ChainCase{"EnumCachedDefault", AsText([] { return RCH::GetValueInt(RemoteConfigKey::interstitial_time_gap, 1); }),
                  ConfigFetchStatus::NotStarted, std::pair<std::string, int>{"remote_value_interstitial_time_gap", 7}, "7"},
        ChainCase{"EnumBuiltInDefault", AsText([] { return RCH::GetValueInt(RemoteConfigKey::interstitial_time_gap, 1); }),
                  ConfigFetchStatus::NotStarted, std::nullopt, "5"},
        // A default handed to the service is what the service answers for a key without a remote value.
        ChainCase{"EnumDefaultHandedToService",
                  AsText([] { return RCH::GetValueInt(RemoteConfigKey::seconds_to_dispose_ads, 1); }),
                  ConfigFetchStatus::Fetched, std::nullopt, "6"},
        ChainCase{"EnumNoEntryIgnoresBareCache",
                  AsText([] { return RCH::GetValueInt(RemoteConfigKey::min_seconds_out_focus, 10); }),
                  ConfigFetchStatus::Fetched, std::pair<std::string, int>{"remote_value_min_seconds_out_focus", 9}, "10"},
        ChainCase{"EnumStringRemote", AsText([] { return RCH::GetValueString(RemoteConfigKey::mediation_platform); }),
                  ConfigFetchStatus::Fetched, std::nullopt, "max"},
        ChainCase{"EnumStringNeedsSuccessfulFetch",
                  AsText([] { return RCH::GetValueString(RemoteConfigKey::mediation_platform); }),
                  ConfigFetchStatus::FetchedFail, std::nullopt, "admob"},
        ChainCase{"EnumBoolNoEntry", AsText([] { return RCH::GetValueBoolean(RemoteConfigKey::gdpr_force, true); }),
                  ConfigFetchStatus::Fetched, std::nullopt, "true"},
        // Text keys: remote, cached default, built-in default, bare cache, caller default.
        ChainCase{"TextRemote", AsText([] { return RCH::GetValueInt("t_remote_entry", 1); }),
                  ConfigFetchStatus::FetchedFail, std::nullopt, "41"},
        ChainCase{"TextCachedDefault", AsText([] { return RCH::GetValueInt("t_entry", 1); }),
                  ConfigFetchStatus::Fetching, std::pair<std::string, int>{"remote_value_t_entry", 12}, "12"},
        ChainCase{"TextBuiltInDefault", AsText([] { return RCH::GetValueInt("t_entry", 1); }),
                  ConfigFetchStatus::NotStarted, std::nullopt, "8"},
        ChainCase{"TextBareCache", AsText([] { return RCH::GetValueInt("t_bare", 1); }), ConfigFetchStatus::Fetched,
                  std::pair<std::string, int>{"remote_value_t_bare", 13}, "13"},
        ChainCase{"TextCallerDefault", AsText([] { return RCH::GetValueInt("t_bare", 9); }),
                  ConfigFetchStatus::Fetched, std::nullopt, "9"},
        ChainCase{"TextEmptyRemoteIsNoValue", AsText([] { return RCH::GetValueInt("t_empty", 1); }),
                  ConfigFetchStatus::Fetched, std::nullopt, "4"},
        ChainCase{"TextBoolIgnoresBareCache", AsText([] { return RCH::GetValueBoolean("t_bare"); }),
                  ConfigFetchStatus::Fetched, std::pair<std::string, int>{"remote_value_t_bare", 1}, "false"},
        ChainCase{"TextStringNothing", AsText([] { return RCH::GetValueString("t_bare"); }),
                  ConfigFetchStatus::Fetched, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigFetched, SuccessfulFetchCachesEachEntryWithARemoteValue) {
  Fetch();
  // Reads the store directly, not through the getters, whose fallbacks could hide a missing entry;
  // -1 would mean that nothing was cached.
  EXPECT_EQ(PlayerPrefs::GetInt("remote_value_interstitial_time_gap", -1), 40);
  EXPECT_EQ(PlayerPrefs::GetString("remote_value_mediation_platform", "?"), "max");
  EXPECT_EQ(PlayerPrefs::GetInt("remote_value_t_remote_entry", -1), 41);
  // The service answers the in-app default for a key without a remote value; that is cached too.
  EXPECT_EQ(PlayerPrefs::GetInt("remote_value_seconds_to_dispose_ads", -1), 6);
  // t_empty has a default of 4, yet neither that nor the empty text may be cached.
  EXPECT_FALSE(PlayerPrefs::HasKey("remote_value_t_empty"));                 // empty remote text
}

// ---- fetch outcomes ----

struct OutcomeCase {
  const char* name;
  const char* fetchFailure;  // the stand-in's answer
  bool thenCancelled;        // a cancelled completion follows the first one
  ConfigFetchStatus wantStatus;
  const char* wantLine;
  // How often OnInitialized fires: once after a success, not at all after a failure.
  int wantInitialized;
  // Also the expected answer for whether the by-level tables and the cached values exist, since
  // both come only with a success.
  bool wantRemoteReady;
  int completions;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class FetchOutcomeTest : public RemoteConfigFetched, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomeTest, StatusLinesAndEvents) {
  const auto& c = GetParam();
  // The kernel exists already but has not been stepped, so its first fetch meets the failure set
  // here.
  auto cfg = *platform::Services::Get();
  cfg.remoteConfig.fetchFailure = c.fetchFailure;
  platform::Services::Set(cfg);
  int initialized = 0, ready = 0;
  sdk::SharedRemoteConfigController::OnInitialized().Action.Add([&](bool) { ++initialized; });
  rc->Ready.Action.Add([&](bool) { ++ready; });
  world->StepSeconds(2, 0.05f);
  // Delivers the cancelled completion directly. It is logged and counted as a completion but must
  // leave the status of the earlier one alone.
  if (c.thenCancelled) rc->FetchComplete(platform::TaskStatus::Canceled);

  EXPECT_EQ(sdk::SharedRemoteConfigController::FetchStatus, c.wantStatus);
  EXPECT_GE(log.Count(engine::LogType::Log, c.wantLine), 1) << c.wantLine;
  EXPECT_EQ(initialized, c.wantInitialized);
  EXPECT_EQ(sdk::FireBaseController::FireBaseRemoteReady, c.wantRemoteReady);
  // The analytics service destroys Ready at its first invocation: later completions notify nobody.
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(rc->listIntCollection != nullptr, c.wantRemoteReady);  // by-level tables only after a success
  EXPECT_EQ(PlayerPrefs::HasKey("remote_value_interstitial_time_gap"), c.wantRemoteReady);
  // Every completion ends with app_loading (one more is sent when analytics starts).
  int appLoading = 0;
  for (auto& e : Events()) appLoading += e["name"] == "app_loading";
  // One event from the start of analytics plus one for each completion: 2 for Success, 3 for
  // CancelledKeepsStatus.
  EXPECT_EQ(appLoading, 1 + c.completions);
  // A second success caches again and rebuilds the tables, but OnInitialized stays fired once.
  if (c.wantRemoteReady && !c.thenCancelled) {
    // Removed so that finding 40 again below proves the second fetch wrote it.
    PlayerPrefs::DeleteKey("remote_value_interstitial_time_gap");
    rc->FetchDataAsync(false);
    world->StepSeconds(1, 0.05f);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(ready, 1);
    appLoading = 0;
    for (auto& e : Events()) appLoading += e["name"] == "app_loading";
    // The second fetch adds one completion, so Success now has 2 + 1 = 3 events.
    EXPECT_EQ(appLoading, 2 + c.completions);
    EXPECT_EQ(PlayerPrefs::GetInt("remote_value_interstitial_time_gap", -1), 40);
  }
}

// The cancelled case begins with an "error" answer, so there is a FetchedFail for the cancellation
// to preserve.
INSTANTIATE_TEST_SUITE_P(
    Cases, FetchOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Success", "none", false, ConfigFetchStatus::Fetched, "Fetch completed successfully!", 1, true, 1},
        OutcomeCase{"Faulted", "error", false, ConfigFetchStatus::FetchedFail, "Fetch failed for unknown reason", 0,
                    false, 1},
        OutcomeCase{"Throttled", "throttled", false, ConfigFetchStatus::FetchedFail, "Fetch throttled until ", 0, false,
                    1},
        OutcomeCase{"CancelledKeepsStatus", "error", true, ConfigFetchStatus::FetchedFail, "Fetch canceled.", 0, false,
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// The analytics service's own Ready handler destroys the event when it runs;
// a handler added after it, while the first fetch is in flight, still hears
// that first Ready.
TEST_F(RemoteConfigFetched, AHandlerAddedWhileTheFirstFetchIsInFlightHearsReady) {
  // Steps only until the service is registered, at most 100 frames, so that the fetch is still
  // unfinished when the handler is added. Stepping a fixed time could run past the first Ready.
  for (int i = 0; i < 100 && !fb->IsRegistered(); ++i) world->Step(0.05f);
  ASSERT_TRUE(fb->IsRegistered());
  ASSERT_NE(sdk::SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  sdk::BooleanAction* ready = fb->RemoteConfigReady();
  ASSERT_TRUE(ready && ready->HasHandlers()) << "the service listens from its registration on";
  std::vector<bool> heard;
  // This handler comes after the service's own, which destroys the event while it is being
  // invoked; the running invocation must still reach it.
  ready->Action.Add([&](bool v) { heard.push_back(v); });
  Fetch();
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(ready->IsDestroyed());
  // A second successful fetch must not reach the handler, so `heard` keeps its single entry.
  rc->FetchDataAsync(false);
  world->StepSeconds(1, 0.05f);
  EXPECT_EQ(heard.size(), 1u) << "a destroyed event notifies nobody";
}

TEST_F(RemoteConfigFetched, DuplicateDefaultKeyIsLoggedAndTheFirstFetchStillRuns) {
  // Repeats a key that already has the default 8. The duplicate must be reported once without
  // stopping the fetch.
  rc->defaultConfigs2.push_back({"t_entry", 99});
  Fetch();
  EXPECT_EQ(log.Count(engine::LogType::Error, "duplicate key t_entry at "), 1);
  // The first entry's default is the one handed to the service.
  EXPECT_EQ(platform::FirebaseRemoteConfig::GetValue("t_entry").StringValue, "8");
}

TEST_F(RemoteConfigFetched, ByLevelTables) {
  auto cfg = *platform::Services::Get();
  cfg.remoteConfig.values["by_level_condition_interstitial_time_gap"] =
      R"({"data":[{"key":1,"value":10},{"key":5,"value":20},{"key":10,"value":30}]})";
  // Valid as a remote value but not as a table, which exercises the parse error path for string
  // tables.
  cfg.remoteConfig.values["by_level_condition_max_banner_id"] = "not json";
  platform::Services::Set(cfg);
  // Names the keys whose remote text is a by-level table, integers and strings apart. It is
  // assigned before the first fetch, because the tables are built when a fetch succeeds.
  auto db = std::make_shared<sdk::DefaultRemoteDatabase>();
  db->listIntCollectionKeys = {RemoteConfigKey::by_level_condition_interstitial_time_gap};
  db->listStringCollectionKeys = {RemoteConfigKey::by_level_condition_max_banner_id};
  rc->defaultRemoteDatabase = db;
  // Before the first success every look-up answers its default.
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, 7, -1), -1);
  Fetch();
  // A look-up answers the value of the largest key not above the level: level 4 falls to key 1 and
  // gives 10, level 9 to key 5 and gives 20, and 99 to the last key. Level 0 lies below the first
  // key, so the caller's default -1 comes back.
  struct { int level, want; } rows[] = {{0, -1}, {1, 10}, {4, 10}, {5, 20}, {9, 20}, {10, 30}, {99, 30}};
  for (auto& r : rows)
    EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, r.level, -1), r.want)
        << r.level;
  // The unreadable table is reported and left empty.
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_max_banner_id, 3, std::string("d")), "d");
  EXPECT_GE(log.Count(engine::LogType::Error, "by_level_condition_max_banner_id:not json"), 1);
}

}  // namespace
