#pragma once
// The full-screen overlay shown around an interstitial: it fades in over the
// game and blocks touches, waits a remotely tunable moment, and after the ad
// runs the caller's follow-up and disappears. A safety timer hides it on its
// own a few seconds after it was shown. Beside it: small motion components
// of the SDK's screens and the no-internet panel answering the kernel's
// connectivity watch. Every wait here is on real time, so all of it runs
// while the game is paused (time scale 0).
#include <functional>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "sdk/core/SavedValues.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class Transform;
}  // namespace engine

namespace sdk {

class LoadingTransition : public engine::Script {
  ENGINE_OBJECT(LoadingTransition, engine::Script)
 public:
  // The registered overlay (tests false once it is destroyed).
  static inline engine::Ref<LoadingTransition> Instance;

  std::vector<engine::Ref<engine::GameObject>> activeOnShows;  // not used
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  PlayerPrefRemoteFloat delay_after_in_load_before_ads{"delay_after_in_load_before_ads", 1.0f};
  PlayerPrefRemoteFloat delay_after_ads_to_action{"delay_after_ads_to_action", 0.5f};
  bool fadeIn = true;
  bool fadeOut = false;
  // The visual shown for advertisements (the first child when not set).
  engine::Ref<engine::GameObject> loadingAds;
  bool showLoadingAds = true;
  bool isShowing = false;

  // When set before the overlay is shown, that showing starts no safety
  // timer; cleared whenever the overlay is hidden.
  bool TurnOffForceHide() const { return m_TurnOffForceHide; }
  void SetTurnOffForceHide(bool v) { m_TurnOffForceHide = v; }

  // Registers once: Instance, sorting order 999, hidden, kept across scenes.
  void CheckRegister();
  void Show(int index);
  void Hide();

  // Fades in over 0.3 s of unscaled time, then waits the remote delay.
  engine::Routine LoadingIn(int index);
  // Waits (the remote delay when fading out, else to the end of the frame),
  // runs the follow-up once, then hides (after a 0.3 s fade when fading out).
  engine::Routine LoadingOut(std::function<void()> actionAfterShow);

  // Seconds after a showing at which the safety timer hides the overlay.
  float SafetyTime();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<LoadingTransition>& t);

 private:
  void Register();
  void SetAlpha(float a);
  engine::Routine SafetyHide();
  bool _register = false;
  bool m_TurnOffForceHide = false;
};

// Pulses an image's alpha between fromTo.x and fromTo.y.
class FadeScript : public engine::Script {
  ENGINE_OBJECT(FadeScript, engine::Script)
 public:
  engine::Ref<engine::Image> img;
  float delay = 0;
  float time = 1;
  engine::Vector2 fromTo{0.1f, 1};
  engine::Vector2 delayEach{0.2f, 0.2f};  // holds after rising, after falling

  void OnEnable() override;
  static void Reflect(engine::TypeBuilder<FadeScript>& t);

 private:
  engine::Routine Pulse();
};

// Turns its transform by rotateVector degrees per second of unscaled time.
class RotateScriptSmooth : public engine::Script {
  ENGINE_OBJECT(RotateScriptSmooth, engine::Script)
 public:
  int abc = 0;  // not used
  engine::Vector3 rotateVector{0, 0, 120};

  void Start() override;
  void OnEnable() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<RotateScriptSmooth>& t);

 private:
  engine::Transform* _transform = nullptr;
};

// Steps its z rotation by `angle` degrees every `time` seconds of real time.
class RotateScriptSnap : public engine::Script {
  ENGINE_OBJECT(RotateScriptSnap, engine::Script)
 public:
  float time = 0.1f;
  float angle = -45;

  void OnEnable() override;
  static void Reflect(engine::TypeBuilder<RotateScriptSnap>& t);

 private:
  engine::Routine Snap();
};

// Shown when the kernel reports the network lost; its continue button hides
// it and re-arms the connectivity watch.
class NoInternetPanel : public engine::Script {
  ENGINE_OBJECT(NoInternetPanel, engine::Script)
 public:
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::GameObject> popup;

  void OnNoInternet();
  virtual void OnContinueClick();

  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  static void Reflect(engine::TypeBuilder<NoInternetPanel>& t);

 private:
  void ContinueWhenOnline();
  engine::DelegateHandle m_Disconnected, m_Click;
  engine::Ref<engine::Button> m_BoundButton;
};

}  // namespace sdk
