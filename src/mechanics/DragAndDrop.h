#pragma once
// A world object dragged with the pointer through its own 2D collider,
// outside any step list. Released over the drop area (an object with the
// given tag and name under the pointer) it snaps onto it, just in front;
// anywhere else it stays where the pointer left it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class Collider2D;
}

namespace game {

class DragAndDrop : public engine::Script {
  ENGINE_OBJECT(DragAndDrop, engine::Script)
 public:
  std::string destinationTag = "DropArea";
  std::string destinationName = "Rubbon_Yellow";
  engine::Ref<engine::Collider2D> collider;  // run-time: its own 2D collider
  engine::Vector3 offset;                    // run-time: object minus pointer at the press
  engine::Vector3 origin, direction;         // run-time: the last release query (debug drawing)

  void Awake() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  // The pointer in world space at the object's own depth before the main
  // camera (the object's position when there is no main camera).
  engine::Vector3 MouseWorldPosition() const;

  static void Reflect(engine::TypeBuilder<DragAndDrop>& t);
};

// The pointer's screen position taken to world space at the depth of
// `depthOf` before the main camera; `depthOf` itself without a main camera.
engine::Vector3 PointerWorldAtDepth(engine::Vector3 depthOf);

}  // namespace game
