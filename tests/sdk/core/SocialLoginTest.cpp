// The social-login service placed under the kernel: it starts with the
// kernel's registration, and each way a login can end leaves the callbacks,
// the game clock and the logs as the player's account needs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/core/FacebookController.h"

namespace {

using platform::FB;
using sdk::FacebookController;

class SocialLoginTest : public SdkTest {
 public:
  void SetUp() override {
    SdkTest::SetUp();
    FacebookController::AppLeavingRequested.Clear();
  }
  void TearDown() override {
    FacebookController::AppLeavingRequested.Clear();
    SdkTest::TearDown();
  }
  void Configure(bool initSucceeds, const std::string& loginResult = "success", bool loggedIn = false) {
    auto cfg = *platform::Services::Get();
    cfg.social.initSucceeds = initSucceeds;
    cfg.social.loginResult = loginResult;
    cfg.social.loggedIn = loggedIn;
    platform::Services::Set(cfg);
  }
  // The kernel with the login service on a child, as the kernel template
  // would hold it; the service keeps its default forceInitialized.
  FacebookController* StartKernel() {
    auto* go = world->CreateGameObject("Kernel");
    go->SetActive(false);
    go->AddComponent<sdk::Kernel>();
    auto* fc = world->CreateGameObject("Facebook", go->transform())->AddComponent<FacebookController>();
    fc->loggedReadyCallback = [this](const std::string& t) { ready.push_back(t); };
    fc->onLoggingCallback = [this](const std::string& t) { logged.push_back(t); };
    fc->loggedEvent = [this](bool in) { events.push_back(in); };
    fc->loggedOutCallback = [this] { ++loggedOut; };
    sdk::Kernel::KernelLoaded().Action.Add([this] { ++kernelLoaded; });
    go->SetActive(true);
    return fc;
  }
  std::vector<std::string> ready, logged;
  std::vector<bool> events;
  int loggedOut = 0, kernelLoaded = 0;
};

TEST_F(SocialLoginTest, TheKernelStartsTheServiceAndDoesNotWaitOnAFailedInit) {
  struct Row {
    bool initSucceeds;
    int wantActivations;
    int wantFailureLines;
  } rows[] = {{true, 1, 0}, {false, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.initSucceeds ? "init succeeds" : "init fails");
    TearDown();
    SetUp();
    ready.clear();
    kernelLoaded = 0;
    Configure(r.initSucceeds);
    auto* fc = StartKernel();
    world->StepSeconds(0.5, 0.05f);
    EXPECT_FALSE(FB::IsInitialized()) << "registered only a second after the kernel starts";
    world->StepSeconds(1.5, 0.05f);
    EXPECT_EQ(sdk::Kernel::Resolve<FacebookController>(), fc);
    EXPECT_EQ(FB::IsInitialized(), r.initSucceeds);
    EXPECT_EQ(FB::ActivateAppCount(), r.wantActivations);
    EXPECT_EQ(kernelLoaded, 1);
    // After a fresh init the service reports that nobody is logged in; a
    // failed init reports the same.
    EXPECT_EQ(ready, std::vector<std::string>{""});
    EXPECT_EQ(log.Count(engine::LogType::Log, "Failed to Initialize the Facebook SDK"), r.wantFailureLines);
  }
}

struct LoginCase {
  const char* name;
  bool initSucceeds;
  const char* loginResult;
  bool wantLoggedIn;
  int wantCancelledLines;
  bool wantCovered;  // the login screen paused the game clock meanwhile
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class LoginOutcomeTest : public SocialLoginTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginOutcomeTest, OnlyALoginThatHoldsReachesTheCallbacks) {
  const auto& c = GetParam();
  Configure(c.initSucceeds, c.loginResult);
  auto* fc = StartKernel();
  world->StepSeconds(2, 0.05f);
  ASSERT_EQ(kernelLoaded, 1);
  bool paused = false;
  fc->LoginWithFacebook();
  for (int i = 0; i < 40; ++i) {
    world->Step(0.02f);
    paused = paused || engine::Time::timeScale == 0.f;
  }
  EXPECT_EQ(paused, c.wantCovered);
  EXPECT_EQ(engine::Time::timeScale, 1.f) << "the game clock runs again once the login ends";
  EXPECT_EQ(FB::IsLoggedIn(), c.wantLoggedIn);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo User cancelled login"), c.wantCancelledLines);
  if (c.wantLoggedIn) {
    EXPECT_EQ(events, std::vector<bool>{true});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], platform::AccessToken::CurrentAccessToken()->TokenString);
    EXPECT_TRUE(fc->_result.has_value());
  } else {
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logged.empty());
    EXPECT_FALSE(fc->_result.has_value());
  }
  // Neither the token nor the user id is written in the clear, by the
  // service or by the vendor's stand-in.
  for (auto& line : log.lines()) {
    if (!logged.empty()) {
      EXPECT_EQ(line.message.find(logged[0]), std::string::npos) << line.message;
    }
    EXPECT_EQ(line.message.find("100000000000001"), std::string::npos) << line.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginOutcomeTest,
                         ::testing::Values(LoginCase{"Success", true, "success", true, 0, true},
                                           LoginCase{"Cancelled", true, "cancelled", false, 1, true},
                                           LoginCase{"Error", true, "error", false, 1, true},
                                           // The SDK never initialised: the login is refused at once,
                                           // without its screen.
                                           LoginCase{"SdkNotInitialised", false, "success", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialLoginTest, ALogoutAskedTwiceReportsOnce) {
  Configure(true, "success", true);
  auto* fc = StartKernel();
  world->StepSeconds(2, 0.05f);
  ASSERT_TRUE(FB::IsLoggedIn());
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_FALSE(ready[0].empty()) << "the kept login is reported with its token";
  fc->LogOut();
  world->Step(0.02f);
  fc->LogOut();  // before the SDK confirmed: the watch starts over
  EXPECT_TRUE(fc->logoutWatchRunning());
  world->StepSeconds(1, 0.05f);
  EXPECT_FALSE(FB::IsLoggedIn());
  EXPECT_FALSE(fc->logoutWatchRunning());
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_EQ(loggedOut, 1);
}

}  // namespace
