// Forced update: the remote record against the installed version, the close
// button, when the check runs, the buttons and the interface hook.
#include <gtest/gtest.h>

#include <optional>

#include "SdkFixture.h"
#include "engine/core/Application.h"
#include "sdk/core/ForceUpdate.h"

namespace {

using sdk::ForceUpdate;

// Exercises ForceUpdate with a popup and close button attached, through three routes: a fetch
// finished before the component starts, a fetch that finishes after, and data set by hand followed
// by a direct check. The fixture listens to the shown and hidden hooks and keeps what they report,
// so a test can compare the component, the scene objects and the hooks. Static state, version and
// identifier outlive a test and are reset around each one.
class ForceUpdateTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    ForceUpdate::ResetStatics();
    // SetUp also runs again for each table row, so the records start empty here and not only at
    // construction.
    shown.clear();
    hidden = 0;
    log.Clear();
    ForceUpdate::PopupShown.Add(
        [this](ForceUpdate *, bool close) { shown.push_back(close); });
    ForceUpdate::PopupHidden.Add([this](ForceUpdate *) { ++hidden; });
  }
  void TearDown() override {
    ForceUpdate::ResetStatics();
    engine::Application::version = savedVersion;
    engine::Application::identifier = savedIdentifier;
    SdkTest::TearDown();
  }
  // Passing nullopt leaves the remote values empty, which stands for a configuration without the
  // record.
  void SetRemote(const std::optional<std::string> &value) {
    auto cfg = *platform::Services::Get();
    cfg.remoteConfig.values.clear();
    if (value)
      cfg.remoteConfig.values["force_update"] = *value;
    platform::Services::Set(cfg);
  }
  // The component with its popup and close button, as a scene holds it.
  ForceUpdate *MakeForceUpdate() {
    auto *go = world->CreateGameObject("ForceUpdate");
    // Kept inactive while it is put together, so the popup and close button are already assigned
    // when the component first becomes active.
    go->SetActive(false);
    auto *popup = world->CreateGameObject("Popup", go->transform());
    auto *close = world->CreateGameObject("Close", popup->transform());
    auto *fu = go->AddComponent<ForceUpdate>();
    fu->popupForceUpdate = popup;
    fu->closeBtn = close;
    go->SetActive(true);
    return fu;
  }
  void Fetch() {
    world->StepSeconds(2, 0.05f);
    ASSERT_TRUE(sdk::FireBaseController::FireBaseRemoteReady);
  }
  // Record("2.0", 3) gives {"set": true, "interval": 3, "version": "2.0", "canClose": true}. The
  // version goes in as it is, so malformed versions can be passed too.
  static std::string Record(const std::string &version, int interval = 1,
                            bool canClose = true, bool set = true) {
    return std::string(R"({"set": )") + (set ? "true" : "false") +
           R"(, "interval": )" + std::to_string(interval) +
           R"(, "version": ")" + version + R"(", "canClose": )" +
           (canClose ? "true" : "false") + "}";
  }
  std::vector<bool> shown;
  int hidden = 0;
  // The application's identity is not reset between tests: restored here.
  const std::string savedVersion = engine::Application::version;
  const std::string savedIdentifier = engine::Application::identifier;
};

struct VersionCase {
  const char *installed;
  const char *minimum;
  bool wantPopup;
  int wantErrors;
};

