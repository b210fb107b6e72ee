#pragma once
// The pointer handler interfaces interface components implement.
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
#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  // The pointer came over this object or one of its children.
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  // The pointer left this object and its children.
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  // A press began on this object, the nearest down handler under the pointer.
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // The press this object took ended, wherever the pointer is.
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Released over the object that took the press.
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  // The pointer moved the drag threshold from the press point.
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // The dragging pointer moved (each frame it moves).
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  // The dragging pointer was released (after the click).
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
