#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rect
// when unset) on the enabled axes; released, it keeps moving with inertia
// and springs back inside the bounds (elastic) or stops at them (clamped).
// Runs on unscaled time.
#include "engine/core/Delegate.h"
#include "engine/core/Events.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ENGINE_OBJECT(ScrollRect, UIBehaviour)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Vector2 velocity;
  // The normalised position, after every change of it.
  Delegate<Vector2> onValueChanged;
  EventList onValueChangedCalls;

  // 0 shows the left / bottom end of the content, 1 the right / top end.
  Vector2 normalizedPosition();
  // Moves the content to a normalised position (0..1 per axis) and stops the motion on both axes.
  void SetNormalizedPosition(Vector2 p);
  // The x of normalizedPosition().
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  // The y of normalizedPosition().
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  // Moves the content along x only and stops the x motion.
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  // Moves the content along y only and stops the y motion.
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
  // Stops the inertia at once.
  void StopMovement() { velocity = {}; }
  // Between a begin drag and its end drag.
  bool isDragging() const { return m_Dragging; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<ScrollRect>& t);

 private:
  RectTransform* viewRect() const;
  // The content's and view's rectangles in the view's local space.
  void Bounds(Rect& view, Rect& contentBounds) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  void SetNormalizedAxis(int axis, float v);
  bool m_Dragging = false;
  Vector2 m_PointerStart, m_ContentStart, m_PrevPosition;
  bool m_HasPrev = false;
  Vector2 m_PrevNormalized{-1, -1};
};

}  // namespace engine
