/*
 * Alternates between two action lists on successive presses. Start collects both lists once from
 * their holders, and OnMouseDown flips m_Activate before anything else, so the report and the
 * chosen list both follow the new state. With m_Activate initially false, the first press reports
 * true and starts the activate list.
 */
#include "sequence/OnClickWithCondition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

namespace {
std::vector<engine::Ref<TweenEventModel>> AllActions(engine::GameObject* holder) {
  std::vector<engine::Ref<TweenEventModel>> out;
  if (holder)
    for (auto* a : holder->GetComponentsInChildren<TweenEventModel>(true)) out.emplace_back(a);
  return out;
}
}  // namespace

void OnClickWithCondition::Start() {
  m_ListTweenActivate = AllActions(m_TweenActivateHolder.get());
  m_ListTweenDeActivate = AllActions(m_TweenDeActivateHolder.get());
}

void OnClickWithCondition::OnMouseDown() {
  m_Activate = !m_Activate;
  if (m_OnClick) {
    // Calling a copy keeps the callable alive even if the gate installs another report during the
    // call.
    auto report = m_OnClick;
    report(m_Activate);
  }
  StartActions(m_Activate ? m_ListTweenActivate : m_ListTweenDeActivate);
}

void OnClickWithCondition::Reflect(engine::TypeBuilder<OnClickWithCondition>& t) {
  t.Field("m_Activate", &OnClickWithCondition::m_Activate)
      .Field("m_TweenActivateHolder", &OnClickWithCondition::m_TweenActivateHolder)
      .Field("m_TweenDeActivateHolder", &OnClickWithCondition::m_TweenDeActivateHolder)
      .Field("m_Collider", &OnClickWithCondition::m_Collider);
}

ENGINE_REGISTER(OnClickWithCondition)

}  // namespace game
