/*
 * Places an interface element at the pointer on every drag event and, on release near the end
 * point, starts a coroutine to pull it in. The pull reuses PullTowards, so it stops by the same
 * tolerance and also brings z to 0.
 */
#include "mechanics/DragAndDropWithPivot.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "mechanics/DragAndDrop2.h"

namespace game {

void DragAndDropWithPivot::Start() {
  // The cast gives null when the object has a plain transform.
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  img = GetComponent<engine::Image>();
}

void DragAndDropWithPivot::OnDrag(engine::PointerEventData& e) {
  engine::Vector3 p = transform()->position();
  // No press offset is kept, so the element's position jumps to the pointer; z stays as it was.
  transform()->SetPosition({e.position.x, e.position.y, p.z});
}

void DragAndDropWithPivot::OnEndDrag(engine::PointerEventData&) {
  if (!endPosition) return;
  engine::Vector3 p = transform()->position(), end = endPosition->position();
  float dx = p.x - end.x, dy = p.y - end.y;
  // With radius 1, offsets of 0.6 and 0.6 give 0.72 < 1 and start the pull; a distance of exactly
  // 1 does not.
  if (dx * dx + dy * dy < magnetRadius * magnetRadius) StartCoroutine(MoveToTarget({end.x, end.y}));
}

engine::Routine DragAndDropWithPivot::MoveToTarget(engine::Vector2 end) {
  while (PullTowards(transform(), end, step * engine::Time::fixedDeltaTime)) co_await engine::NextFrame{};
}

void DragAndDropWithPivot::Reflect(engine::TypeBuilder<DragAndDropWithPivot>& t) {
  t.Field("endPosition", &DragAndDropWithPivot::endPosition)
      .Field("magnetRadius", &DragAndDropWithPivot::magnetRadius)
      .Field("step", &DragAndDropWithPivot::step)
      .Field("isLockPos", &DragAndDropWithPivot::isLockPos);
}

ENGINE_REGISTER(DragAndDropWithPivot)

}  // namespace game
