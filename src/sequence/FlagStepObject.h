#pragma once
// A step action that keeps its step until it has been flagged endTime times
// (OnEndTween called from an event list, another action or SkipStep); then
// it starts its done holder's actions and reports its end.
#include "sequence/TweenEventModel.h"

namespace game {

class FlagStepObject : public TweenEventModel {
  ENGINE_OBJECT(FlagStepObject, TweenEventModel)
 public:
  int endTime = 1;
  int timeTween = 0;  // flags counted so far
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;

  // One frame after the start, PlayAction after m_Delay; no end report.
  engine::Routine IETween() override;
  void OnEndTween() override;

  static void Reflect(engine::TypeBuilder<FlagStepObject>& t);
};

}  // namespace game
