/*
 * Checks how the kernel brings up its services and what its static entry points do afterwards. The
 * start-up tests build an inactive object, add the services and then the kernel, subscribe to the
 * loaded event and only then activate the object, because waking starts the sequence. The world is
 * stepped by hand, so readiness and time-out fall at known moments. Other tests call the kernel's
 * static functions and read the effect from events, the log, saved preferences and the list of
 * opened URLs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SdkFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Serialize.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/core/Kernel.h"

namespace {

// Adds nothing to the base service, so forceInitialized alone decides whether it gets ready. Set
// to false, it holds start-up back until the time-out.
class SlowService : public sdk::BaseService {
  ENGINE_OBJECT(SlowService, sdk::BaseService)
};
ENGINE_REGISTER_IN_PROGRAM(SlowService)

class ThrowingService : public sdk::BaseService {
  ENGINE_OBJECT(ThrowingService, sdk::BaseService)
 public:
  // A failure in one service must not take the others down, so the kernel has to catch this and
  // log it under the service's type name.
  void Register() override { throw std::runtime_error("boom"); }
};
ENGINE_REGISTER_IN_PROGRAM(ThrowingService)

struct ReadinessCase {
  const char* name;
  bool slowForced;      // the extra service initialises itself at once
  float timeScale;
  double runSeconds;
  // Loaded and timed out can both be true: after the time-out the kernel goes on without the
  // laggard.
  bool expectLoaded;
  bool expectTimeOut;
  int expectNotReadyLines;
};

class KernelReadinessTest : public SdkTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(KernelReadinessTest, Timeline) {
  const auto& c = GetParam();
  auto* go = world->CreateGameObject("Kernel");
  // While the object is inactive nothing wakes, so the services can be set up and the listener
  // added before the kernel looks at them.
  go->SetActive(false);
  go->AddComponent<SlowService>()->forceInitialized = c.slowForced;
  go->AddComponent<ThrowingService>();
  go->AddComponent<sdk::Kernel>();
  int fired = 0;
  // Subscribed before activation, since a listener added after loading is never called.
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++fired; });
  go->SetActive(true);
  engine::Time::timeScale = c.timeScale;
  world->StepSeconds(c.runSeconds, 0.1f);
  EXPECT_EQ(fired, c.expectLoaded ? 1 : 0);
  EXPECT_EQ(sdk::Kernel::IsReady(), c.expectLoaded);
  EXPECT_EQ(go->GetComponent<sdk::Kernel>()->timedOut(), c.expectTimeOut);
  EXPECT_EQ(log.Count(engine::LogType::Log, "is not ready"), c.expectNotReadyLines);
  // Each line names the laggard by its qualified type name, then its short name.
  EXPECT_EQ(
      log.Count(engine::LogType::Log, "Service:Pelvo (anonymous namespace)::SlowService is not ready SlowService"),
      c.expectNotReadyLines);
  // A throwing Register is logged and does not stop start-up.
  if (c.timeScale > 0) {
    // Checked only when game time runs; the halted row makes no claim about whether Register has
    // been reached.
    EXPECT_EQ(log.Count(engine::LogType::Error, "ThrowingService.Register failed"), 1);
  }
  if (!c.expectLoaded) return;
  // A late subscriber never runs.
  int late = 0;
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++late; });
  world->StepSeconds(1, 0.1f);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(fired, c.expectLoaded ? 1 : 0);
}

// The middle rows stand on both sides of the time-out: after 29 s nothing has fired, after 31 s
// the event has come with timedOut set, and two more "not ready" lines were written in between.
// With a time scale of 0 even 40 s of steps bring neither lines nor a time-out, so the count
// follows game time.
INSTANTIATE_TEST_SUITE_P(
    Cases, KernelReadinessTest,
    ::testing::Values(ReadinessCase{"AllReady", true, 1, 1.5, true, false, 0},
                      ReadinessCase{"NeverReadyBeforeTimeOut", false, 1, 29.0, false, false, 3},
                      ReadinessCase{"NeverReadyTimesOut", false, 1, 31.0, true, true, 5},
                      ReadinessCase{"TimeScaleZeroHaltsCount", false, 0, 40.0, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkTest, KernelCountsOpeningsAndResolvesByType) {
  MakeKernelWithAnalytics();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PELVO_APP_OPEN_COUNT"), 1);
  // Already on disk: a run killed now has still counted its opening.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PELVO_APP_OPEN_COUNT"), 1);
  EXPECT_NE(sdk::Kernel::Resolve<sdk::FireBaseController>(), nullptr);
  // Asking for a base type finds nothing when services are keyed by their own types.
  EXPECT_EQ(sdk::Kernel::ResolveDirty<sdk::BaseService>(), nullptr);
}

// Services are keyed by their type, so a second one of the same type has no place. It costs one
// error line, and the loaded event still fires exactly once.
TEST_F(SdkTest, DuplicateServiceTypeIsSkippedAndStartUpGoesOn) {
  auto* go = world->CreateGameObject("Kernel");
  go->SetActive(false);
  go->AddComponent<SlowService>();
  go->AddComponent<SlowService>();
  go->AddComponent<sdk::Kernel>();
  int fired = 0;
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++fired; });
  go->SetActive(true);
  world->StepFrames(3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "registered twice"), 1);
  EXPECT_EQ(fired, 1);
}

TEST(KernelTables, SegmentsAndFrameRateSamples) {
  // The lower bound of a segment belongs to it: 2999 MB gives 2 and low_end, 3000 MB gives 3 and
  // mid_range_low. The number of gigabytes is cut off, not rounded.
  struct { long long mb; int ram; sdk::DeviceSegment s; } seg[] = {
      {2999, 2, sdk::DeviceSegment::low_end}, {3000, 3, sdk::DeviceSegment::mid_range_low},
      {5000, 5, sdk::DeviceSegment::mid_range_high}, {7000, 7, sdk::DeviceSegment::high_end}};
  for (auto& c : seg) {
    auto [r, s] = sdk::Kernel::SegmentFor(c.mb);
    EXPECT_EQ(r, c.ram) << c.mb;
    EXPECT_EQ(s, c.s) << c.mb;
  }
  // The argument is a frame time in seconds. The result is a little under the plain reciprocal:
  // 0.02 s would be 50 frames per second and gives 48.
  EXPECT_EQ(sdk::Kernel::FpsValue(0.02f), 48);
  EXPECT_EQ(sdk::Kernel::FpsValue(0.025f), 39);
  EXPECT_EQ(sdk::Kernel::FpsValue(0.04f), 24);
  // Zero has no reciprocal, and that of 1e-12 is far too large for an int, so both give no sample.
  EXPECT_EQ(sdk::Kernel::FpsValue(0.f), std::nullopt);
  EXPECT_EQ(sdk::Kernel::FpsValue(1e-12f), std::nullopt);
}

TEST_F(SdkTest, AFinishedTutorialWithoutIndexAsksForTheBanner) {
  // An index of -1 stands for a tutorial without a number. Only finishing such a one asks for the
  // banner; if nobody listens, a log line takes the place of the request.
  struct Case {
    const char* label;
    bool listener;
    std::function<void()> call;
    int wantRequests;
    int wantNoManagerLines;
  } cases[] = {
      {"finish without index", true, [] { sdk::Kernel::LogFinishTutorial(-1); }, 1, 0},
      {"finish of a numbered tutorial", true, [] { sdk::Kernel::LogFinishTutorial(2); }, 0, 0},
      {"start without index", true, [] { sdk::Kernel::LogStartTutorial(-1); }, 0, 0},
      {"finish with no ad manager listening", false, [] { sdk::Kernel::LogFinishTutorial(-1); }, 0, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The event is static and would keep the listener of the row before, which refers to that
    // row's counter.
    sdk::Kernel::BannerStartRequested.Clear();
    log.Clear();
    int requests = 0;
    if (c.listener) sdk::Kernel::BannerStartRequested.Add([&] { ++requests; });
    c.call();
    EXPECT_EQ(requests, c.wantRequests);
    EXPECT_EQ(log.Count(engine::LogType::Log, "Ads:Pelvo no ad manager: the banner is not started"),
              c.wantNoManagerLines);
  }
  // The log was cleared at the start of each row, so this counts the line of the last call alone.
  EXPECT_EQ(log.Count(engine::LogType::Log, "LogFinishTutorial"), 1);
}

TEST_F(SdkTest, ShowSdkInfoOpensTheInspectorUnlessAHookTakesIt) {
  sdk::Kernel::ShowSdkInfo();
  world->Step();
  EXPECT_EQ(log.Count(engine::LogType::Log, "PelvoSdkInspector: ShowLogValidate Firebase Google Service"), 1);
  auto* overlay = engine::GameObject::Find("Canvas");
  ASSERT_NE(overlay, nullptr);
  // Removed at once, so that a canvas found after the second call could only come from that call.
  engine::Object::DestroyImmediate(overlay);
  int opened = 0;
  sdk::Kernel::ShowSdkInfoRequested.Add([&] { ++opened; });
  sdk::Kernel::ShowSdkInfo();
  world->Step();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(engine::GameObject::Find("Canvas"), nullptr);
  // Still the one line from the first call: with a hook in place the inspector did not run at all.
  EXPECT_EQ(log.Count(engine::LogType::Log, "PelvoSdkInspector: ShowLogValidate Firebase Google Service"), 1);
}

TEST_F(SdkTest, HelpPageCarriesTheIdsInOrderEncoded) {
  auto* fb = MakeKernelWithAnalytics();
  auto* kernel = sdk::Kernel::kernel();
  ASSERT_TRUE(kernel);
  // Space, & and = would break the query apart if they went in raw. They must arrive as %20, %26
  // and %3D, and the slash in the next id as %2F.
  fb->AnalyticsInstanceId = "a b&c=d";
  fb->FirebaseInstanceId = "fid/1";
  engine::Application::version = "2.3.0+beta";
  kernel->helpHost = "help.example.org:8443";
  sdk::Kernel::OpenHelpAndSupport();
  // Put back before the first assertion, so that a failure here does not leave the changed version
  // to later tests.
  engine::Application::version = "1.0.0";
  ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedURLs()[0],
            "https://help.example.org:8443/home?bundle_id=" + engine::Application::identifier +
                "&platform=android&user_id=" + sdk::AppFlyerController::CustomerUserId() +
                "&fb_analytics_instance_id=a%20b%26c%3Dd&fb_instance_id=fid%2F1&af_user_id=" +
                sdk::AppFlyerController::GetUserId() + "&app_version=2.3.0%2Bbeta");

  // A host that is not a bare host name opens nothing and names the field.
  for (const char* bad : {"", "https://help.example.org", "help.example.org/home", "help.example.org?x=1",
                          "help.example.org:", "evil.org#"}) {
    SCOPED_TRACE(bad);
    log.Clear();
    // The host is joined into the address as it stands, so anything besides a name and an optional
    // port must be refused: nothing at all, a scheme, a path, a query, a colon without a port or a
    // fragment mark. The count of opened URLs stays at the one from above.
    kernel->helpHost = bad;
    sdk::Kernel::OpenHelpAndSupport();
    EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "field helpHost"), 1);
  }
}

}  // namespace
