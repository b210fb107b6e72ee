/*
 * Converts between a value, its 0..1 position and the pointer, and places the fill and handle
 * through their anchors. Presses and drags go through SetFromScreen and SetNormalizedValue to Set,
 * the one place that raises the events. UpdateVisuals also runs every frame, so changes to the
 * range or direction show without a call.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/ui/CanvasSpace.h"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse, such as 10 to 0. Between 0 and 10, 12.4 gives 10, and with
  // wholeNumbers 6.5 gives 7.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  // Compared after clamping, so pushing further past a limit raises no event. The value and
  // visuals are updated before listeners run, so they see the new state.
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
  // Equal limits would divide by zero. A reversed range works: from 10 to 0, a value of 2.5 gives
  // 0.75.
  if (maxValue == minValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  auto setAxis = [a](Vector2& v, float f) { (a == 0 ? v.x : v.y) = f; };
  // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its
  // anchors. SetAnchors is skipped when nothing moved, since this runs each frame.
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
  // The parent is used because its rectangle stays put while the handle moves with the value. A
  // parent that isn't a RectTransform falls through to the next choice.
  if (handleRect) area = dynamic_cast<RectTransform*>(handleRect->parent());
  if (!area && fillRect) area = dynamic_cast<RectTransform*>(fillRect->parent());
  if (!area) area = rectTransform();
  Vector2 local;
  if (!area || !ScreenToLocal(*area, screen, local)) return;
  Rect r = area->rect();
  float size = axis() == 0 ? r.width : r.height;
  if (size <= 0) return;
  // For an area from -100 and 200 wide, a local x of -50 gives 0.25, or 0.75 once reversed.
  float n = Mathf::Clamp01(((axis() == 0 ? local.x : local.y) - (axis() == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // A value set before enabling may lie outside the range; it is corrected here without running
  // listeners.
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
  // Here the name onValueChanged stands for the call list, not the C++ delegate.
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

ENGINE_REGISTER(Slider)

}  // namespace engine
