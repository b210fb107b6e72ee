#pragma once
// Slides an object with a tap-and-hold step's progress, every frame while
// the step runs: from where the object was to the target's position, both
// taken each time the follower is enabled; progress 0 is skipped; z 0.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class ClickHold;

class MoveObjByClickHold : public engine::Script {
  ENGINE_OBJECT(MoveObjByClickHold, engine::Script)
 public:
  engine::Ref<engine::GameObject> move_obj;
  engine::Ref<engine::GameObject> move_target;
  engine::Ref<ClickHold> clickHold;
  float progress = 0;
  engine::Vector2 startPos;
  engine::Vector2 targetPos;
  engine::AnimationCurve m_Curve;

  void OnEnable() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<MoveObjByClickHold>& t);
};

}  // namespace game
