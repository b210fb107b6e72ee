// The social-login service over its stand-in: start-up paths, login and
// logout with their callbacks, the paused clock while the SDK covers the
// game, and the token kept out of every log.
#include <gtest/gtest.h>

#include <optional>

#include "SdkFixture.h"
#include "sdk/core/FacebookController.h"

namespace {

using platform::FB;
using sdk::FacebookController;

// Drives FacebookController against configurable social services and records what its callbacks
// report in the fixture's vectors and counter. A test first sets the outcome with Configure, then
// builds a controller with Make, calls Register and steps the world, because the SDK's answers
// arrive during later steps. Login and logout follow the same pattern: call, step, then compare
// the records, the log and the SDK's own state. The leaving event is static and shared by the
// tests, so it is emptied on both sides of each one.
class FacebookTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    FacebookController::AppLeavingRequested.Clear();
  }
  void TearDown() override {
    FacebookController::AppLeavingRequested.Clear();
    SdkTest::TearDown();
  }
  void Configure(bool initSucceeds, bool loggedIn,
                 const std::string &loginResult = "success") {
    // Works on a copy of the current settings and puts it back whole, so settings outside the
    // social block keep their values.
    auto cfg = *platform::Services::Get();
    cfg.social.initSucceeds = initSucceeds;
    cfg.social.loggedIn = loggedIn;
    cfg.social.loginResult = loginResult;
    platform::Services::Set(cfg);
  }
  FacebookController *Make(bool login) {
    auto *fc =
        world->CreateGameObject("Facebook")->AddComponent<FacebookController>();
    fc->forceInitialized = false;
    fc->login = login;
    fc->loggedReadyCallback = [this](const std::string &t) {
      ready.push_back(t);
    };
    fc->onLoggingCallback = [this](const std::string &t) {
      logged.push_back(t);
    };
    fc->loggedEvent = [this](bool in) { events.push_back(in); };
    fc->loggedOutCallback = [this] { ++loggedOut; };
    return fc;
  }
  // Initialises the SDK the way an earlier start would have.
  void InitBefore() {
    // The callbacks are empty because only the initialised state matters here; the controller
    // under test does not exist yet and must find the SDK already running.
    FB::Init([] {}, [](bool) {});
    world->StepSeconds(0.5, 0.05f);
    ASSERT_TRUE(FB::IsInitialized());
  }
  bool StepUntilScale(float scale) {
    // Tests the scale before each step and once more after the last, so at most 60 steps of 0.02
    // are taken. Exact comparison works because the scale asked for, 0, has an exact float value.
    for (int i = 0; i < 60; ++i) {
      if (engine::Time::timeScale == scale)
        return true;
      world->Step(0.02f);
    }
    return engine::Time::timeScale == scale;
  }
  std::string Token() const {
    auto *t = platform::AccessToken::CurrentAccessToken();
    // Gives empty text when nobody is logged in, so a comparison with Token() alone would also
    // accept two empty strings.
    return t ? t->TokenString : "";
  }
  std::vector<std::string> ready, logged;
  std::vector<bool> events;
  int loggedOut = 0;
};

struct StartCase {
  const char *name;
  bool initialisedBefore, initSucceeds, loggedIn, login;
  bool wantInitialized;
  std::optional<bool> wantReadyToken; // nullopt: no ready callback; else
                                      // whether it carries the token
  int wantActivations;
};

