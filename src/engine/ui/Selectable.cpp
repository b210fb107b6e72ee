/*
 * Derives a visual state from pointer flags, the event system's selection and the interactable
 * checks, and drives the target graphic's tint towards that state's colour. The pointer handlers
 * just set flags; Update polls the resulting colour and starts a fade when it differs from the
 * last goal, m_To. A change in a canvas group or in the selection therefore needs no notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && ResolveGroups(*gameObject()).interactable; }

Selectable::State Selectable::currentState() const {
  // Tested before the flags, which stay as they are: a widget made interactable again during a
  // press shows Pressed.
  if (!IsInteractable()) return State::Disabled;
  if (m_Pressed) return State::Pressed;
  if (EventSystem::currentSelectedGameObject() == gameObject()) return State::Selected;
  if (m_Hovered) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint() const {
  // White leaves the graphic's own colour as it is, so switching to None also removes an earlier
  // tint.
  if (transition != Transition::ColorTint) return Color::white();
  Color c;
  switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Selected: c = colors.selectedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // A press or hover from before the component was disabled is not carried over.
  m_Pressed = m_Hovered = false;
  SnapTransition();
}

void Selectable::SnapTransition() {
  // m_To must be set along with the tint, or the next Update would take the difference for a new
  // goal and fade.
  m_To = TargetTint();
  m_Fading = false;
  if (targetGraphic) targetGraphic->SetTint(m_To);
}

void Selectable::Update() {
  if (!targetGraphic) return;
  Color want = TargetTint();
  if (!(want == m_To)) {
    // Starting from the tint shown now, not from the old goal, avoids a jump when the state
    // changes in mid-fade.
    m_From = targetGraphic->tint();
    m_To = want;
    m_FadeTime = 0;
    m_Fading = colors.fadeDuration > 0;
    if (!m_Fading) targetGraphic->SetTint(m_To);
  }
  if (m_Fading) {
    // Unscaled: buttons keep animating while the game is paused.
    m_FadeTime += Time::unscaledDeltaTime;
    // With a duration of 0.1 and frames of 0.02 s, t goes 0.2, 0.4 and so on, and the fade ends on
    // the fifth frame.
    float t = Mathf::Clamp01(m_FadeTime / colors.fadeDuration);
    targetGraphic->SetTint(Color::Lerp(m_From, m_To, t));
    if (t >= 1) m_Fading = false;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) m_Pressed = true;
}
// Cleared without an interactable check, so a widget disabled during a press doesn't stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { m_Pressed = false; }
void Selectable::OnPointerEnter(PointerEventData&) { m_Hovered = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_Hovered = false; }

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

ENGINE_ENUM(Selectable::Transition, {Selectable::Transition::None, "None"},
            {Selectable::Transition::ColorTint, "ColorTint"})

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic);
}

ENGINE_REGISTER(Selectable)

}  // namespace engine
