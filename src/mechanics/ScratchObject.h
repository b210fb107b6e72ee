#pragma once
// The scratch step: the player rubs a tool over scratch cards. Starting
// the step prepares the cards (they follow the tool's drag collider with a
// brush of its box size, input on) and takes over the tool's start- and
// end-drag callbacks (assigned: other subscribers are dropped). At each
// release every card counts when its erased share is at least 0.8 (erase
// mode; then it is erased fully) or at most 0.2 (restore mode; then it is
// restored fully); when all count at one release the cards are completed,
// erase-mode covers fade out in 1 s and the task ends at once. The
// first-scratch actions run once, even before the step starts.
#include <functional>
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class DraggableItem;
class ScratchCard;

class ScratchObject : public InteractiveItem {
  ENGINE_OBJECT(ScratchObject, InteractiveItem)
 public:
  static constexpr float kEraseDone = 0.8f;
  static constexpr float kRestoreDone = 0.2f;
  static constexpr float kCoverFadeTime = 1;

  engine::Ref<DraggableItem> m_DraggableItem;
  std::vector<engine::Ref<ScratchCard>> m_ListScratchCard;
  bool actionOnTrigger = false;  // the first scratch has been seen
  engine::Ref<engine::GameObject> actionHolder;
  std::function<void()> OnDone;
  engine::Ref<engine::GameObject> soundOnDragHolder;
  engine::Ref<engine::GameObject> soundEndDragHolder;
  bool m_AutoFreeScratch = false;
  bool m_AutoEnableCard = true;

  void Start() override;
  // Prepares the cards and takes over the tool.
  engine::Routine IETween() override;
  // Watches for the first scratch (replaces the per-frame step logic).
  void Update() override;
  // Completes the cards and ends the task (once).
  void OnEndInterativeTask() override;
  void RunTween();
  void RunAction();
  void OnStartDrag(DraggableItem* item);
  void OnEndDrag(DraggableItem* item);

  static void Reflect(engine::TypeBuilder<ScratchObject>& t);

 private:
  bool m_Ended = false;
};

}  // namespace game
