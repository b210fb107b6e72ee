#pragma once
// What pointer handlers receive: the pointer's position and movement, the
// objects it entered, pressed and drags, and the raycast hits of the press
// and of this frame.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class PointerRaycaster;

struct PointerHit {
  Ref<GameObject> gameObject;
  PointerRaycaster* module = nullptr;
  float distance = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = 0;
  Vector3 worldPosition;
  Vector2 screenPosition;
  // A hit on a live object.
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  int pointerId = 0;  // 0: the mouse's left button / first finger
  int button = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  PointerHit pointerCurrentRaycast;
  PointerHit pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;
  // Sets `used` for the rest of this dispatch (cleared at the pointer's next update).
  void Use() { used = true; }
  // The pointer moved since the last frame.
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace engine
