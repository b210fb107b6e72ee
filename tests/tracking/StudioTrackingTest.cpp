// The studio sender and the game's tracking events as the analytics
// stand-in receives them from the worker threads.
#include <functional>
#include <set>

#include "foundation/data/Records.h"
#include "tracking/GameTracking.h"
#include "tracking/StudioTrackingFixture.h"

using tracking::GameTracking;
using tracking::KravelTracking;
using nlohmann::ordered_json;

// The GameTracking calls turn their numbers into text, so 95 seconds arrives as "95". Parameters
// given straight to LogEvent keep their number type, except that a bool arrives as the text
// "True".
TEST_F(StudioTrackingTest, GameEventsSendTextParametersInOrder) {
  struct Case {
    const char* label;
    std::function<void()> send;
    const char* event;
    const char* params;
  } cases[] = {
      {"level start", [] { GameTracking::Track_LevelStart("pizza_01"); }, "level_start",
       R"({"level_placement":"pizza_01"})"},
      {"level complete", [] { GameTracking::Track_LevelComplete("pizza_01", 1, 95, 3, 0); }, "level_complete",
       R"({"level_placement":"pizza_01","continue_times":"1","time_spent_seconds":"95","star_level":"3","using_hint":"0"})"},
      {"level fail", [] { GameTracking::Track_LevelFail("pizza_01", "s1_st2_a3", "3/12", 0, 40, 1); }, "level_failure",
       R"({"level_placement":"pizza_01","step_name":"s1_st2_a3","step_number":"3/12","continue_times":"0","time_spent_seconds":"40","using_hint":"1"})"},
      {"first step", [] { GameTracking::Track_StepByStep("pizza_01", "Start", "0/12", 4); }, "step_by_step",
       R"({"level_placement":"pizza_01","step_name":"Start","step_number":"0/12","session_count":"4"})"},
      {"stage begin", [] { GameTracking::TrackGameStepBegin(3, 2); }, "step_begin", R"({"level":"3","step_number":"2"})"},
      {"stage end", [] { GameTracking::TrackGameStepEnd(3, 2); }, "step_end", R"({"level":"3","step_number":"2"})"},
      {"skip is a stage end", [] { GameTracking::TrackSkipLevel(3, "btn_skip"); }, "step_end",
       R"({"level":"3","placement":"btn_skip"})"},
      {"tutorial begin", [] { GameTracking::Track_TutBegin("TutorialHand", 1); }, "tutorial_begin",
       R"({"tutorial_placement":"TutorialHand","step_tutorial":"1"})"},
      {"tutorial complete", [] { GameTracking::Track_TutComplete("TutorialHand"); }, "tutorial_complete",
       R"({"tutorial_placement":"TutorialHand"})"},
      {"loading start", [] { GameTracking::Track_LoadingStart(); }, "loading_start", R"({})"},
      {"loading complete", [] { GameTracking::Track_LoadingComplete(2); }, "loading_complete", R"({"time_loading":"2"})"},
      {"level click with integers", [] {
         KravelTracking::Params p{{"level", 7}, {"is_unlock", 0}};
         KravelTracking::LogEvent("click_level", &p);
       },
       "click_level", R"({"level":7,"is_unlock":0})"},
      {"typed values", [] {
         // 2.5 and 0.25 are exact in binary, so the float and the double both print without
         // rounding digits.
         KravelTracking::Params p{{"f", 2.5f}, {"l", int64_t{7}}, {"d", 0.25}, {"b", true}};
         KravelTracking::LogEvent("typed", &p);
       },
       "typed", R"({"f":2.5,"l":7,"d":0.25,"b":"True"})"},
  };
  // The event log isn't cleared between cases, so n is the running total to wait for. Waiting
  // before the next send also makes sure that the last line belongs to this case, as the events
  // are sent from worker threads.
  size_t n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    c.send();
    ASSERT_TRUE(WaitForEvents(++n));
    auto e = Lines("event").back();
    EXPECT_EQ(e["name"], c.event);
    // Parsing and dumping the expected text gives both sides the same format, and ordered_json
    // keeps the keys in their written order, so a changed parameter order fails.
    EXPECT_EQ(e["params"].dump(), ordered_json::parse(c.params).dump());
  }
}

// Each parameter is written as key:value followed by a bar, the last one included. An event
// without parameters ends right after the arrow.
TEST_F(StudioTrackingTest, TestBuildsWriteTheTrackingLine) {
  game::ApplicationConfig::SHOW_LOG = true;
  GameTracking::TrackSkipLevel(12, "btn_skip");
  GameTracking::Track_LoadingStart();
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_TRUE(log.Contains("TRACKING: Log event:Tracking: step_end ----> level:12|placement:btn_skip|"));
  EXPECT_TRUE(log.Contains("TRACKING: Log event:Tracking: loading_start ----> "));
}

