// The forced-update record as remote configuration delivers it: a record
// asking for a newer version raises the popup hook, one that does not raises
// nothing, and a malformed one raises nothing and names what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Application.h"
#include "sdk/core/ForceUpdate.h"

namespace {

using sdk::ForceUpdate;

// Feeds one remote "force_update" record per case through the real fetch and checks the popup, the
// hook, the updated flag and the error log together. The installed version is fixed at 1.4.0, and
// the component exists before the fetch, so the check has to follow from the fetch itself. Version
// and ForceUpdate's static state outlive a test, so the fixture resets both.
struct RecordCase {
  const char* name;
  std::string record;  // the remote value of "force_update"
  bool wantPopup;
  const char* wantError;  // empty: no error line
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class ForceUpdateRecordTest : public SdkTest, public ::testing::WithParamInterface<RecordCase> {
 public:
  void SetUp() override {
    SdkTest::SetUp();
    ForceUpdate::ResetStatics();
    engine::Application::version = "1.4.0";
  }
  void TearDown() override {
    ForceUpdate::ResetStatics();
    engine::Application::version = savedVersion;
    SdkTest::TearDown();
  }
  // Initialised when the fixture is constructed, before SetUp overwrites the version, so it holds
  // the value to restore.
  const std::string savedVersion = engine::Application::version;
};

TEST_P(ForceUpdateRecordTest, TheFetchedRecordDecidesThePopup) {
  const auto& c = GetParam();
  auto cfg = *platform::Services::Get();
  // Replaces the whole map, leaving the record as the only remote value.
  cfg.remoteConfig.values = {{"force_update", c.record}};
  platform::Services::Set(cfg);
  std::vector<bool> shown;
  ForceUpdate::PopupShown.Add([&](ForceUpdate*, bool close) { shown.push_back(close); });
  MakeKernelWithAnalytics();
  auto* fu = world->CreateGameObject("ForceUpdate")->AddComponent<ForceUpdate>();
  world->StepSeconds(2, 0.05f);
  ASSERT_TRUE(sdk::FireBaseController::FireBaseRemoteReady);

  EXPECT_EQ(fu->popupShown(), c.wantPopup);
  EXPECT_EQ(shown.size(), c.wantPopup ? 1u : 0u);
  // Having no popup is not enough: version 1.3.9 against 1.4.0 counts as updated, while a refused
  // record leaves the flag false.
  EXPECT_EQ(fu->updated, !c.wantPopup && !*c.wantError);
  if (*c.wantError) {
    // Both texts may be parts of the same line, since Count also matches a piece of a message.
    EXPECT_EQ(log.Count(engine::LogType::Error, c.wantError), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no update is offered"), 1);
  } else {
    EXPECT_EQ(log.Count(engine::LogType::Error, "ForceUpdate"), 0);
  }
}

// Malformed rows that name a version use 2.0, which is above 1.4.0, so a missing popup there comes
// from the refusal and not from the comparison. 3000000000 is past the 32-bit limit of 2147483647.
// OlderVersionDoesNot has no canClose and is still accepted. The names become part of the test
// names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForceUpdateRecordTest,
    ::testing::Values(
        RecordCase{"NewerVersionShows", R"({"set": true, "interval": 1, "version": "1.5", "canClose": true})", true,
                   ""},
        RecordCase{"EqualVersionDoesNot", R"({"set": true, "interval": 1, "version": "1.4.0", "canClose": true})",
                   false, ""},
        RecordCase{"OlderVersionDoesNot", R"({"set": true, "interval": 0, "version": "1.3.9"})", false, ""},
        RecordCase{"NotJson", R"({"set": true, "version": "2.0")", false,
                   "remote value \"force_update\": not valid JSON"},
        RecordCase{"NotAnObject", R"(["2.0"])", false, "remote value \"force_update\" is not a JSON object"},
        RecordCase{"SetNotABool", R"({"set": 1, "version": "2.0"})", false, "member \"set\" must be true or false"},
        RecordCase{"IntervalAsText", R"({"set": true, "interval": "1", "version": "2.0"})", false,
                   "member \"interval\" must be a 32-bit integer"},
        RecordCase{"IntervalTooLarge", R"({"set": true, "interval": 3000000000, "version": "2.0"})", false,
                   "member \"interval\" must be a 32-bit integer"},
        RecordCase{"VersionAsNumber", R"({"set": true, "version": 2.0})", false, "member \"version\" must be text"},
        RecordCase{"VersionNotANumber", R"({"set": true, "version": "2.0-beta"})", false,
                   "member \"version\" \"2.0-beta\" is not a version number"},
        RecordCase{"CanCloseNotABool", R"({"set": true, "version": "2.0", "canClose": "yes"})", false,
                   "member \"canClose\" must be true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
