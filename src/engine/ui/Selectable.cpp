#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSpace.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const { return interactable && ResolveGroups(*gameObject()).interactable; }

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (m_Pressed) return State::Pressed;
  if (EventSystem::currentSelectedGameObject() == gameObject()) return State::Selected;
  if (m_Hovered) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint() const {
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
  m_Pressed = m_Hovered = false;
  SnapTransition();
}

void Selectable::SnapTransition() {
  m_To = TargetTint();
  m_Fading = false;
  if (targetGraphic) targetGraphic->SetTint(m_To);
}

void Selectable::Update() {
  if (!targetGraphic) return;
  Color want = TargetTint();
  if (!(want == m_To)) {
    m_From = targetGraphic->tint();
    m_To = want;
    m_FadeTime = 0;
    m_Fading = colors.fadeDuration > 0;
    if (!m_Fading) targetGraphic->SetTint(m_To);
  }
  if (m_Fading) {
    // Unscaled: buttons keep animating while the game is paused.
    m_FadeTime += Time::unscaledDeltaTime;
    float t = Mathf::Clamp01(m_FadeTime / colors.fadeDuration);
    targetGraphic->SetTint(Color::Lerp(m_From, m_To, t));
    if (t >= 1) m_Fading = false;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) m_Pressed = true;
}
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

// ---------------------------------------------------------------- Button

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : m_Toggles)
    if (r.get() == t) return;
  m_Toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(m_Toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  auto toggles = m_Toggles;
  for (auto& r : toggles)
    if (r && r.get() != on && r->isOn) r->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Ref<Toggle>& r) { return r && r->isOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : m_Toggles)
    if (r && r->isOn) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  allowSwitchOff = true;
  auto toggles = m_Toggles;
  for (auto& r : toggles)
    if (r) r->Set(false, sendCallback);
  allowSwitchOff = old;
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// ---------------------------------------------------------------- Toggle

void Toggle::SetGroup(ToggleGroup* g) {
  if (m_RegisteredGroup) m_RegisteredGroup->UnregisterToggle(this);
  group = g;
  m_RegisteredGroup = nullptr;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    m_RegisteredGroup = g;
    if (isOn) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group) {
    group->RegisterToggle(this);
    m_RegisteredGroup = group;
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (m_RegisteredGroup) m_RegisteredGroup->UnregisterToggle(this);
  m_RegisteredGroup = nullptr;
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (isOn == on) return;
  // In a group that needs one toggle on, the last one on stays on.
  if (!on && group && !group->allowSwitchOff && m_RegisteredGroup && group->ActiveToggles().size() <= 1 && isOn &&
      IsActive())
    return;
  isOn = on;
  if (on && m_RegisteredGroup) m_RegisteredGroup->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) {
    onValueChanged.Invoke(isOn);
    onValueChangedCalls.Invoke(MethodArg(isOn));
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetCrossFadeAlpha(isOn ? 1.f : 0.f);
}

void Toggle::Update() {
  Selectable::Update();
  ShowGraphic();  // isOn may have been written directly
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("onValueChanged", &Toggle::onValueChangedCalls)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

// ---------------------------------------------------------------- Slider

float Slider::ClampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (changed && notify) {
    onValueChanged.Invoke(value);
    onValueChangedCalls.Invoke(MethodArg(value));
  }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  auto setAxis = [a](Vector2& v, float f) { (a == 0 ? v.x : v.y) = f; };
  if (fillRect) {
    Vector2 amin = fillRect->anchorMin, amax = fillRect->anchorMax;
    setAxis(amin, reversed() ? 1 - n : 0);
    setAxis(amax, reversed() ? 1 : n);
    if (amin != fillRect->anchorMin || amax != fillRect->anchorMax) fillRect->SetAnchors(amin, amax);
  }
  if (handleRect) {
    Vector2 amin = handleRect->anchorMin, amax = handleRect->anchorMax;
    float p = reversed() ? 1 - n : n;
    setAxis(amin, p);
    setAxis(amax, p);
    if (amin != handleRect->anchorMin || amax != handleRect->anchorMax) handleRect->SetAnchors(amin, amax);
  }
}

void Slider::SetFromScreen(Vector2 screen) {
  RectTransform* area = nullptr;
  if (handleRect) area = dynamic_cast<RectTransform*>(handleRect->parent());
  if (!area && fillRect) area = dynamic_cast<RectTransform*>(fillRect->parent());
  if (!area) area = rectTransform();
  Vector2 local;
  if (!area || !ScreenToLocal(*area, screen, local)) return;
  Rect r = area->rect();
  float size = axis() == 0 ? r.width : r.height;
  if (size <= 0) return;
  float n = Mathf::Clamp01(((axis() == 0 ? local.x : local.y) - (axis() == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value = ClampValue(value);
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsActive() && IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsActive() && IsInteractable()) SetFromScreen(e.position);
}

ENGINE_ENUM(Slider::Direction, {Slider::Direction::LeftToRight, "LeftToRight"},
            {Slider::Direction::RightToLeft, "RightToLeft"}, {Slider::Direction::BottomToTop, "BottomToTop"},
            {Slider::Direction::TopToBottom, "TopToBottom"})

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("onValueChanged", &Slider::onValueChangedCalls)
      .Method("SetValue", &Slider::SetValue);
}

ENGINE_REGISTER(Selectable)
ENGINE_REGISTER(Button)
ENGINE_REGISTER(ToggleGroup)
ENGINE_REGISTER(Toggle)
ENGINE_REGISTER(Slider)

}  // namespace engine
