/*
 * Keeps one selection state, chosenIndex with isOnItem, fed by the options' trigger callbacks and
 * read when the tool is released. Entering an option sets the state and starts the tweens found
 * under it; leaving clears it and starts the unselect actions. The release then switches the
 * cards, starts the chosen option's done actions and reports the end, in that order. Start
 * installs the callbacks, so it has to run before a drag can have an effect here.
 */
#include "mechanics/ChooseOptionByDraggableObject.h"

#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/ChooseItemByDraggleObject.h"
#include "sequence/DraggableItem.h"

namespace game {

void ChooseOptionByDraggableObject::Start() {
  // The callbacks capture this handle instead of a bare this, and each tests it before calling in.
  engine::Ref<ChooseOptionByDraggableObject> self = this;
  for (auto& o : m_ListOption) {
    if (!o) continue;
    o->m_OnTrigger = [self](ChooseItemByDraggleObject* x, int k) {
      if (self) self->OnTrigger(x, k);
    };
    o->OnEndTrigger = [self](ChooseItemByDraggleObject* x, int k, const std::string& p, const std::vector<std::string>& ps) {
      if (self) self->OnEndTrigger(x, k, p, ps);
    };
  }
  if (m_DragItem)
    m_DragItem->m_OnEndDrag.Assign([self](DraggableItem* i) {
      if (self) self->EndDrag(i);
    });
  // A short list is logged but does not stop the step, because EndDrag checks the bounds itself.
  // With 3 cards and 2 managers, option 3 still shows its card but switches no scratch object.
  if (scratchManager.size() < scratchCard.size())
    SimpleLog::LogError("ChooseOptionByDraggableObject on '" + GetName() + "': field scratchManager has " +
                        std::to_string(scratchManager.size()) + " entries for " + std::to_string(scratchCard.size()) +
                        " entries of scratchCard");
}

void ChooseOptionByDraggableObject::OnTrigger(ChooseItemByDraggleObject* option, int index) {
  chosenIndex = index;
  isOnItem = true;
  m_listSelectedTween.clear();
  if (option) {
    auto a = option->GetComponentsInChildren<TweenEventModel>(false);
    m_listSelectedTween.assign(a.begin(), a.end());
  }
  StartActions(m_listSelectedTween);
}

void ChooseOptionByDraggableObject::OnEndTrigger(ChooseItemByDraggleObject*, int, const std::string& path,
                                                 const std::vector<std::string>& paths) {
  chosenIndex = 0;
  isOnItem = false;
  StartActions(HolderActions(ActionsUnselectHolder.get()));
  animSkeletonPath = path;
  listAnimSkeletonPath = paths;
}

void ChooseOptionByDraggableObject::EndDrag(DraggableItem*) {
  // The first release on an option chooses; later releases choose nothing.
  if (!isOnItem || chosenIndex == 0 || Ended()) return;
  // i counts from 1 like the option numbers, hence the i - 1 on the lists. With chosenIndex 2 and
  // three cards, entry 1 is switched on and entries 0 and 2 off. An empty card entry also skips
  // its scratch manager.
  for (size_t i = 1; i <= scratchCard.size(); ++i) {
    bool mine = static_cast<int>(i) == chosenIndex;
    if (!scratchCard[i - 1]) continue;
    scratchCard[i - 1]->SetActive(mine);
    if (i - 1 < scratchManager.size() && scratchManager[i - 1]) scratchManager[i - 1]->gameObject()->SetActive(mine);
  }
  OnChooseDone();
  ReportEnd();
}

void ChooseOptionByDraggableObject::OnChooseDone() {
  // An index outside the list starts nothing: with two entries, option 3 returns here, and EndDrag
  // still reports the end.
  if (chosenIndex < 1 || chosenIndex > 3 || chosenIndex > static_cast<int>(listActionChooseDone.size())) return;
  StartActions(HolderActions(listActionChooseDone[static_cast<size_t>(chosenIndex - 1)].get()));
}

void ChooseOptionByDraggableObject::Reflect(engine::TypeBuilder<ChooseOptionByDraggableObject>& t) {
  t.Field("m_ListOption", &ChooseOptionByDraggableObject::m_ListOption)
      .Field("m_DragItem", &ChooseOptionByDraggableObject::m_DragItem)
      .Field("ActionsUnselectHolder", &ChooseOptionByDraggableObject::ActionsUnselectHolder)
      .Field("listActionChooseDone", &ChooseOptionByDraggableObject::listActionChooseDone)
      .Field("scratchCard", &ChooseOptionByDraggableObject::scratchCard)
      .Field("scratchManager", &ChooseOptionByDraggableObject::scratchManager);
}

ENGINE_REGISTER(ChooseOptionByDraggableObject)

}  // namespace game
