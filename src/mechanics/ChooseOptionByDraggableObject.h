#pragma once
// Choose by dragging: the player drags a tool onto one of up to three
// options and lets go; that option's scratch card and done actions are kept
// and the step ends at once.
#include <string>
#include <vector>

#include "mechanics/DragStep.h"
#include "mechanics/ScratchObject.h"

namespace game {

class ChooseItemByDraggleObject;
class DraggableItem;

class ChooseOptionByDraggableObject : public DragStep {
  ENGINE_OBJECT(ChooseOptionByDraggableObject, DragStep)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_listSelectedTween;
  std::vector<engine::Ref<ChooseItemByDraggleObject>> m_ListOption;
  engine::Ref<DraggableItem> m_DragItem;
  engine::Ref<engine::GameObject> ActionsUnselectHolder;
  std::vector<engine::Ref<engine::GameObject>> listActionChooseDone;  // entry k-1: option k
  std::vector<engine::Ref<engine::GameObject>> scratchCard;
  // The scratch step of each option (its object is shown with the card).
  std::vector<engine::Ref<ScratchObject>> scratchManager;
  int chosenIndex = 0;  // 0: on no option
  bool isOnItem = false;
  std::string animSkeletonPath;
  std::vector<std::string> listAnimSkeletonPath;

  // Takes over the options' callbacks and the tool's release (replaced).
  void Start() override;
  void OnTrigger(ChooseItemByDraggleObject* option, int index);
  void OnEndTrigger(ChooseItemByDraggleObject* option, int index, const std::string& path,
                    const std::vector<std::string>& paths);
  void EndDrag(DraggableItem* item);
  void OnChooseDone();

  static void Reflect(engine::TypeBuilder<ChooseOptionByDraggableObject>& t);
};

}  // namespace game
