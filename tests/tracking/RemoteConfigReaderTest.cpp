/*
 * Checks the typed getters that the game uses to read remote config. The fixture puts values into
 * the platform's remote config, starts the SDK kernel and steps the world until the fetch is done;
 * the tests then compare what each getter returns with the default passed in. One test skips the
 * fetch to read a value cached in PlayerPrefs.
 */
#include <gtest/gtest.h>

#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/SdkFixture.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace {

using tracking::KravelFirebase_RemoteConfig;

class ReaderTest : public SdkTest {
 protected:
  // Has to be called before any kernel exists in the test, since the values must be in place when
  // the fetch starts. The ASSERT at the end leaves only this helper; the calling test carries on
  // after a failure.
  void FetchWith(std::map<std::string, std::string> values) {
    auto c = *platform::Services::Get();
    c.remoteConfig.values = std::move(values);
    platform::Services::Set(c);
    MakeKernelWithAnalytics();
    world->StepSeconds(2, 0.05f);
    ASSERT_EQ(sdk::SharedRemoteConfigController::FetchStatus, sdk::ConfigFetchStatus::Fetched);
  }
};

// A remote 0, 0.0 or empty text keeps the caller's default.
TEST_F(ReaderTest, ZeroOrEmptyKeepsTheCallersDefault) {
  FetchWith({{"remote_int", "42"}, {"zero_int", "0"}, {"neg_int", "-1"}, {"big_int", "9000000000"},
             {"low_battery", "0.0"}, {"wait_capture_screen_time", "2.5"}, {"level_orders", ""},
             {"play_time", "{\"a\":1}"}, {"not_number", "abc"}});
  // Only 0, a missing key or unreadable text gives way to the default, so -1 is kept. 9000000000
  // comes back whole as 64 bits, and the clamp below cuts it to 2147483647.
  struct { const char* key; int def; int64_t want; } ints[] = {
      {"remote_int", 7, 42}, {"zero_int", 2, 2}, {"neg_int", 1, -1}, {"absent", 96, 96},
      {"big_int", 1, 9000000000}, {"not_number", 5, 5}};
  for (auto& c : ints) EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigInt(c.key, c.def), c.want) << c.key;
  EXPECT_EQ(sdk::ClampToInt(KravelFirebase_RemoteConfig::GetConfigInt("big_int", 1)), 2147483647);

  // 0.1f widened to double is not equal to 0.1, and the comparison is exact, so both columns use
  // the same cast.
  struct { const char* key; double def; double want; } doubles[] = {
      {"low_battery", static_cast<double>(0.1f), static_cast<double>(0.1f)},
      {"wait_capture_screen_time", 1.0, 2.5}, {"absent", 1.0, 1.0}};
  for (auto& c : doubles) EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigDouble(c.key, c.def), c.want) << c.key;

  struct { const char* key; const char* def; const char* want; } texts[] = {
      {"level_orders", "", ""}, {"play_time", "", "{\"a\":1}"}, {"absent", "{}", "{}"}};
  for (auto& c : texts) EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigString(c.key, c.def), c.want) << c.key;

  // app_loading reached the analytics log.
  bool appLoading = false;
  for (auto& e : Events()) appLoading = appLoading || e["name"] == "app_loading";
  EXPECT_TRUE(appLoading);
}

// The stored 120 wins over the default 96, while a key with no stored value gives its default, 5.
TEST_F(ReaderTest, CachedValueIsReadBeforeAnyFetch) {
  engine::PlayerPrefs::SetInt("remote_value_max_level", 120);
  MakeKernelWithAnalytics();  // no fetch has completed yet
  EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigInt("max_level", 96), 120);
  EXPECT_EQ(KravelFirebase_RemoteConfig::GetConfigInt("started_hint_level", 5), 5);
}

TEST_F(ReaderTest, EnabledLanguages) {
  // The list is split at commas and nothing is trimmed or dropped: "fr,,de " gives "fr", an empty
  // entry and "de " with its space. Missing or empty text gives just "en".
  struct { const char* remote; std::vector<std::string> want; } rows[] = {
      {nullptr, {"en"}}, {"", {"en"}}, {"en,fr", {"en", "fr"}}, {"fr,,de ", {"fr", "", "de "}}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.remote ? r.remote : "<absent>");
    // Each row needs its own fetch, so the old world and the SDK statics go before a new world is
    // made.
    world.reset();
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    std::map<std::string, std::string> values;
    if (r.remote) values["languages_enable"] = r.remote;
    world = std::make_unique<engine::World>();
    FetchWith(values);
    EXPECT_EQ(KravelFirebase_RemoteConfig::GetEnableLanguages(), r.want);
  }
}

}  // namespace
