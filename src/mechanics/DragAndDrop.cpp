/*
 * Moves an object with the pointer by way of the mouse callbacks and, on release, looks for a drop
 * area under the pointer. The press stores the gap between object and pointer, and each drag call
 * adds it back, so the press has to come first. The conversion from screen to world is a free
 * function that works for any given depth.
 */
#include "mechanics/DragAndDrop.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

engine::Vector3 PointerWorldAtDepth(engine::Vector3 depthOf) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return depthOf;
  engine::Vector3 mouse = engine::Input::mousePosition();
  // The screen point needs a depth in z before it can be taken back to world space; the object's
  // own depth keeps it on its plane.
  mouse.z = cam->WorldToScreenPoint(depthOf).z;
  return cam->ScreenToWorldPoint(mouse);
}

void DragAndDrop::Awake() { collider = GetComponent<engine::Collider2D>(); }

engine::Vector3 DragAndDrop::MouseWorldPosition() const { return PointerWorldAtDepth(transform()->position()); }

// Keeps the grabbed spot under the pointer: object at x 5 and pointer at 3 give 2, so a pointer at
// 10 puts the object at 12.
void DragAndDrop::OnMouseDown() { offset = transform()->position() - MouseWorldPosition(); }

void DragAndDrop::OnMouseDrag() { transform()->SetPosition(MouseWorldPosition() + offset); }

void DragAndDrop::OnMouseUp() {
  // Off while querying, so the query cannot find the object itself.
  if (collider) collider->SetEnabled(false);
  engine::Vector3 pointer = MouseWorldPosition();
  // The drop area is what lies under the pointer.
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({pointer.x, pointer.y});
  if (hit) {
    engine::GameObject* area = hit->gameObject();
    // Tag and name must both match, and the single collider returned by the query is the one
    // tested.
    if (area->tag == destinationTag && area->name() == destinationName) {
      engine::Vector3 at = area->transform()->position();
      at.z -= 0.01f;
      transform()->SetPosition(at);
    }
  }
  // Switched on again whether or not an area was found; otherwise the object could not be grabbed
  // again.
  if (collider) collider->SetEnabled(true);
  origin = pointer;
  direction = {0, 0, 0};
}

void DragAndDrop::Reflect(engine::TypeBuilder<DragAndDrop>& t) {
  t.Field("destinationTag", &DragAndDrop::destinationTag).Field("destinationName", &DragAndDrop::destinationName);
}

ENGINE_REGISTER(DragAndDrop)

}  // namespace game
