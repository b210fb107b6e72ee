// The analytics service's "not ready" error line carries the game clock as
// single-precision text.
#include "engine/core/Time.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/FireBaseController.h"

TEST_F(AnalyticsTest, NotReadyLineShowsTheClockAsFloatText) {
  auto* fb = world->CreateGameObject("A")->AddComponent<sdk::FireBaseController>();
  engine::Time::time = 0.1 + 0.2;  // 0.30000000000000004 in double precision
  fb->LogEvent("x");
  fb->SetUserProperty("p", "v");
  std::vector<std::string> errors;
  for (auto& l : log.lines())
    if (l.type == engine::LogType::Error) errors.push_back(l.message);
  EXPECT_EQ(errors, (std::vector<std::string>{"Firebase Not ready to log event 0.3", "Firebase Not ready to log event0.3"}));
}
