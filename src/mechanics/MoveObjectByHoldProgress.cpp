#include "mechanics/MoveObjectByHoldProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "mechanics/HoldProgressSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

void MoveByProgress(engine::GameObject* obj, engine::Vector2 start, engine::Vector2 target, float p) {
  if (!obj || p == 0) return;
  p = std::min(p, 1.f);
  obj->transform()->SetPosition({start.x + (target.x - start.x) * p, start.y + (target.y - start.y) * p, 0});
}

void MoveObjectByHoldProgress::Awake() {
  if (move_obj) {
    engine::Vector3 p = move_obj->transform()->position();
    startPos = {p.x, p.y};
  }
  if (move_target) {
    engine::Vector3 p = move_target->transform()->position();
    targetPos = {p.x, p.y};
  }
}

void MoveObjectByHoldProgress::Update() {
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
