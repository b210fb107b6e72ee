#pragma once
// Pointer events for interface elements: the raycaster interface the UI
// layer implements, the event data, the handler interfaces UI components
// implement, and the event-system settings.
//
// Each frame, for each pointer, the registered raycasters are asked in
// decreasing priority; the first hit of the first one that reports any is
// the object under the pointer. Handlers are looked up from that object up
// through its parents, on enabled components of active objects:
// - enter/exit go to every handler on the objects entered or left;
// - down goes to the nearest IPointerDownHandler (the press object; when
//   there is none, the nearest IPointerClickHandler takes the press);
// - up goes to the press object on release, wherever the pointer is; click
//   follows when the nearest IPointerClickHandler under the release point is
//   the press object;
// - a drag begins once the pointer has moved the drag threshold (10 px)
//   from the press point, at the nearest IDragHandler: begin drag, then
//   drag on every frame the pointer moves; a drag object other than the
//   press object takes the pointer (the press object gets up, no click);
//   end drag on release, after click.
// While a UI object is under a pointer, world colliders do not get it.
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
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Finds the interface objects under a screen point. The UI layer implements
// it per canvas and registers it while enabled.
class PointerRaycaster {
 public:
  virtual ~PointerRaycaster();
  // Appends the hits under the point, front-most first; true when any.
  // Only objects that block raycasts should be reported.
  virtual bool Raycast(Vector2 screenPosition, std::vector<PointerHit>& hits) = 0;
  // Higher first.
  virtual int Priority() const { return 0; }
};

// Settings and state of the current world's event system.
class EventSystem {
 public:
  static void RegisterRaycaster(PointerRaycaster* r);
  static void UnregisterRaycaster(PointerRaycaster* r);

  // True when an interface object is under the pointer (-1: the mouse,
  // i.e. pointer 0).
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The object that took the last press (null when the press hit nothing).
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);
  // Off: interface objects get no pointer events and block nothing.
  static bool enabled();
  static void SetEnabled(bool on);
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int px);
  // The event data of a pointer (null when it has none yet).
  static const PointerEventData* GetPointerData(int pointerId);
};

}  // namespace engine
