#include <gtest/gtest.h>

#include "engine/core/Serialize.h"
#include "sdk/core/Kernel.h"
#include "SdkFixture.h"

namespace {

class SlowService : public sdk::BaseService {
  ENGINE_OBJECT(SlowService, sdk::BaseService)
};
ENGINE_REGISTER_IN_PROGRAM(SlowService)

class ThrowingService : public sdk::BaseService {
  ENGINE_OBJECT(ThrowingService, sdk::BaseService)
 public:
  void Register() override { throw std::runtime_error("boom"); }
};
ENGINE_REGISTER_IN_PROGRAM(ThrowingService)

struct ReadinessCase {
  const char* name;
  bool slowForced;      // the extra service initialises itself at once
  float timeScale;
  double runSeconds;
  bool expectLoaded;
  bool expectTimeOut;
  int expectNotReadyLines;
};

class KernelReadinessTest : public SdkTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(KernelReadinessTest, Timeline) {
  const auto& c = GetParam();
  auto* go = world->CreateGameObject("Kernel");
  go->SetActive(false);
  go->AddComponent<SlowService>()->forceInitialized = c.slowForced;
  go->AddComponent<ThrowingService>();
  go->AddComponent<sdk::Kernel>();
  int fired = 0;
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++fired; });
  go->SetActive(true);
  engine::Time::timeScale = c.timeScale;
  world->StepSeconds(c.runSeconds, 0.1f);
  EXPECT_EQ(fired, c.expectLoaded ? 1 : 0);
  EXPECT_EQ(sdk::Kernel::IsReady(), c.expectLoaded);
  EXPECT_EQ(go->GetComponent<sdk::Kernel>()->timedOut(), c.expectTimeOut);
  EXPECT_EQ(log.Count(engine::LogType::Log, "is not ready"), c.expectNotReadyLines);
  // A throwing Register is logged and does not stop start-up.
  if (c.timeScale > 0) EXPECT_EQ(log.Count(engine::LogType::Error, "ThrowingService.Register failed"), 1);
  if (!c.expectLoaded) return;
  // A late subscriber never runs.
  int late = 0;
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++late; });
  world->StepSeconds(1, 0.1f);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(fired, c.expectLoaded ? 1 : 0);
}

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
  EXPECT_NE(sdk::Kernel::Resolve<sdk::FireBaseController>(), nullptr);
  // Asking for a base type finds nothing when services are keyed by their own types.
  EXPECT_EQ(sdk::Kernel::ResolveDirty<sdk::BaseService>(), nullptr);
}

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
  struct { long long mb; int ram; sdk::DeviceSegment s; } seg[] = {
      {2999, 2, sdk::DeviceSegment::low_end}, {3000, 3, sdk::DeviceSegment::mid_range_low},
      {5000, 5, sdk::DeviceSegment::mid_range_high}, {7000, 7, sdk::DeviceSegment::high_end}};
  for (auto& c : seg) {
    auto [r, s] = sdk::Kernel::SegmentFor(c.mb);
    EXPECT_EQ(r, c.ram) << c.mb;
    EXPECT_EQ(s, c.s) << c.mb;
  }
  EXPECT_EQ(sdk::Kernel::FpsValue(0.02f), 48);
  EXPECT_EQ(sdk::Kernel::FpsValue(0.025f), 39);
  EXPECT_EQ(sdk::Kernel::FpsValue(0.04f), 24);
  EXPECT_EQ(sdk::Kernel::FpsValue(0.f), std::nullopt);
  EXPECT_EQ(sdk::Kernel::FpsValue(1e-12f), std::nullopt);
}

}  // namespace
