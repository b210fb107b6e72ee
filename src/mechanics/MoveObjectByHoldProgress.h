#pragma once
// Slides an object from where it was when the follower woke to a target
// object's position with a hold step's progress, every frame while the
// step runs; progress 0 is skipped; the object's z is set to 0.
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class InteractiveItem;

class MoveObjectByHoldProgress : public engine::Script {
  ENGINE_OBJECT(MoveObjectByHoldProgress, engine::Script)
 public:
  engine::Ref<engine::GameObject> move_obj;
  engine::Ref<engine::GameObject> move_target;
  engine::Ref<InteractiveItem> dragHold;  // a hold step offering HoldProgressSource
  float progress = 0;
  engine::Vector2 startPos;
  engine::Vector2 targetPos;

  void Awake() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<MoveObjectByHoldProgress>& t);
};

// Moves `obj` to start + (target - start) x min(p, 1), at z 0; nothing at p 0.
void MoveByProgress(engine::GameObject* obj, engine::Vector2 start, engine::Vector2 target, float p);
// Takes the x and y of `obj` as `start` and of `target` as `end`; an unset
// object leaves its end as it was.
void TakeMoveEnds(engine::GameObject* obj, engine::GameObject* target, engine::Vector2& start, engine::Vector2& end);

}  // namespace game