TEST_F(FacebookTest, RegistrationPaths) {
  // Only an SDK that is already initialised with login off leaves the ready callback uncalled. A
  // fresh start reports even with login off, and a failed one reports once with empty text and no
  // activation.
  const StartCase rows[] = {
      {"InitialisedLoginOff", true, true, true, false, true, std::nullopt, 1},
      {"InitialisedLoginOn", true, true, true, true, true, true, 1},
      {"InitialisedLoginOnNobodyIn", true, true, false, true, true, false, 1},
      {"FreshInitReportsWhateverLoginSays", false, true, true, false, true,
       true, 1},
      {"FreshInitNobodyIn", false, true, false, false, true, false, 1},
      {"InitFails", false, false, false, true, false, false, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    // The framework calls SetUp and TearDown once around the whole test, so each row closes the
    // previous round and opens its own. The last round is left open for the framework's final
    // TearDown.
    TearDown();
    SetUp();
    // SetUp does not empty this record, so without this a row would also count the callbacks of
    // earlier rows.
    ready.clear();
    log.Clear();
    Configure(r.initSucceeds, r.loggedIn);
    if (r.initialisedBefore)
      InitBefore();
    // Taken after InitBefore and compared as a difference, so activations from earlier rows or
    // from the preparation do not count.
    int activationsBefore = FB::ActivateAppCount();
    auto *fc = Make(r.login);
    fc->Register();
    world->StepSeconds(0.5, 0.05f);
    EXPECT_EQ(fc->Initialized(), r.wantInitialized);
    EXPECT_EQ(FB::ActivateAppCount() - activationsBefore, r.wantActivations);
    if (!r.wantReadyToken) {
      EXPECT_TRUE(ready.empty());
    } else {
      ASSERT_EQ(ready.size(), 1u);
      EXPECT_EQ(ready[0], *r.wantReadyToken ? Token() : "");
      // Rules out the case where the callback text and Token() match only because both are empty.
      if (*r.wantReadyToken) {
        EXPECT_FALSE(ready[0].empty());
      }
    }
    EXPECT_EQ(log.Count(engine::LogType::Log,
                        "Failed to Initialize the Facebook SDK"),
              r.initSucceeds ? 0 : 1);
  }
}

TEST_F(FacebookTest, LoginPausesWhileCoveredAndHandsTheTokenToCallbacksOnly) {
  Configure(true, false);
  auto *fc = Make(false);
  fc->Register();
  world->StepSeconds(0.5, 0.05f);
  ASSERT_TRUE(fc->Initialized());
  int leaving = 0;
  // The handler refers to a local variable; TearDown empties the event before another test can
  // raise it.
  FacebookController::AppLeavingRequested.Add(
      [&](int seconds) { leaving = seconds; });

  fc->LoginWithFacebook();
  // No step has run since the call, so the request with its 10 seconds must be raised inside
  // LoginWithFacebook itself.
  EXPECT_EQ(leaving, 10);
  EXPECT_EQ(log.Count(engine::LogType::Log, "LoginWithFacebook"), 1);
  ASSERT_TRUE(StepUntilScale(0)); // the login screen covers the game
  // The login has to complete from a time scale of 0, and the scale must be back at exactly 1
  // afterwards.
  world->StepSeconds(0.5, 0.05f);
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  ASSERT_TRUE(FB::IsLoggedIn());
  EXPECT_EQ(events, std::vector<bool>{true});
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], Token());
  ASSERT_TRUE(fc->_result.has_value());
  // The service writes the user id masked; neither it nor the token appears
  // in the clear.
  EXPECT_EQ(log.Count(engine::LogType::Log, "Facebook user ****0001"), 1);
  EXPECT_EQ(
      log.Count(engine::LogType::Log, "Facebook authentication completed"), 1);
  // Searches every line, whatever its type. An empty token would be found at position 0 and fail,
  // so this cannot pass for lack of a token.
  for (auto &line : log.lines()) {
    EXPECT_EQ(line.message.find(Token()), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("100000000000001"), std::string::npos)
        << line.message;
  }
}

TEST_F(FacebookTest, ACancelledLoginCallsNothing) {
  Configure(true, false, "cancelled");
  auto *fc = Make(false);
  fc->Register();
  world->StepSeconds(0.5, 0.05f);
  fc->LoginWithFacebook();
  world->StepSeconds(0.5, 0.05f);
  EXPECT_FALSE(FB::IsLoggedIn());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(
      log.Count(engine::LogType::Log, "Service:Pelvo User cancelled login"), 1);
  // No handler was added to AppLeavingRequested in this test, and one line about the leaving
  // window is expected.
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "no ad manager: the leaving window is not set"),
            1);
}

TEST_F(FacebookTest, LogoutReportsOnceTheSdkConfirms) {
  Configure(true, true);
  auto *fc = Make(false);
  fc->Register();
  world->StepSeconds(0.5, 0.05f);
  ASSERT_TRUE(FB::IsLoggedIn());
  fc->LogOut();
  // LogOut only starts the watch; the event and the callback wait for later steps, when the SDK no
  // longer reports a login.
  EXPECT_TRUE(fc->logoutWatchRunning());
  EXPECT_TRUE(events.empty()); // the SDK has not confirmed yet
  world->StepSeconds(0.5, 0.05f);
  EXPECT_FALSE(FB::IsLoggedIn());
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_EQ(loggedOut, 1);
  EXPECT_FALSE(fc->logoutWatchRunning());
  fc->LogOut(); // nobody logged in: nothing happens
  world->StepSeconds(0.5, 0.05f);
  EXPECT_FALSE(fc->logoutWatchRunning());
  EXPECT_EQ(loggedOut, 1);
  // The line is written on both calls, including the one with nobody logged in, while loggedOut
  // stays at 1.
  EXPECT_EQ(log.Count(engine::LogType::Log, "LogOut"), 2);
}

} // namespace
