#pragma once
// Step actions that play a scripted pour or sprinkle with a draggable
// ingredient. With T = m_Time and d = T / 5: the ingredient (untouchable from
// here to the end of its return) flies to the target in 2T/5 while its
// picture tilts to rotateAngle; then
// - pour: the picture nudges 0.4 units in `direction` (d/4), the effect
//   shows for d/2, it nudges back (d/4), the effect hides, the result shows
//   and the result actions start; after waitWhenPouring the return starts
//   d later;
// - sprinkle: the picture shakes up 0.3, down to -0.2 (effect and result
//   shown, result actions started), back (d/3 each); the return starts d
//   after the shake began.
// The return undoes the drag look, runs the snap-back check, turns the
// picture back to returnRotateAngle over T/3 and makes the ingredient
// touchable again. Like every step action they let the step go on one frame
// after their start.
#include <vector>

#include "engine/core/EnumNames.h"
#include "sequence/TweenEventModel.h"

namespace game {

class DraggableItem;

enum class PourDirection { Right = 0, Left = 1, Up = 2, Down = 3 };
ENGINE_ENUM(PourDirection, {PourDirection::Right, "Right"}, {PourDirection::Left, "Left"}, {PourDirection::Up, "Up"},
            {PourDirection::Down, "Down"})

class PlayAnimPour : public TweenEventModel {
  ENGINE_OBJECT(PlayAnimPour, TweenEventModel)
 public:
  static constexpr float kNudge = 0.4f;

  PourDirection direction = PourDirection::Right;
  engine::Ref<DraggableItem> draggableItem;
  engine::Ref<engine::GameObject> spriteHolder;
  engine::Ref<engine::GameObject> pourEffect;
  engine::Ref<engine::GameObject> pourObject;
  engine::Ref<engine::GameObject> pourTargetPosition;
  float waitWhenPouring = 0;
  float rotateAngle = 45;
  float returnRotateAngle = 0;
  engine::Ref<engine::GameObject> onPourTweenObject;
  std::vector<engine::Ref<TweenEventModel>> onPourTweens;

  void PlayAction() override;
  // The nudge and the pour at the target; `pourDuration` is d.
  virtual void Pouring(float pourDuration);
  // The world offset of the nudge for `direction`.
  engine::Vector3 NudgeOffset() const;

  static void Reflect(engine::TypeBuilder<PlayAnimPour>& t);

 private:
  // The return, `delay` scaled seconds from now.
  void ReturnAfter(float delay);
};

}  // namespace game
