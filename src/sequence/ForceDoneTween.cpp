/*
 * Ends another action early, but only if ItemIsCurrent finds that its step is at that action now.
 */
#include "sequence/ForceDoneTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "sequence/TweenSequence.h"

namespace game {

bool ForceDoneTween::ItemIsCurrent() const {
  if (!m_Item) return false;
  // The search begins at the parent, so a TweenStep on the item's own object is not taken as its
  // holder.
  engine::GameObject* parent = m_Item->gameObject()->ParentObject();
  TweenStep* step = parent ? parent->GetComponentInParent<TweenStep>(true) : nullptr;
  if (!step) return true;
  auto& list = step->m_ListTween;
  int i = step->m_CurTweenIndex;
  // The index is checked against the list before it is used.
  return step->IsRunning() && i >= 0 && i < static_cast<int>(list.size()) && list[i].get() == m_Item.get();
}

void ForceDoneTween::PlayAction() {
  if (ItemIsCurrent()) m_Item->OnEndTween();
}

void ForceDoneTween::Reflect(engine::TypeBuilder<ForceDoneTween>& t) { t.Field("m_Item", &ForceDoneTween::m_Item); }

ENGINE_REGISTER(ForceDoneTween)

}  // namespace game