// The warning line must appear with SHOW_LOG off as well as on. The log is cleared on each pass so
// the first pass's line can't satisfy the second.
TEST_F(StudioTrackingTest, AnEmptyValueIsSentAsEmptyTextWithALogLine) {
  for (bool showLog : {false, true}) {
    SCOPED_TRACE(showLog);
    game::ApplicationConfig::SHOW_LOG = showLog;
    log.Clear();
    // Events from the earlier pass are still in the log, so the wait is for one more than are
    // there now.
    size_t before = Lines("event").size();
    KravelTracking::Params p{{"a", 1}, {"missing", std::monostate{}}};
    KravelTracking::LogEvent("with_null", &p);
    ASSERT_TRUE(WaitForEvents(before + 1));
    EXPECT_EQ(Lines("event").back()["params"].dump(), R"({"a":1,"missing":""})");
    EXPECT_TRUE(log.Contains("parameter missing has no value; sent as empty text"));
  }
}

// Names are taken from the newest backwards while the joined text stays within 34 characters, and
// the result reads oldest first. In the second row the last three make 32 with their bars; another
// step_by_step would make 45. In the third, "a" would fit by length but is left out because five
// names are the most kept. A single name of 35 characters gives empty text.
TEST_F(StudioTrackingTest, RecentEventsTextKeepsTheNewestNamesUnderTheLengthLimit) {
  struct Case {
    std::vector<std::string> names;
    const char* text;
  } cases[] = {
      {{"splash_init_sdk", "splash_init_sdk_complete"}, "splash_init_sdk_complete"},
      {{"level_start", "step_by_step", "step_begin", "step_end", "step_by_step"}, "step_begin|step_end|step_by_step"},
      {{"a", "b", "c", "d", "e", "f"}, "b|c|d|e|f"},
      {{std::string(35, 'x')}, ""},
      {{std::string(34, 'x')}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {{}, ""},
  };
  for (auto& c : cases) EXPECT_EQ(KravelTracking::RecentEventsText(c.names), c.text);
}

// The match is case-sensitive: "level" goes through and "Level" doesn't. The properties are read
// back without waiting, so they must be logged during the call, in the order they were set.
TEST_F(StudioTrackingTest, OnlyWhitelistedUserPropertiesReachAnalytics) {
  struct Case {
    const char* key;
    bool sent;
  } cases[] = {{"session_count", true}, {"inter_watched", true}, {"device_mem_size", true}, {"last_event", false},
               {"exp", false},          {"Level", false},        {"level", true},           {"campaign", false}};
  for (auto& c : cases) KravelTracking::SetFirebaseUserProperty(c.key, "1");
  std::vector<std::string> sent;
  for (auto& p : Lines("user_property")) sent.push_back(p["name"]);
  std::vector<std::string> expected;
  for (auto& c : cases)
    if (c.sent) expected.push_back(c.key);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(tracking::UserProperty::ENABLE_PROPERTIES().size(), 15u);
}

// All three events reach analytics, but the list of recent events holds only step_end. The cast
// picks the overload that takes a pointer to parameters. Waiting after each send keeps the events
// from overlapping.
TEST_F(StudioTrackingTest, ExcludedNamesAreSentButNotRecorded) {
  KravelTracking::LogEvent("lt", static_cast<const KravelTracking::Params*>(nullptr));
  ASSERT_TRUE(WaitForEvents(1));
  KravelTracking::LogEvent("Sa", static_cast<const KravelTracking::Params*>(nullptr));
  ASSERT_TRUE(WaitForEvents(2));
  KravelTracking::LogEvent("step_end", static_cast<const KravelTracking::Params*>(nullptr));
  ASSERT_TRUE(WaitForEvents(3));
  EXPECT_EQ(KravelTracking::LastEvents(), std::vector<std::string>{"step_end"});
  // This name isn't on the user property whitelist, so it must not show up even after step_end is
  // recorded.
  for (auto& p : Lines("user_property")) EXPECT_NE(p["name"], "last_event");
}

// Two sessions take the counter from 3 to 5, each sending one property with the new value. The
// null record is ignored: it neither crashes nor adds a third property.
TEST_F(StudioTrackingTest, SessionCounterRisesAndIsSetAsAUserProperty) {
  auto g = std::make_shared<game::DBGameData>();
  g->data = std::make_shared<game::DBUserProperty>();
  g->data->session_count = 3;
  GameTracking::TrackSession(g);
  GameTracking::TrackSession(g);
  GameTracking::TrackSession(nullptr);
  EXPECT_EQ(g->data->session_count, 5);
  auto props = Lines("user_property");
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[1]["value"], "5");
}

// Needs no world or fixture, since it reads only static tables. The set drops duplicates, so its
// size of ten shows that the codes are distinct. A listed code and an unknown one both give an
// empty token.
TEST(StudioEventCodes, SecondPartnerTokensAreAbsentForEveryCode) {
  using tracking::KravelTrackingCode;
  const auto& codes = KravelTrackingCode::enableAdjustEvent;
  ASSERT_EQ(codes.size(), 10u);
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 10u);  // ten distinct codes
  for (const std::string& name : {std::string(KravelTrackingCode::retry_ad), std::string("not_a_code")})
    EXPECT_EQ(KravelTrackingCode::GetAdjustToken(name), "") << name;
}
