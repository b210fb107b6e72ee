/*
 * Simulates the social SDK's init, login and logout by changing one file-local state from delayed
 * main-thread callbacks. Init has to complete successfully before a login can produce a token;
 * logins and activations before that are refused. Answers are taken from the services
 * configuration, and Reset cancels pending ones by raising the epoch that each callback compares.
 */
#include "platform/Facebook.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Services.h"

namespace platform {
namespace {

using engine::Debug;

struct State {
  bool initialized = false;
  bool initializing = false;
  FB::HideUnityDelegate onHide;
  std::optional<AccessToken> token;
  int activations = 0;
  uint64_t epoch = 0;
};

State g;

void Later(double seconds, std::function<void()> fn) {
  uint64_t epoch = g.epoch;
  engine::MainThread::PostDelayed(seconds, [epoch, fn = std::move(fn)] {
    if (epoch == g.epoch) fn();
  });
}

AccessToken MakeToken(const std::vector<std::string>& permissions) {
  AccessToken t;
  t.UserId = Services::Get()->social.userId;
  // InstallId stores its digits, so repeated logins normally get the same token string, while the
  // permissions follow the request.
  t.TokenString = "EAA" + InstallId("social_token", 48);
  t.Permissions = permissions;
  return t;
}

}  // namespace

// The pointer refers to storage inside g.token: a new login overwrites what it points to, and
// logout or Reset leaves it dangling. Copy the token to keep it.
const AccessToken* AccessToken::CurrentAccessToken() { return g.token ? &*g.token : nullptr; }

bool FB::IsInitialized() { return g.initialized; }
bool FB::IsLoggedIn() { return g.token.has_value(); }

void FB::Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity) {
  // A repeated call is ignored together with its callbacks. After a failed init both flags are
  // false, so Init can be tried again.
  if (g.initialized || g.initializing) return;
  g.initializing = true;
  g.onHide = std::move(onHideUnity);
  auto cfg = Services::Get();
  bool ok = cfg->social.initSucceeds;
  bool loggedIn = cfg->social.loggedIn;
  Later(cfg->latency, [ok, loggedIn, onInitComplete = std::move(onInitComplete)] {
    g.initializing = false;
    g.initialized = ok;
    if (ok && loggedIn) g.token = MakeToken({"public_profile"});
    Debug::Log(std::string("FB: init ") + (ok ? "complete" : "failed"));
    // Called on failure as well, so the receiver has to check IsInitialized. The flags and token
    // are set first, letting the callback log in or read the token at once.
    if (onInitComplete) onInitComplete();
  });
}

void FB::ActivateApp() {
  if (!g.initialized) {
    Debug::LogWarning("FB: ActivateApp before Init completed");
    return;
  }
  ++g.activations;
  Debug::Log("FB: app activated");
}

int FB::ActivateAppCount() { return g.activations; }

void FB::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) {
  double latency = Services::Get()->latency;
  if (!g.initialized) {
    Later(latency, [callback] {
      LoginResult r;
      r.Error = "the SDK is not initialised";
      if (callback) callback(r);
    });
    return;
  }
  // The login screen covers the game, then gives it back with the result.
  Later(latency, [] {
    if (g.onHide) g.onHide(false);
  });
  // Posted at twice the latency so the answer follows the hide: with 0.5 s the game is hidden at
  // 0.5 and shown again at 1.0.
  Later(2 * latency, [permissions, callback] {
    std::string result = Services::Get()->social.loginResult;
    if (result == "success") g.token = MakeToken(permissions);
    if (g.onHide) g.onHide(true);
    LoginResult r;
    r.Cancelled = result == "cancelled";
    if (result == "error") r.Error = "login failed";
    // A cancelled or failed login leaves an earlier token in place, so this can be non-null
    // without a new success; Cancelled and Error tell the outcome.
    r.AccessToken = AccessToken::CurrentAccessToken();
    Debug::Log("FB: login " + result + (g.token ? " (user " + Mask(g.token->UserId) + ", token " +
                                                       Mask(g.token->TokenString) + ")"
                                                 : std::string()));
    if (callback) callback(r);
  });
}

void FB::LogOut() {
  if (!g.token) return;
  Later(Services::Get()->latency, [] {
    g.token.reset();
    Debug::Log("FB: logged out");
  });
}

void FB::Reset() {
  // Carried over the wipe and raised by one, so callbacks posted earlier no longer match.
  uint64_t epoch = g.epoch + 1;
  g = State{};
  g.epoch = epoch;
}

}  // namespace platform
