#pragma once
// Holds its step list until every interactive step on its direct child
// objects has ended, in any order. It does not start its children: other
// actions start them, or they act on their own.
#include <vector>

#include "mechanics/WaitStep.h"

namespace game {

class ParallelInteractiveItem : public WaitStep {
  ENGINE_OBJECT(ParallelInteractiveItem, WaitStep)
 public:
  std::vector<engine::Ref<InteractiveItem>> m_InteractiveItems;  // rebuilt at the start hook
  int m_TaskDone = 0;  // counts the checks that found an unfinished child

  // Collects the interactive steps of the direct children (inactive ones
  // included), in hierarchy order, and takes over their end reports.
  void Start() override;
  // Started with every child already ended (or with none): ends at once.
  void StartTween() override;
  void OnItemChildDone(InteractiveItem* item);
  // Ends the step when every child has ended.
  void CheckIsDone();
  // True when every child has ended (also for no children).
  bool IsDone();

  static void Reflect(engine::TypeBuilder<ParallelInteractiveItem>& t);

 private:
  bool m_Collected = false;
};

}  // namespace game
