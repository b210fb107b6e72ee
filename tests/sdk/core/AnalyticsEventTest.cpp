/*
 * Runs analytics events from Post to the platform event log and checks what was sent, when and in
 * which form. An event posted before the event model is ready waits in a static queue; once the
 * kernel runs, a routine retries the flush on the game clock, and parameters are computed at the
 * moment of sending. The tests therefore depend on order: service settings and early events come
 * before MakeKernelWithAnalytics, and the stepped seconds decide which flush attempts have
 * happened. ProbeLog makes the moment and number of parameter computations visible, and SentEvents
 * reads the result back. The remaining tests cover parameter texts, the level fields and the
 * default ad events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "platform/EventLog.h"
#include "sdk/analytics/PelvoAnalyticLog.h"

namespace {

using nlohmann::ordered_json;
using sdk::Pelvo::PelvoTrackingHelper;

// The analytics events of the stand-in's log, members in the order sent.
std::vector<ordered_json> SentEvents(const std::string& name) {
  std::vector<ordered_json> out;
  for (auto& l : platform::EventLog::ReadLines()) {
    auto j = ordered_json::parse(l);
    // On a non-const JSON object, operator[] adds a null for a missing member, so a line without
    // one of these members simply does not match.
    if (j["service"] == "analytics" && j["kind"] == "event" && j["name"] == name) out.push_back(j);
  }
  return out;
}

std::vector<std::string> Keys(const ordered_json& params) {
  std::vector<std::string> k;
  for (auto& [key, v] : params.items()) k.push_back(key);
  return k;
}

// An event whose parameters are computed when it is sent; counts the computations.
class ProbeLog : public sdk::Pelvo::BasePelvoAnalyticLog {
 public:
  // The event borrows both int pointers, so the variables must still exist whenever it is sent,
  // which may be long after Post if it was queued.
  explicit ProbeLog(std::string name, int* source, int* calls, bool throwOnce = false)
      : m_Name(std::move(name)), m_Source(source), m_Calls(calls), m_Throw(throwOnce) {}
  std::string EventName() const override { return m_Name; }

 protected:
  std::optional<sdk::Pelvo::ParamList> GetParameters() override {
    // Counted before the possible throw, so a failed attempt is included in the count.
    ++*m_Calls;
    if (m_Throw) {
      // Cleared before throwing, so the next attempt to send the same event succeeds.
      m_Throw = false;
      throw std::runtime_error("probe failed");
    }
    // Reads the source at this moment, so the value sent shows when the parameters were computed.
    return sdk::Pelvo::ParamList{sdk::Pelvo::LogParameter("value", *m_Source)};
  }

 private:
  std::string m_Name;
  int* m_Source;
  int* m_Calls;
  bool m_Throw;
};

class AnalyticsTest : public SdkTest {
 protected:
  // Kernel, analytics and remote config; analytics has passed its dependency check.
  sdk::FireBaseController* StartAnalytics() {
    auto* fb = MakeKernelWithAnalytics();
    // 1.2 s is just past the dependency result at about 1.05 s and well before the first flush
    // attempt, about 5 s later.
    world->StepSeconds(1.2, 0.05f);
    EXPECT_TRUE(sdk::FireBaseController::DependencyStatusAvailable);
    return fb;
  }
};

// The same kinds of value go through two parameter types that differ in their booleans: the plain
// form sends "True" and "False", the event model "true" and "false". Numbers stay JSON numbers in
// both.
TEST_F(AnalyticsTest, ParameterRenderingAsSent) {
  auto* fb = StartAnalytics();
  // The plain form (kernel, ad manager, wrapper) and the event model's form.
  fb->LogEvent("plain_form", {sdk::LogParameter("b_true", true), sdk::LogParameter("b_false", false),
                              sdk::LogParameter("i", 5), sdk::LogParameter("f", 0.1f),
                              sdk::LogParameter(sdk::ParameterEnum::placement, "home"),
                              sdk::LogParameter("null_text", static_cast<const char*>(nullptr))});
  auto list = std::make_shared<sdk::Pelvo::ParamList>(sdk::Pelvo::ParamList{
      sdk::Pelvo::LogParameter("b_true", true), sdk::Pelvo::LogParameter("b_false", false),
      sdk::Pelvo::LogParameter("i", 5), sdk::Pelvo::LogParameter("f", 1.5f)});
  auto model = std::make_shared<sdk::Pelvo::CustomPelvoLog>("model_form", list);
  model->SetExtraParameter({sdk::Pelvo::LogParameter("extra", std::string("x"))});
  // Set before Post because the connection kind is added when the event is sent; a local area
  // network is reported as "wifi".
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  model->Post();

  auto plain = SentEvents("plain_form");
  ASSERT_EQ(plain.size(), 1u);
  const auto& p = plain[0]["params"];
  EXPECT_EQ(p["b_true"], "True");
  EXPECT_EQ(p["b_false"], "False");
  // Checks the JSON type as well, since 5.0 would also compare equal to 5.
  EXPECT_TRUE(p["i"].is_number_integer());
  EXPECT_EQ(p["i"], 5);
  // Floats are widened to 64 bits, not rounded to their decimal text.
  EXPECT_EQ(p["f"].get<double>(), static_cast<double>(0.1f));
  EXPECT_EQ(p["placement"], "home");
  // A null text is sent as an empty string; the parameter is not left out.
  EXPECT_EQ(p["null_text"], "");

  auto sent = SentEvents("model_form");
  ASSERT_EQ(sent.size(), 1u);
  const auto& m = sent[0]["params"];
  EXPECT_EQ(m["b_true"], "true");
  EXPECT_EQ(m["b_false"], "false");
  EXPECT_EQ(m["i"], 5);
  EXPECT_EQ(m["f"].get<double>(), 1.5);
  // The connection kind follows the event's own parameters and precedes the extras.
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b_true", "b_false", "i", "f", "network_connect_type", "extra"}));
  EXPECT_EQ(m["network_connect_type"], "wifi");
}

TEST_F(AnalyticsTest, TextRenderings) {
  using P = sdk::Pelvo::LogParameter;
  // One parameter has four texts: the bare value, key:type:value, key:value and type:value. A
  // boolean is lower case in the bare value but "True" in the other three.
  struct { P p; const char* value; const char* display; const char* minify; const char* logText; } rows[] = {
      {P("b", true), "true", "b:Boolean:True", "b:True", "BooleanType:True"},
      {P("s", std::string("v")), "v", "s:String:v", "s:v", "StringType:v"},
      {P("i", -3), "-3", "i:Int:-3", "i:-3", "IntType:-3"},
      {P("f", 1.5f), "1.5", "f:Float:1.5", "f:1.5", "FloatType:1.5"},
  };
  for (auto& r : rows) {
    EXPECT_EQ(r.p.GetValueAsString().value_or("<null>"), r.value);
    EXPECT_EQ(r.p.GetDisplay(), r.display);
    EXPECT_EQ(r.p.GetDisplayMinify(), r.minify);
    EXPECT_EQ(r.p.GetLog(), r.logText);
  }
}

TEST_F(AnalyticsTest, CommonParametersOfTheLevelBases) {
  // Opens the base class to the test: GetParameters returns nothing but the common parameters, and
  // UserLevel forwards to SetUserPropertyLevel.
  struct Probe : sdk::Pelvo::PelvoLogLevelStartEndBase {
    std::string EventName() const override { return "probe"; }
    std::optional<sdk::Pelvo::ParamList> GetParameters() override { return BaseLogs(); }
    std::string UserLevel() { return SetUserPropertyLevel(); }
  };
  auto render = [](Probe& e) {
    std::vector<std::string> out;
    // GetDisplay includes the type, so the expectations also fix that level is sent as text while
    // phase and continue_times are integers.
    for (auto& p : e.BaseLogs()) out.push_back(p.GetDisplay());
    return out;
  };
  Probe a;
  // Level 0 is a real level and is sent, whereas -1 in the next case means no level and is left
  // out.
  a.level = 0;
  EXPECT_EQ(render(a), (std::vector<std::string>{"level:String:0", "mode:String:classic"}));
  Probe b;
  b.level = -1;
  b.mode = "";
  b.phase = 2;
  // Zero continues and an empty mode are left out, so phase is the one parameter remaining for
  // this event.
  b.continue_times = 0;
  EXPECT_EQ(render(b), (std::vector<std::string>{"phase:Int:2"}));
  Probe c;
  c.level = 12;
  c.phase = 3;
  c.continue_with = "ad";
  c.continue_times = 2;
  c.map_id = "m1";
  EXPECT_EQ(render(c), (std::vector<std::string>{"level:String:12", "phase:Int:3", "mode:String:classic",
                                                 "continue_with:String:ad", "continue_times:Int:2", "map_id:String:m1"}));
  // The user property joins level and phase with a dot, 12 and 3 giving "12.3". For the first
  // phase it is the level alone, as the next case shows.
  EXPECT_EQ(c.UserLevel(), "12.3");
  Probe d;
  d.level = 12;
  // Phase 0 is raised to 1 by the UserLevel call, which writes the field itself. The check of
  // d.phase therefore has to come after that call.
  d.phase = 0;
  EXPECT_EQ(d.UserLevel(), "12");
  EXPECT_EQ(d.phase, 1);
}

TEST_F(AnalyticsTest, QueuedBeforeReadyThenFlushedWithValuesOfFlushTime) {
  int source = 1, calls = 0;
  auto e = std::make_shared<ProbeLog>("queued", &source, &calls);
  e->Post(/*logAf=*/true);
  EXPECT_EQ(calls, 0);  // parameters are computed when sent
  EXPECT_EQ(PelvoTrackingHelper::NotReadyQueues().size(), 1u);
  EXPECT_TRUE(e->PostAf);  // the attribution copy asked for is kept
  // Gives up the test's own reference, so the event survives only if the queue shares ownership of
  // it.
  e.reset();
  // Changed after posting: a value of 2 in the sent event proves that the parameters were computed
  // at the flush.
  source = 2;

  MakeKernelWithAnalytics();
  // Dependency result at ~1.05 s; first flush attempt 5 s later.
  world->StepSeconds(5.5, 0.05f);
  EXPECT_TRUE(SentEvents("queued").empty());
  EXPECT_EQ(PelvoTrackingHelper::NotReadyQueues().size(), 1u);
  world->StepSeconds(1.0, 0.05f);
  auto sent = SentEvents("queued");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["value"], 2);
  // A single computation covers the whole way through the queue, including the attribution copy.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(PelvoTrackingHelper::NotReadyQueues().empty());
  EXPECT_EQ(log.Count(engine::LogType::Log, "no attribution service: queued not sent"), 1);
  // Events posted after readiness go out at once.
  std::make_shared<ProbeLog>("direct", &source, &calls)->Post();
  EXPECT_EQ(SentEvents("direct").size(), 1u);
}

