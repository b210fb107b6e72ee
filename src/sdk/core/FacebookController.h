#pragma once
// The social-login service: a kernel service over the social-login SDK. It
// initialises the SDK and reports the app's activation when the kernel
// registers it, logs the player in with the basic profile permission, logs
// out and waits until the SDK confirms, and hands the access token to
// whoever set its callbacks (never to a log). While the SDK's own screen
// covers the game the game clock stands still.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "platform/Facebook.h"
#include "sdk/core/BaseService.h"

namespace sdk {

class FacebookController : public BaseService {
  ENGINE_OBJECT(FacebookController, BaseService)
public:
  // The seconds of the ad manager's leaving window a login asks for; the ad
  // manager connects here and refuses interstitials meanwhile.
  static inline engine::Delegate<int> AppLeavingRequested;

  // Report an existing login when the kernel registers the service.
  bool login = false;
  // The access token of an existing login, or the empty text.
  std::function<void(const std::string &)> loggedReadyCallback;
  // The access token after a new login.
  std::function<void(const std::string &)> onLoggingCallback;
  std::function<void()> loggedOutCallback;
  // True after a login, false after a logout.
  std::function<void(bool)> loggedEvent;
  // The SDK's last login result.
  std::optional<platform::LoginResult> _result;

  void Register() override;
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void CheckPlayFab();
  void LoginWithFacebook();
  void AuthCallback(const platform::LoginResult &result);
  void LogOut();
  bool logoutWatchRunning() const { return m_LogoutWatch.IsRunning(); }

  static void Reflect(engine::TypeBuilder<FacebookController> &t);

private:
  engine::Routine LogoutWatch();
  engine::Coroutine m_LogoutWatch;
};

} // namespace sdk