TEST_F(ForceUpdateTest, TheInstalledVersionIsComparedPartByPart) {
  // Parts compare as numbers, so 1.2 is below 1.10. A missing part ranks below zero: installed 1.2
  // is older than 1.2.0, but 1.2.0 is not older than 1.2. Two to four parts are accepted, so "1"
  // and "1.2.3.4.5" are errors, and so is an unreadable installed version such as "beta".
  const VersionCase rows[] = {
      {"1.2", "1.10", true, 0},        {"1.2.0", "1.2", false, 0},
      {"1.2", "1.2.0", true, 0},       {"1.2.3", "1.2.3", false, 0},
      {"1.0.9", "1.0.10", true, 0},    {"2.0", "1.9.9.9", false, 0},
      {"1.2.3.4", "1.2.3.5", true, 0}, {"1.0.0", "1.x", false, 1},
      {"1.0.0", "1", false, 1},        {"1.0.0", "1.2.3.4.5", false, 1},
      {"1.0.0", "-1.2", false, 1},     {"beta", "1.2", false, 1},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.installed) + " vs " + r.minimum);
    TearDown();
    SetUp();
    // Must follow the TearDown and SetUp pair, because TearDown puts the saved version back.
    engine::Application::version = r.installed;
    SetRemote(Record(r.minimum));
    MakeKernelWithAnalytics();
    // Fetched before the component exists, so its check finds the record ready and a single step
    // is enough.
    Fetch();
    auto *fu = MakeForceUpdate();
    world->Step();
    EXPECT_EQ(fu->popupShown(), r.wantPopup);
    EXPECT_EQ(fu->popupForceUpdate->activeSelf(), r.wantPopup);
    EXPECT_EQ(fu->updated, !r.wantPopup && r.wantErrors == 0);
    EXPECT_EQ(shown.size(), r.wantPopup ? 1u : 0u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "is not a version number"),
              r.wantErrors);
  }
}

TEST_F(ForceUpdateTest, TheCloseButtonShowsOnlyWhenTheUpdateMayBeSkipped) {
  // The button needs both canClose and an interval above 0: {true, 3} shows it, {true, 0} does
  // not.
  struct Row {
    bool canClose;
    int interval;
    bool wantClose;
  } rows[] = {
      {true, 0, false}, {true, 3, true}, {false, 3, false}, {false, 0, false}};
  for (const auto &r : rows) {
    SCOPED_TRACE(std::to_string(r.canClose) + "/" + std::to_string(r.interval));
    TearDown();
    SetUp();
    engine::Application::version = "1.0.0";
    SetRemote(Record("2.0", r.interval, r.canClose));
    MakeKernelWithAnalytics();
    Fetch();
    auto *fu = MakeForceUpdate();
    world->Step();
    ASSERT_TRUE(fu->popupShown());
    EXPECT_EQ(fu->closeBtn->activeSelf(), r.wantClose);
    EXPECT_EQ(fu->closeButtonShown(), r.wantClose);
    ASSERT_EQ(shown.size(), 1u);
    // The hook's flag must agree with the button, because a listener drawing its own popup has
    // only this value to go by.
    EXPECT_EQ(shown[0], r.wantClose);
  }
}

TEST_F(ForceUpdateTest,
       TheCheckRunsAtTheFirstSuccessfulFetchWhenItStartsBefore) {
  engine::Application::version = "1.0.0";
  SetRemote(Record("1.1"));
  MakeKernelWithAnalytics();
  auto *fu = MakeForceUpdate();
  world->Step();
  // Confirms that one step is too short for the fetch; otherwise the test would not cover a
  // component that starts first.
  ASSERT_FALSE(sdk::FireBaseController::FireBaseRemoteReady);
  EXPECT_FALSE(fu->popupShown());
  EXPECT_FALSE(fu->popupForceUpdate->activeSelf()); // hidden when it starts
  Fetch();
  EXPECT_TRUE(fu->popupShown());
  EXPECT_EQ(ForceUpdate::instan(), fu);
}

TEST_F(ForceUpdateTest, NoRecordNoCheckAndALaterCallReadsAgain) {
  engine::Application::version = "1.0.0";
  SetRemote(std::nullopt);
  MakeKernelWithAnalytics();
  Fetch();
  auto *fu = MakeForceUpdate();
  world->Step();
  EXPECT_FALSE(fu->popupShown());
  EXPECT_FALSE(fu->data.has_value());
  // The remote values still hold no record, so the popup below can only come from this data.
  fu->data = sdk::ForceUpdateData{true, 1, "3.0",
                                  true}; // as a later read would fill it
  fu->CheckForceUpdate();
  EXPECT_TRUE(fu->popupShown());
}

