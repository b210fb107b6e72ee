/*
 * Drives an ad overlay through two coroutines run by a caller: LoadingIn activates and fades in
 * the overlay, LoadingOut runs the caller's follow-up and deactivates it. Showing and hiding go
 * through SetActive, so OnEnable and OnDisable start the safety timer and reset its opt-out.
 * Instance is set by CheckRegister, which has to run before the overlay can be found through it.
 * The other components stand alone: an alpha pulse, two rotators, and a panel that listens to the
 * kernel's static event, asks for a pause and lifts it on a click or on a return to the app with a
 * connection.
 */
#include "sdk/core/LoadingTransition.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/Kernel.h"

namespace sdk {

namespace {
constexpr float kFadeSeconds = 0.3f;
}

// ---- LoadingTransition ----

void LoadingTransition::CheckRegister() {
  if (_register) return;
  // Set before Register, whose Hide changes the active state, so a nested call returns at once.
  _register = true;
  Register();
}

void LoadingTransition::Register() {
  Instance = this;
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder = 999;
  Hide();
  if (auto* w = engine::World::CurrentOrNull()) w->DontDestroyOnLoad(gameObject());
}

void LoadingTransition::Awake() {
  CheckRegister();
  if (!loadingAds && gameObject()->transform()->childCount() > 0)
    loadingAds = gameObject()->transform()->GetChild(0)->gameObject();
}

void LoadingTransition::Show(int /*index*/) {
  // Set before SetActive, so code run by the activation already sees the overlay as showing.
  isShowing = true;
  gameObject()->SetActive(true);
}

void LoadingTransition::Hide() {
  gameObject()->SetActive(false);
  isShowing = false;
}

void LoadingTransition::SetAlpha(float a) {
  // The clamp lets both fades overshoot their last step and still land exactly on 0 or 1.
  if (canvasGroup) canvasGroup->alpha = std::clamp(a, 0.0f, 1.0f);
}

float LoadingTransition::SafetyTime() {
  float d1 = delay_after_in_load_before_ads.Value();
  float d2 = delay_after_in_load_before_ads.Value();
  return d1 + 1 + d2;
}

void LoadingTransition::OnEnable() {
  // Registration hides the object while it wakes: no timer for that.
  if (!gameObject()->activeInHierarchy() || m_TurnOffForceHide) return;
  StartCoroutine(SafetyHide());
}

// The opt-out lasts for one showing: hiding clears it, and the next showing gets its timer unless
// the flag is set again.
void LoadingTransition::OnDisable() { m_TurnOffForceHide = false; }

engine::Routine LoadingTransition::SafetyHide() {
  co_await engine::RealSeconds{SafetyTime()};
  Hide();
}

// Runs on the caller's object (the ad manager), not on the overlay: hiding
// the overlay does not end it, so each resumption checks the overlay is alive.
engine::Routine LoadingTransition::LoadingIn(int index) {
  engine::Ref<LoadingTransition> self(this);
  if (self->loadingAds) self->loadingAds->SetActive(true);
  self->Show(index);
  // Starts transparent, so the alpha left by the previous showing does not flash before the fade.
  self->SetAlpha(0);
  if (self->graphicRaycaster) self->graphicRaycaster->SetEnabled(true);
  // Without a fade the routine ends here: alpha stays 0, touches are already blocked, and the
  // remote delay is skipped.
  if (!self->fadeIn || !self->showLoadingAds) co_return;
  double t = 0;
  // Each step waits a frame before applying alpha. With 0.2 s frames, t is 0.2 (alpha 0.67), then
  // 0.4 (1.33, clamped to 1), and the loop ends fully opaque.
  do {
    t += engine::Time::unscaledDeltaTime;
    co_await engine::NextFrame{};
    if (!self) co_return;
    self->SetAlpha(static_cast<float>(t / kFadeSeconds));
  } while (t < kFadeSeconds);
  co_await engine::RealSeconds{self->delay_after_in_load_before_ads.Value()};
}

engine::Routine LoadingTransition::LoadingOut(std::function<void()> actionAfterShow) {
  engine::Ref<LoadingTransition> self(this);
  if (self->fadeOut)
    co_await engine::RealSeconds{self->delay_after_ads_to_action.Value()};
  else
    co_await engine::EndOfFrame{};
  if (actionAfterShow) {
    // A standard exception from the follow-up is logged and swallowed here, since otherwise the
    // overlay would stay up and keep blocking touches.
    try {
      actionAfterShow();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("LoadingTransition: the follow-up failed: ") + e.what());
    }
  }
  // The wait or the follow-up itself may have destroyed the overlay.
  if (!self) co_return;
  // Touches are released before the fade, so the game can be used while the overlay disappears.
  if (self->graphicRaycaster) self->graphicRaycaster->SetEnabled(false);
  if (!self->fadeOut || !self->showLoadingAds) {
    self->Hide();
    co_return;
  }
  double t = 0;
  while (true) {
    t += engine::Time::unscaledDeltaTime;
    self->SetAlpha(static_cast<float>(1 - t / kFadeSeconds));
    // Tested after alpha is set, so the overlay is hidden in the same frame in which it reaches 0.
    if (t >= kFadeSeconds) break;
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  self->Hide();
}

void LoadingTransition::Reflect(engine::TypeBuilder<LoadingTransition>& t) {
  t.Field("activeOnShows", &LoadingTransition::activeOnShows)
      .Field("graphicRaycaster", &LoadingTransition::graphicRaycaster)
      .Field("canvasGroup", &LoadingTransition::canvasGroup)
      .Field("delay_after_in_load_before_ads", &LoadingTransition::delay_after_in_load_before_ads)
      .Field("delay_after_ads_to_action", &LoadingTransition::delay_after_ads_to_action)
      .Field("fadeIn", &LoadingTransition::fadeIn)
      .Field("fadeOut", &LoadingTransition::fadeOut)
      .Field("loadingAds", &LoadingTransition::loadingAds)
      .Field("showLoadingAds", &LoadingTransition::showLoadingAds);
}

// ---- FadeScript ----

void FadeScript::OnEnable() {
  if (!img) return;
  engine::Color c = img->color;
  // The image stays invisible during the initial delay. Pulse then reads this colour and keeps its
  // red, green and blue for the whole pulse.
  c.a = 0;
  img->color = c;
  StartCoroutine(Pulse());
}

engine::Routine FadeScript::Pulse() {
  engine::Color color = img ? img->color : engine::Color::white();
  co_await engine::RealSeconds{delay};
  double t = 0;
  bool rising = true;
  // A zero or negative time never enters the loop, which also protects the divisions by time
  // below.
  while (time > 0) {
    double dt = engine::Time::deltaTime;
    if (dt > 2.0 * time) break;  // a frame this long ends the pulse
    t += dt;
    if (t >= time) {
      rising = !rising;
      // The excess carries into the next phase: with time 1, t = 1.25 while rising becomes 0.25 of
      // the fall.
      t -= time;
      // Rising just ended: the hold after rising, else the one after falling.
      co_await engine::RealSeconds{!rising ? delayEach.x : delayEach.y};
    }
    if (!img) co_return;
    // Falling runs the same range backwards. At t = 0.25 of 1, p is 0.75, and with fromTo (0.1, 1)
    // alpha is 0.1 + 0.75 * 0.9 = 0.775.
    double p = rising ? t / time : 1 - t / time;
    engine::Color c = color;
    c.a = fromTo.x + static_cast<float>(std::clamp(p, 0.0, 1.0)) * (fromTo.y - fromTo.x);
    img->color = c;
    co_await engine::NextFrame{};
  }
}

void FadeScript::Reflect(engine::TypeBuilder<FadeScript>& t) {
  t.Field("img", &FadeScript::img)
      .Field("delay", &FadeScript::delay)
      .Field("time", &FadeScript::time)
      .Field("fromTo", &FadeScript::fromTo)
      .Field("delayEach", &FadeScript::delayEach);
}

// ---- RotateScriptSmooth ----

void RotateScriptSmooth::Start() { _transform = transform(); }
void RotateScriptSmooth::OnEnable() { _transform = transform(); }

void RotateScriptSmooth::Update() {
  if (!_transform) return;
  _transform->SetLocalEulerAngles(_transform->localEulerAngles() + rotateVector * engine::Time::unscaledDeltaTime);
}

void RotateScriptSmooth::Reflect(engine::TypeBuilder<RotateScriptSmooth>& t) {
  t.Field("abc", &RotateScriptSmooth::abc).Field("rotateVector", &RotateScriptSmooth::rotateVector);
}

// ---- RotateScriptSnap ----

void RotateScriptSnap::OnEnable() { StartCoroutine(Snap()); }

engine::Routine RotateScriptSnap::Snap() {
  while (true) {
    // Waits first, so the starting angle is held for one interval. With the defaults, eight steps
    // of -45 make a full turn in about 0.8 s.
    co_await engine::RealSeconds{time};
    engine::Vector3 e = transform()->localEulerAngles();
    e.z += angle;
    transform()->SetLocalEulerAngles(e);
  }
}

void RotateScriptSnap::Reflect(engine::TypeBuilder<RotateScriptSnap>& t) {
  t.Field("time", &RotateScriptSnap::time).Field("angle", &RotateScriptSnap::angle);
}

// ---- NoInternetPanel ----

void NoInternetPanel::Start() {
  if (popup) popup->SetActive(false);
  if (continueButton) {
    engine::Ref<NoInternetPanel> self(this);
    // Remembers the button actually bound, so OnDestroy removes the listener from it even if
    // continueButton is reassigned.
    m_BoundButton = continueButton;
    m_Click = continueButton->onClick.AddListener([self] {
      if (self) self->OnContinueClick();
    });
  }
  engine::Ref<NoInternetPanel> self(this);
  m_Disconnected = Kernel::OnInternetDisconnected.Add([self] {
    if (self) self->OnNoInternet();
  });
}

void NoInternetPanel::OnDestroy() {
  // The kernel's event is static and outlives this panel, so the handler must be taken off here.
  if (m_Disconnected) Kernel::OnInternetDisconnected.Remove(m_Disconnected);
  if (m_Click && m_BoundButton) m_BoundButton->onClick.RemoveListener(m_Click);
  m_Disconnected = {};
  m_Click = {};
}

void NoInternetPanel::OnNoInternet() {
  if (popup) popup->SetActive(true);
  if (!Kernel::NeedPauseGame.empty()) Kernel::NeedPauseGame.Invoke(true);
}

void NoInternetPanel::OnContinueClick() {
  if (popup) popup->SetActive(false);
  if (Kernel* k = Kernel::kernel()) k->WaitCheckInternet();
  if (!Kernel::NeedPauseGame.empty()) Kernel::NeedPauseGame.Invoke(false);
}

void NoInternetPanel::ContinueWhenOnline() {
  // Requires a visible popup, so returning to the app without one does not send an unpause. If
  // focus and pause callbacks both arrive, the second finds the popup already hidden by
  // OnContinueClick.
  if (popup && popup->activeSelf() && Kernel::IsInternetConnection()) OnContinueClick();
}

void NoInternetPanel::OnApplicationFocus(bool focused) {
  if (focused) ContinueWhenOnline();
}

void NoInternetPanel::OnApplicationPause(bool paused) {
  if (!paused) ContinueWhenOnline();
}

void NoInternetPanel::Reflect(engine::TypeBuilder<NoInternetPanel>& t) {
  t.Field("continueButton", &NoInternetPanel::continueButton)
      .Field("popup", &NoInternetPanel::popup)
      .Method("OnContinueClick", &NoInternetPanel::OnContinueClick);
}

ENGINE_REGISTER(LoadingTransition)
ENGINE_REGISTER(FadeScript)
ENGINE_REGISTER(RotateScriptSmooth)
ENGINE_REGISTER(RotateScriptSnap)
ENGINE_REGISTER(NoInternetPanel)

}  // namespace sdk
