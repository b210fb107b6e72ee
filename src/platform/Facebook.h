#pragma once
// Social-login stand-in in the shape the social-login service calls. The
// login result comes from the services file; while the login screen covers
// the game the hide-game callback reports the game hidden, then shown
// again. Answers arrive on the main thread after the latency. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct AccessToken {
  std::string TokenString;
  std::string UserId;
  std::vector<std::string> Permissions;
  static const AccessToken* CurrentAccessToken();  // null when nobody is logged in
};

struct LoginResult {
  bool Cancelled = false;
  std::string Error;  // empty unless the login failed
  const platform::AccessToken* AccessToken = nullptr;
};

class FB {
 public:
  using InitDelegate = std::function<void()>;
  using HideUnityDelegate = std::function<void(bool isGameShown)>;

  static bool IsInitialized();
  static bool IsLoggedIn();
  static void Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity);
  static void ActivateApp();
  static int ActivateAppCount();
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                       std::function<void(const LoginResult&)> callback);
  // The logout takes effect after the latency (IsLoggedIn turns false then).
  static void LogOut();
  static void Reset();
};

}  // namespace platform
