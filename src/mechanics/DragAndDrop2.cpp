/*
 * Drags an object by a stored offset and, on a release close enough to the end point, starts a
 * coroutine that pulls it in. Each frame of the pull is one call of PullTowards, a free function
 * whose result tells the loop whether to go on.
 */
#include "mechanics/DragAndDrop2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "mechanics/DragAndDrop.h"

namespace game {

bool PullTowards(engine::Transform* t, engine::Vector2 end, float maxDistance) {
  engine::Vector3 p = t->position();
  float dx = p.x - end.x, dy = p.y - end.y;
  // Compares squares: 1e-10 means a distance of 0.00001, so rounding cannot keep the pull going.
  if (dx * dx + dy * dy < 1e-10f) return false;
  // z heads for 0 along with x and y, whatever the depth of the end point's object.
  engine::Vector3 target{end.x, end.y, 0};
  t->SetPosition(engine::Vector3::MoveTowards(p, target, maxDistance));
  return true;
}

engine::Vector3 DragAndDrop2::MouseWorldPosition() const { return PointerWorldAtDepth(transform()->position()); }

void DragAndDrop2::OnMouseDown() { offset = transform()->position() - MouseWorldPosition(); }

void DragAndDrop2::OnMouseDrag() { transform()->SetPosition(MouseWorldPosition() + offset); }

void DragAndDrop2::OnMouseUp() {
  if (!endPosition) return;
  engine::Vector3 p = transform()->position(), e = endPosition->transform()->position();
  float dx = p.x - e.x, dy = p.y - e.y;
  // Squared distances spare a root. With radius 60, an object 30 and 40 away gives 2500 < 3600 and
  // is pulled; at exactly 60 it is not.
  if (dx * dx + dy * dy < magnetRadius * magnetRadius) StartCoroutine(MoveToTarget({e.x, e.y}));
}

// With step 100 and a fixed step length of 0.02, each frame covers at most 2 units.
engine::Routine DragAndDrop2::MoveToTarget(engine::Vector2 end) {
  while (PullTowards(transform(), end, step * engine::Time::fixedDeltaTime)) co_await engine::NextFrame{};
}

void DragAndDrop2::Reflect(engine::TypeBuilder<DragAndDrop2>& t) {
  t.Field("endPosition", &DragAndDrop2::endPosition)
      .Field("magnetRadius", &DragAndDrop2::magnetRadius)
      .Field("step", &DragAndDrop2::step);
}

ENGINE_REGISTER(DragAndDrop2)

}  // namespace game
