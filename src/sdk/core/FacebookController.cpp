/*
 * Drives the social-login SDK from start-up to logout and passes each outcome to whichever
 * callbacks are set. Registration either initialises the SDK, to be finished by InitCallback, or
 * activates the app at once when the SDK is already up. A login comes back through AuthCallback,
 * while a logout is polled by a coroutine before it is announced. Every callback given to the SDK
 * holds a Ref to the service and tests it first, because the call may arrive after the service is
 * gone.
 */
#include "sdk/core/FacebookController.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "platform/EventLog.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

using platform::FB;

void FacebookController::Register() {
  BaseService::Register();
  // Initialisation ends in a callback, so this branch returns without marking the service
  // initialised; InitCallback does that once the SDK is ready.
  if (!FB::IsInitialized()) {
    engine::Ref<FacebookController> self(this);
    FB::Init(
        [self] {
          if (self)
            self->InitCallback();
        },
        [self](bool shown) {
          if (self)
            self->OnHideGame(shown);
        });
    return;
  }
  FB::ActivateApp();
  SetInitialized(true);
  if (login)
    CheckPlayFab();
}

void FacebookController::InitCallback() {
  if (FB::IsInitialized()) {
    FB::ActivateApp();
    SetInitialized(true);
    CheckPlayFab();
    return;
  }
  if (loggedReadyCallback)
    loggedReadyCallback("");
  engine::Debug::Log("Failed to Initialize the Facebook SDK");
}

void FacebookController::OnHideGame(bool isGameShown) {
  engine::Time::timeScale = isGameShown ? 1.f : 0.f;
}

void FacebookController::CheckPlayFab() {
  if (!loggedReadyCallback)
    return;
  // With no login, or with a login but no token, the listener still gets one call with an empty
  // text, so it isn't left waiting.
  const platform::AccessToken *token =
      FB::IsLoggedIn() ? platform::AccessToken::CurrentAccessToken() : nullptr;
  loggedReadyCallback(token ? token->TokenString : std::string());
}

void FacebookController::LoginWithFacebook() {
  engine::Debug::Log("LoginWithFacebook");
  // The 10-second window is requested before the SDK's screen opens, so that it already holds when
  // the player leaves the game.
  if (AppLeavingRequested.empty())
    UIDebugLog::Log("no ad manager: the leaving window is not set", false,
                    LogType::Ads);
  else
    AppLeavingRequested.Invoke(10);
  engine::Ref<FacebookController> self(this);
  FB::LogInWithReadPermissions({"public_profile"},
                               [self](const platform::LoginResult &r) {
                                 if (self)
                                   self->AuthCallback(r);
                               });
}

void FacebookController::AuthCallback(const platform::LoginResult &result) {
  // The SDK's login state decides here, not the fields of the result; without a login, _result and
  // the callbacks stay untouched.
  if (!FB::IsLoggedIn()) {
    UIDebugLog::Log("User cancelled login");
    return;
  }
  if (loggedEvent)
    loggedEvent(true);
  _result = result;
  const platform::AccessToken *token =
      platform::AccessToken::CurrentAccessToken();
  // The user id is written masked and the token not at all: both identify
  // the player's account, and the token goes to the callback only.
  engine::Debug::Log("Facebook user " +
                     platform::Mask(token ? token->UserId : std::string()));
  UIDebugLog::Log("Facebook authentication completed");
  if (onLoggingCallback)
    onLoggingCallback(token ? token->TokenString : std::string());
}

void FacebookController::LogOut() {
  engine::Debug::Log("LogOut");
  if (!FB::IsLoggedIn())
    return;
  FB::LogOut();
  // A second logout replaces the running watch, so that two coroutines don't both announce the
  // same logout.
  if (m_LogoutWatch)
    StopCoroutine(m_LogoutWatch);
  m_LogoutWatch = StartCoroutine(LogoutWatch());
}

engine::Routine FacebookController::LogoutWatch() {
  while (FB::IsLoggedIn())
    co_await engine::Seconds{0.1};
  // Dropped before the callbacks run, so a callback that leads to another LogOut doesn't stop the
  // coroutine it is running in.
  m_LogoutWatch = {};
  if (loggedEvent)
    loggedEvent(false);
  if (loggedOutCallback)
    loggedOutCallback();
}

void FacebookController::Reflect(engine::TypeBuilder<FacebookController> &t) {
  t.Field("login", &FacebookController::login)
      .Method("LoginWithFacebook", &FacebookController::LoginWithFacebook)
      .Method("LogOut", &FacebookController::LogOut);
}

ENGINE_REGISTER(FacebookController)

} // namespace sdk
