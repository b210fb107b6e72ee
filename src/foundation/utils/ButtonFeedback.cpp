/*
 * Gives buttons a sound, a tracking report and a press animation. MyButton hooks itself to a
 * button's click in Awake, and each click goes to SoundConfig and then to tracking. TweenButton
 * turns pointer down and up into the virtual Press and Release, which TweenRotateButton overrides
 * to rotate instead of scale. Awake must run before the first press, since it records the resting
 * pose that Release returns to.
 */
#include "foundation/utils/ButtonFeedback.h"
#include "foundation/sound/SoundConfig.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "tracking/MyPartnerBridge_Tracking.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"

namespace game {

// ---- MyButton -----------------------------------------------------------------

void MyButton::Awake() {
  if (!m_BtnButton) m_BtnButton = gameObject()->GetComponent<engine::Button>();
  if (m_BtnButton) {
    // The listener belongs to the button, which may outlive this script; the reference is tested
    // so that a late click does nothing.
    engine::Ref<MyButton> self = this;
    m_BtnButton->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
  if (m_Placement.empty()) m_Placement = "Home";
}

void MyButton::OnClick() {
  if (auto* sounds = SoundConfig::getInstance()) sounds->PlaySoundClick();
  // Reported even when no sound config is available. The object's name is part of the report, so
  // renaming the object changes it.
  tracking::MyPartnerBridge_Tracking::ClickIcon(gameObject()->name(), m_Placement);
}

void MyButton::Reflect(engine::TypeBuilder<MyButton>& t) {
  t.Field("m_BtnButton", &MyButton::m_BtnButton).Field("m_Placement", &MyButton::m_Placement).Method("OnClick", &MyButton::OnClick);
}

ENGINE_REGISTER(MyButton)

namespace Utils {

using namespace engine::tween;

ENGINE_ENUM(TweenButtonType, {TweenButtonType::Default, "Default"}, {TweenButtonType::BigXSmallY, "BigXSmallY"},
            {TweenButtonType::Rotate, "Rotate"})

// ---- TweenButton --------------------------------------------------------------

void TweenButton::Awake() {
  // Recorded once, before a press can alter the scale, and overwrites any firstScale set
  // beforehand.
  engine::Vector3 s = transform()->localScale();
  firstScale = {s.x, s.y};
}

engine::Transform* TweenButton::Target() { return tweenObject ? tweenObject->transform() : transform(); }

bool TweenButton::CanPress() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  return button && button->enabled();
}

// Looser than CanPress on purpose: a button disabled while held down still gets its release and
// does not stay shrunk.
bool TweenButton::CanRelease() { return gameObject()->GetComponent<engine::Button>() != nullptr; }

void TweenButton::OnPointerDown(engine::PointerEventData&) {
  if (CanPress()) Press();
}

void TweenButton::OnPointerUp(engine::PointerEventData&) {
  if (CanRelease()) Release();
}

// The z scale stays 1: a zero depth scale would flatten whatever lies below.
void TweenButton::Press() {
  // With a firstScale of (2, 2), BigXSmallY goes to (2.2, 1.8) and the other types to (1.8, 1.8).
  // Working from firstScale rather than the current scale keeps quick repeated presses from adding
  // up.
  float x = firstScale.x * (tweenType == TweenButtonType::BigXSmallY ? 1.1f : 0.9f);
  DOScale(Target(), engine::Vector3{x, firstScale.y * 0.9f, 1}, duration).SetUpdate(ignoreTimeScale);
}

void TweenButton::Release() {
  DOScale(Target(), engine::Vector3{firstScale.x, firstScale.y, 1}, duration).SetUpdate(ignoreTimeScale);
}

void TweenButton::Reflect(engine::TypeBuilder<TweenButton>& t) {
  t.Field("duration", &TweenButton::duration)
      .Field("tweenObject", &TweenButton::tweenObject)
      .Field("ignoreTimeScale", &TweenButton::ignoreTimeScale)
      .Field("firstScale", &TweenButton::firstScale)
      .Field("tweenType", &TweenButton::tweenType);
}

ENGINE_REGISTER(TweenButton)

// ---- TweenRotateButton --------------------------------------------------------

void TweenRotateButton::Awake() {
  // The base call still records the scale, although the overrides below only rotate.
  TweenButton::Awake();
  auto positive = [](float a) {
    // fmod keeps the sign of its input, so negative angles need the extra turn: -90 becomes 270,
    // while 450 becomes 90.
    float r = std::fmod(a, 360.f);
    return r < 0 ? r + 360.f : r;
  };
  engine::Vector3 e = transform()->localEulerAngles();
  firstRotate = {positive(e.x), positive(e.y), positive(e.z)};
}

// rotateAngle is passed as the target angle itself, not added to firstRotate.
void TweenRotateButton::Press() { DOLocalRotate(Target(), rotateAngle, duration).SetUpdate(ignoreTimeScale); }

void TweenRotateButton::Release() { DOLocalRotate(Target(), firstRotate, duration).SetUpdate(ignoreTimeScale); }

void TweenRotateButton::Reflect(engine::TypeBuilder<TweenRotateButton>& t) {
  // Lists only the fields this class adds; the inherited ones are registered by TweenButton.
  t.Field("firstRotate", &TweenRotateButton::firstRotate).Field("rotateAngle", &TweenRotateButton::rotateAngle);
}

ENGINE_REGISTER(TweenRotateButton)

}  // namespace Utils
}  // namespace game
