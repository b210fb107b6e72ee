/*
 * Moves an object along a straight line by a hold step's progress. The two free functions hold the
 * logic: one records the ends, the other places the object between them.
 */
#include "mechanics/MoveObjectByHoldProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "mechanics/HoldProgressSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

void MoveByProgress(engine::GameObject* obj, engine::Vector2 start, engine::Vector2 target, float p) {
  // Progress that falls back to 0 leaves the object where it was last put; it does not return to
  // the start.
  if (!obj || p == 0) return;
  p = std::min(p, 1.f);
  // With start x 2 and target x 6, p 0.25 gives x 3, and p 1.3, capped to 1, gives x 6.
  obj->transform()->SetPosition({start.x + (target.x - start.x) * p, start.y + (target.y - start.y) * p, 0});
}

void TakeMoveEnds(engine::GameObject* obj, engine::GameObject* target, engine::Vector2& start, engine::Vector2& end) {
  if (obj) {
    engine::Vector3 p = obj->transform()->position();
    start = {p.x, p.y};
  }
  if (target) {
    engine::Vector3 p = target->transform()->position();
    end = {p.x, p.y};
  }
}

void MoveObjectByHoldProgress::Awake() { TakeMoveEnds(move_obj.get(), move_target.get(), startPos, targetPos); }

void MoveObjectByHoldProgress::Update() {
  // The field's type does not offer the interface, so it is looked up at run time; an unset
  // reference or a step without it gives null and nothing moves.
  auto* hold = dynamic_cast<HoldProgressSource*>(dragHold.get());
  if (!hold || !hold->IsHoldActive()) return;
  float p = hold->GetProgress();
  progress = std::min(p, 1.f);
  MoveByProgress(move_obj.get(), startPos, targetPos, p);
}

void MoveObjectByHoldProgress::Reflect(engine::TypeBuilder<MoveObjectByHoldProgress>& t) {
  t.Field("move_obj", &MoveObjectByHoldProgress::move_obj)
      .Field("move_target", &MoveObjectByHoldProgress::move_target)
      .Field("dragHold", &MoveObjectByHoldProgress::dragHold);
}

ENGINE_REGISTER(MoveObjectByHoldProgress)

}  // namespace game
