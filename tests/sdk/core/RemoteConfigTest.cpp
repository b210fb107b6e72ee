/*
 * Pauses the application at chosen times since startup and checks that fetchTime follows whole
 * 300-second spans: 420 gives 1 and 601 gives 2.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"

namespace {

TEST_F(SdkTest, RefetchBucketsOnGoingToBackground) {
  auto* fb = MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  auto* rc = fb->remoteConfigController.get();
  struct { double at; int wantBucket; } cases[] = {{299, 0}, {301, 1}, {420, 1}, {601, 2}};
  for (auto& c : cases) {
    engine::Time::realtimeSinceStartup = c.at;
    rc->OnApplicationPause(true);
    EXPECT_EQ(rc->fetchTime, c.wantBucket) << c.at;
  }
}

}  // namespace
