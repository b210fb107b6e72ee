/*
 * Collects the child steps, hooks their end reports and ends itself once a check finds all of them
 * done. Checks come from its own start and from each child's report.
 */
#include "mechanics/ParallelInteractiveItem.h"

#include "engine/core/Serialize.h"

namespace game {

void ParallelInteractiveItem::Start() {
  m_InteractiveItems.clear();
  engine::Transform* own = transform();
  engine::Ref<ParallelInteractiveItem> self = this;
  for (auto* item : GetComponentsInChildren<InteractiveItem>(true)) {
    // The parent test drops deeper descendants as well as other steps on this same object.
    if (item == this || item->transform()->parent() != own) continue;
    m_InteractiveItems.emplace_back(item);
    // Replaces whatever end callback the child had before.
    item->onDone = [self](InteractiveItem* i) {
      if (self) self->OnItemChildDone(i);
    };
  }
  m_Collected = true;
}

void ParallelInteractiveItem::StartTween() {
  WaitStep::StartTween();
  // Before its own start hook the children are not known yet; the check
  // then comes with the first child's end.
  if (m_Collected) CheckIsDone();
}

void ParallelInteractiveItem::OnItemChildDone(InteractiveItem*) { CheckIsDone(); }

void ParallelInteractiveItem::CheckIsDone() {
  if (IsDone()) OnEndInterativeTask();
}

bool ParallelInteractiveItem::IsDone() {
  for (auto& item : m_InteractiveItems) {
    // An unset entry is skipped and so does not hold the step up.
    if (item && !item->m_IsDone) {
      // The search stops at the first unfinished child, so one check adds at most 1, however many
      // are left.
      ++m_TaskDone;
      return false;
    }
  }
  return true;
}

void ParallelInteractiveItem::Reflect(engine::TypeBuilder<ParallelInteractiveItem>& t) {
  t.Field("m_InteractiveItems", &ParallelInteractiveItem::m_InteractiveItems)
      .Field("m_TaskDone", &ParallelInteractiveItem::m_TaskDone)
      .Method("CheckIsDone", &ParallelInteractiveItem::CheckIsDone);
}

ENGINE_REGISTER(ParallelInteractiveItem)

}  // namespace game
