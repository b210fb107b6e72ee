#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace {

using tracking::KravelFirebase_RemoteConfig;

TEST_F(SdkTest, FetchThroughKernelThenReaderKeepsDefaultsForZero) {
  MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  ASSERT_EQ(sdk::SharedRemoteConfigController::FetchStatus, sdk::ConfigFetchStatus::Fetched);
  EXPECT_TRUE(sdk::FireBaseController::FireBaseRemoteReady);
  struct { const char* key; int def; int64_t want; } ints[] = {
      {"remote_int", 7, 42}, {"zero_int", 2, 2}, {"neg_int", 1, -1}, {"absent", 96, 96}, {"big_int", 1, 9000000000}};
  for (auto& c : ints) EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigInt(c.key, c.def), c.want) << c.key;
  EXPECT_EQ(sdk::ClampToInt(KravelFirebase_RemoteConfig::GetConfigInt("big_int", 1)), 2147483647);
  EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigString("absent", "{}"), "{}");
  EXPECT_EQ(KravelFirebase_RemoteConfig::GetEnableLanguages(), std::vector<std::string>{"en"});
  // app_loading reached the analytics log.
  bool appLoading = false;
  for (auto& e : Events()) appLoading = appLoading || e["name"] == "app_loading";
  EXPECT_TRUE(appLoading);
}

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
