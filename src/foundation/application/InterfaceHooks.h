#pragma once
// The interface operations the foundation needs from the interface layer
// above it: the screen transition, the loading popup, the no-internet popup,
// the loading screen and the update-version check. The interface layer fills
// them in from its type registration (game::RegisterUiTypes); until then each
// is empty and the callers say what they do without it. Main thread only.
#include <functional>
#include <string>

namespace game {

struct InterfaceHooks {
  // The full-screen transition: shows it, calls `onAppearFinish` once it has
  // fully appeared, and `onHide` when it hides (with `autoHide`, on its own).
  std::function<void(float timeWait, std::function<void()> onAppearFinish, std::function<void()> onHide, bool autoHide)>
      ShowScreenTransition;
  // Hides the transition `delay` seconds of real time later.
  std::function<void(float delay)> HideScreenTransition;

  // The small loading popup that blocks input.
  std::function<void(const std::string& msg)> ShowLoading;
  std::function<void()> HideLoading;

  // The blocking no-connection dialog.
  std::function<void()> ShowNoInternet;
  std::function<void()> HideNoInternet;

  // The loading screen with its progress bar.
  std::function<void(const std::string& sceneName, bool autoHideLoading, bool disableAds)> LoadSceneWithLoadingScreen;

  // Offers the update when a fresh remote configuration names a newer version.
  std::function<void()> CheckUpdateVersion;

  static InterfaceHooks& Get();
};

}  // namespace game
