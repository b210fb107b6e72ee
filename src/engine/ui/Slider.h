#pragma once
// A value between minValue and maxValue set by pressing or dragging along
// its direction; the fill and handle rects follow the value.
#include "engine/core/Delegate.h"
#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
  ENGINE_OBJECT(Slider, Selectable)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  // The value (set it with SetValue to notify; a direct write is shown
  // from the next frame without notifying).
  float value = 0;
  Delegate<float> onValueChanged;
  EventList onValueChangedCalls;

  // Sets the value (clamped, rounded with wholeNumbers); listeners run when it changed.
  void SetValue(float v);
  // The same without running the listeners.
  void SetValueWithoutNotify(float v);
  // The value as 0..1 from minValue to maxValue (0 when they are equal).
  float normalizedValue() const;
  // Sets the value from 0..1 between minValue and maxValue; listeners run when it changed.
  void SetNormalizedValue(float n);
  // Moves the value to the pointer at `screen`, as a press or drag does.
  void SetFromScreen(Vector2 screen);
  // Places the fill and handle for the current value.
  void UpdateVisuals();

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

}  // namespace engine