TEST_F(ForceUpdateTest, SwitchedOffOrNotAutoCheckingShowsNothing) {
  engine::Application::version = "1.0.0";
  // The version asked for is newer than the installed one, so only the false "set" holds the popup
  // back.
  SetRemote(Record("2.0", 1, true, false));
  MakeKernelWithAnalytics();
  Fetch();
  auto *off = MakeForceUpdate();
  world->Step();
  EXPECT_FALSE(off->popupShown());
  auto *noAuto = MakeForceUpdate();
  noAuto->autoCheckOnStart = false;
  noAuto->data = sdk::ForceUpdateData{true, 1, "2.0", true};
  // The data asks for an update, yet with autoCheckOnStart off even this direct call shows
  // nothing.
  noAuto->CheckForceUpdate();
  EXPECT_FALSE(noAuto->popupShown());
}

TEST_F(ForceUpdateTest,
       AMalformedRecordIsRefusedWithoutStoppingTheOtherFetchHandlers) {
  engine::Application::version = "1.0.0";
  SetRemote(R"({"set": "yes", "version": "2.0"})");
  MakeKernelWithAnalytics();
  auto *fu = MakeForceUpdate();
  world->Step();
  int later = 0;
  // Added after the component has started. It must still be called once, which shows that refusing
  // the record does not cut off other listeners.
  sdk::SharedRemoteConfigController::OnInitialized().Action.Add(
      [&](bool) { ++later; });
  Fetch();
  EXPECT_FALSE(fu->popupShown());
  EXPECT_EQ(later, 1);
  EXPECT_EQ(
      log.Count(engine::LogType::Error,
                "member \"set\" must be true or false; no update is offered"),
      1);
}

TEST_F(ForceUpdateTest, TheButtonsLeaveOrKeepThePopupAndOpenTheStorePage) {
  // The spaces are there to test the encoding: each becomes %20 in the address, while the dots
  // stay as they are.
  engine::Application::identifier = "com.kravel.book of levels";
  const std::string page = "https://play.google.com/store/apps/"
                           "details?id=com.kravel.book%20of%20levels";
  // With interval 0 the update button opens the store but leaves the popup up and the callback
  // unused; with 2 it also hides the popup and runs the callback.
  struct Row {
    int interval;
    bool wantHiddenAfterUpdate;
  } rows[] = {{0, false}, {2, true}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.interval);
    auto *fu = MakeForceUpdate();
    // Lets the component start before data is filled in, so the direct check below is what raises
    // the popup.
    world->Step();
    fu->data = sdk::ForceUpdateData{true, r.interval, "9.0", true};
    fu->CheckForceUpdate();
    ASSERT_TRUE(fu->popupShown());
    int calls = 0;
    fu->callback = [&] { ++calls; };
    // The rows share one list of opened addresses, so the test compares growth and not a total.
    size_t opened = engine::Application::OpenedURLs().size();
    fu->OnContinueClick();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Application::OpenedURLs().back(), page);
    EXPECT_EQ(!fu->popupShown(), r.wantHiddenAfterUpdate);
    EXPECT_EQ(fu->popupForceUpdate->activeSelf(), !r.wantHiddenAfterUpdate);
    EXPECT_EQ(calls, r.wantHiddenAfterUpdate ? 1 : 0);
    // A second click must not run the callback again: the count stays at 1 for interval 2 and at 0
    // for interval 0.
    fu->OnContinueClick();
    EXPECT_EQ(calls, r.wantHiddenAfterUpdate ? 1 : 0); // cleared once run
  }
  // The close button leaves it and runs the callback once; the hook hears it.
  auto *fu = MakeForceUpdate();
  world->Step();
  fu->data = sdk::ForceUpdateData{true, 1, "9.0", true};
  fu->CheckForceUpdate();
  int calls = 0;
  fu->callback = [&] { ++calls; };
  // The row with interval 2 has already hidden a popup, so the hook's count is compared with its
  // value just before the click.
  int hiddenBefore = hidden;
  fu->OnCloseClick();
  EXPECT_FALSE(fu->popupShown());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hidden, hiddenBefore + 1);
}

} // namespace