// The flush routine tries 5, 10, 15, 20 and 25 s after the dependency result, then gives up.
struct FlushCase {
  const char* name;
  double readyAt;  // seconds after the dependency result when the event model turns ready
  bool wantSent;
};
void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class FlushTriesTest : public AnalyticsTest, public ::testing::WithParamInterface<FlushCase> {};

// Readiness at 3 s is picked up by the try at 5 s, and at 22 s by the last try at 25 s. At 26 s
// there is no try left, so the event is never sent.
TEST_P(FlushTriesTest, AtMostFiveTries) {
  auto cfg = *platform::Services::Get();
  cfg.analytics.dependencyStatus = "UnavailableOther";  // the service never readies by itself
  platform::Services::Set(cfg);
  int source = 3, calls = 0;
  // Posted before the kernel exists and while the model is not ready, so it starts in the queue.
  std::make_shared<ProbeLog>("late", &source, &calls)->Post();
  MakeKernelWithAnalytics();
  world->StepSeconds(1.1, 0.05f);  // dependency result at ~1.05 s
  ASSERT_EQ(log.Count(engine::LogType::Error, "Could not resolve all Fire base dependencies"), 1);
  world->StepSeconds(GetParam().readyAt, 0.05f);
  // Set by hand because the failed dependency check leaves the flag false; from here on, only the
  // timing of the tries decides the outcome.
  sdk::Pelvo::PelvoAnalyticTracker::FirebaseReady = true;
  // Long enough to run past the 25 s try even in the case that turned ready after 3 s.
  world->StepSeconds(40, 0.1f);
  EXPECT_EQ(SentEvents("late").size(), GetParam().wantSent ? 1u : 0u);
  // Giving up does not discard the event: it stays in the queue.
  EXPECT_EQ(PelvoTrackingHelper::NotReadyQueues().size(), GetParam().wantSent ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushTriesTest,
                         ::testing::Values(FlushCase{"ReadyBeforeFirstTry", 3, true},
                                           FlushCase{"ReadyBeforeFifthTry", 22, true},
                                           FlushCase{"ReadyAfterFifthTry", 26, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An event leaves the queue once it is sent, and an exception ends the attempt. "first" is
// therefore gone, while "second" and "third" wait in order for the next attempt.
TEST_F(AnalyticsTest, FlushFailingMidwayResendsNothingAndRetries) {
  int source = 1, calls = 0;
  std::make_shared<ProbeLog>("first", &source, &calls)->Post();
  std::make_shared<ProbeLog>("second", &source, &calls, /*throwOnce=*/true)->Post();
  std::make_shared<ProbeLog>("third", &source, &calls)->Post();
  MakeKernelWithAnalytics();
  // Covers the first attempt at about 6.05 s; the 5 s added below reach the second, at about 11.05
  // s.
  world->StepSeconds(6.5, 0.05f);  // first attempt
  EXPECT_EQ(log.Count(engine::LogType::Error, "analytics queue flush failed: probe failed"), 1);
  EXPECT_EQ(SentEvents("first").size(), 1u);
  EXPECT_TRUE(SentEvents("second").empty());
  EXPECT_EQ(PelvoTrackingHelper::NotReadyQueues().size(), 2u);
  world->StepSeconds(5, 0.05f);  // second attempt
  // Still one: the retry starts at the event that failed and does not repeat those before it.
  EXPECT_EQ(SentEvents("first").size(), 1u);
  EXPECT_EQ(SentEvents("second").size(), 1u);
  EXPECT_EQ(SentEvents("third").size(), 1u);
  EXPECT_TRUE(PelvoTrackingHelper::NotReadyQueues().empty());
}

TEST_F(AnalyticsTest, QueueIsBoundedDroppingTheOldest) {
  int source = 0, calls = 0;
  // The <= posts one event more than the queue holds, e0 up to e followed by MaxQueued, so exactly
  // one has to be dropped.
  for (size_t i = 0; i <= PelvoTrackingHelper::MaxQueued; ++i)
    std::make_shared<ProbeLog>("e" + std::to_string(i), &source, &calls)->Post();
  auto& q = PelvoTrackingHelper::NotReadyQueues();
  EXPECT_EQ(q.size(), PelvoTrackingHelper::MaxQueued);
  EXPECT_EQ(q.front()->EventName(), "e1");
  EXPECT_EQ(log.Count(engine::LogType::Error, "dropped the oldest event e0"), 1);
}

TEST_F(AnalyticsTest, DirectLoggingBeforeTheDependencyCheckSendsNothing) {
  auto* go = world->CreateGameObject("A");
  auto* fb = go->AddComponent<sdk::FireBaseController>();
  fb->LogEvent("x");
  fb->SetUserProperty("p", "v");
  // The two messages differ by the blank before the clock: LogEvent writes "event 0",
  // SetUserProperty "event0". The clock reads 0 because no time has been stepped.
  EXPECT_EQ(log.Count(engine::LogType::Error, "Firebase Not ready to log event 0"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Firebase Not ready to log event0"), 1);
  EXPECT_TRUE(SentEvents("x").empty());
}

}  // namespace

#include "sdk/analytics/PelvoLogCreator.h"

namespace {

// With no level or mode given, the created event carries level 0 and mode "classic". The location
// stays unset, which is not the same as an empty text.
TEST_F(AnalyticsTest, DefaultAdEventsFromTheRetriever) {
  StartAnalytics();
  auto inter = sdk::PelvoLogCreator::CreateDefaultLogInterstitial("on_focus");
  EXPECT_EQ(inter->placement, "on_focus");
  EXPECT_EQ(inter->level, 0);
  EXPECT_EQ(inter->mode, "classic");
  EXPECT_FALSE(inter->location.has_value());
  // The overload taking an enum value uses its name as the placement text.
  EXPECT_EQ(sdk::PelvoLogCreator::CreateDefaultLogInterstitial(sdk::ParameterValue::ad_break)->placement, "ad_break");
  auto rw = sdk::PelvoLogCreator::CreateDefaultLogRewarded("shop", "coin", "c1",
                                                           std::vector<sdk::LogParameter>{sdk::LogParameter("hot", true)});
  rw->Post();
  auto sent = SentEvents("video_rewarded");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["item_id"], "c1");
  // The extra copied into the event model's form renders its boolean in lower case.
  EXPECT_EQ(sent[0]["params"]["hot"], "true");
}

}  // namespace
