#pragma once
// A world object dragged with the pointer through its own 2D collider,
// outside any step list; released within the magnet radius of its end
// point it is pulled there, a fixed distance per frame.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class DragAndDrop2 : public engine::Script {
  ENGINE_OBJECT(DragAndDrop2, engine::Script)
 public:
  engine::Ref<engine::GameObject> endPosition;
  float magnetRadius = 60;  // world units, in x and y
  float step = 100;         // pull speed: step x the fixed step length per frame
  std::function<void()> isDone;  // not invoked
  engine::Vector3 offset;        // run-time: object minus pointer at the press

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  engine::Vector3 MouseWorldPosition() const;
  // Moves the object towards (end x, end y, 0) by at most step x the fixed
  // step length each frame until its x and y match the end point.
  engine::Routine MoveToTarget(engine::Vector2 end);

  static void Reflect(engine::TypeBuilder<DragAndDrop2>& t);
};

// One frame of a pull of `t` towards (end x, end y, 0) by at most
// `maxDistance`; false once x and y already match the end point.
bool PullTowards(engine::Transform* t, engine::Vector2 end, float maxDistance);

}  // namespace game
