/*
 * Polls a tap-and-hold step and turns its progress into an object's position, using the helpers
 * shared with MoveObjectByHoldProgress.
 */
#include "mechanics/MoveObjByClickHold.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "mechanics/MoveObjectByHoldProgress.h"
#include "sequence/ClickObject.h"

namespace game {

// Enabling again midway makes the object's current place the new start.
void MoveObjByClickHold::OnEnable() { TakeMoveEnds(move_obj.get(), move_target.get(), startPos, targetPos); }

void MoveObjByClickHold::Update() {
  if (!clickHold || !clickHold->ACTIVE) return;
  float p = clickHold->GetProgress();
  progress = std::min(p, 1.f);
  // The uncapped value can be passed on, since MoveByProgress caps it itself.
  MoveByProgress(move_obj.get(), startPos, targetPos, p);
}

void MoveObjByClickHold::Reflect(engine::TypeBuilder<MoveObjByClickHold>& t) {
  t.Field("move_obj", &MoveObjByClickHold::move_obj)
      .Field("move_target", &MoveObjByClickHold::move_target)
      .Field("clickHold", &MoveObjByClickHold::clickHold)
      .Field("m_Curve", &MoveObjByClickHold::m_Curve);
}

ENGINE_REGISTER(MoveObjByClickHold)

}  // namespace game
