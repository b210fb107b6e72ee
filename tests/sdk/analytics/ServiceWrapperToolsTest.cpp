// The analytics service's revenue-parameter filter, its task reporter and its
// revenue operation that sends nothing.
#include <functional>
#include <stdexcept>

#include "engine/core/Serialize.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoMilestones.h"

namespace {

// A game's filter: drops the precision parameter and names the step.
class DropPrecision : public sdk::CustomGetTrackingScript {
  ENGINE_OBJECT(DropPrecision, sdk::CustomGetTrackingScript)
 public:
  // Builds a new list: the kept parameters stay in their order, and step and format are added at
  // the end. The test relies on these positions when it reads the result by index.
  std::vector<sdk::LogParameter> GetAdmobLog(int step, std::vector<sdk::LogParameter> input,
                                             sdk::AdTypeLog adType) override {
    std::vector<sdk::LogParameter> out;
    for (auto& p : input)
      if (p.stringKey() != "precision") out.push_back(p);
    out.emplace_back("step", step);
    out.emplace_back("format", std::string(engine::EnumName(adType)));
    return out;
  }
};
ENGINE_REGISTER(DropPrecision)

std::vector<std::string> Keys(const std::vector<sdk::LogParameter>& ps) {
  // Returns just the names, in list order, so a comparison checks which parameters are present and
  // where, but not their values.
  std::vector<std::string> out;
  for (auto& p : ps) out.push_back(p.stringKey());
  return out;
}

}  // namespace

// With no filter set, the input list comes back unchanged. Once customTrackingScript is set, the
// caller receives the filter's list, and the step and ad type passed to GetAdmobParameter reach
// the filter.
TEST_F(AnalyticsTest, AdmobParametersPassThroughTheOptionalFilter) {
  auto* go = world->CreateGameObject("Analytics");
  auto* fb = go->AddComponent<sdk::FireBaseController>();
  std::vector<sdk::LogParameter> input{sdk::LogParameter("value", 0.5f), sdk::LogParameter("precision", "exact")};
  EXPECT_EQ(Keys(fb->GetAdmobParameter(2, input, sdk::AdTypeLog::banner)),
            (std::vector<std::string>{"value", "precision"}));
  fb->customTrackingScript = go->AddComponent<DropPrecision>();
  auto filtered = fb->GetAdmobParameter(2, input, sdk::AdTypeLog::banner);
  EXPECT_EQ(Keys(filtered), (std::vector<std::string>{"value", "step", "format"}));
  // Index 1 is the step because precision, which held that place in the input, has been removed.
  EXPECT_EQ(filtered[1].intValue(), 2);
  EXPECT_EQ(filtered[2].stringValue(), "banner");
}

TEST_F(AnalyticsTest, TaskReporterWritesHowATaskEnded) {
  struct Case {
    const char* label;
    // A status plus the exceptions of a failed task. The faulted case carries two of different
    // types to show that each gets a line of its own.
    sdk::FirebaseTaskResult task;
    // The value LogTaskCompletion returns: true for a completed task, false for a canceled or
    // faulted one.
    bool want;
    // The complete log expected for the case, in order. A FirebaseException is written with its
    // code, "Error code=3: quota exceeded", while another exception gives just its message.
    std::vector<std::string> lines;
  } cases[] = {
      {"canceled", {platform::TaskStatus::Canceled, {}}, false, {"fetch canceled."}},
      {"faulted",
       {platform::TaskStatus::Faulted,
        {std::make_exception_ptr(sdk::FirebaseException(3, "quota exceeded")),
         std::make_exception_ptr(std::runtime_error("socket closed"))}},
       false,
       {"fetch encounted an error.", "Error code=3: quota exceeded", "socket closed"}},
      {"completed", {platform::TaskStatus::Completed, {}}, true, {"fetch completed"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one log, so it is emptied first; otherwise the exact comparison below would
    // also see the lines of earlier cases.
    log.Clear();
    EXPECT_EQ(sdk::FireBaseController::LogTaskCompletion(c.task, "fetch"), c.want);
    std::vector<std::string> lines;
    // Takes lines of every log type, so an unexpected extra line fails the case too.
    for (auto& l : log.lines()) lines.push_back(l.message);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(AnalyticsTest, TheServiceRevenueOperationSendsNothingAndSaysSo) {
  auto* fb = world->CreateGameObject("Analytics")->AddComponent<sdk::FireBaseController>();
  // Marks the service as ready, so the empty event list below cannot be put down to the not-ready
  // check.
  sdk::FireBaseController::DependencyStatusAvailable = true;
  fb->LogFirebaseRevenue(sdk::AdsPlatform::applovinmax, "AppLovin", 0.01, "exact", "interstitial");
  EXPECT_TRUE(AnalyticsEvents().empty());
  EXPECT_EQ(log.Count(engine::LogType::Log, "LogFirebaseRevenue sends nothing"), 1);
}
