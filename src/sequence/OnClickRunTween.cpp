/*
 * Turns presses on an object into a walk through a list of holders. Awake fixes the order,
 * shuffled or as listed, and stores each holder's actions under its position. OnMouseDown looks up
 * that store by m_curIndex, so the index and the shuffled list have to keep matching the map built
 * in Awake.
 */
#include "sequence/OnClickRunTween.h"

#include "engine/core/Serialize.h"
#include "sequence/Exten.h"

namespace game {

void OnClickRunTween::Awake() {
  m_ShuffleTweenHolder = m_Random ? Exten::Shuffle(m_ListTweenHolder) : m_ListTweenHolder;
  m_DictionTween.clear();
  for (size_t i = 0; i < m_ShuffleTweenHolder.size(); ++i) {
    // An unset holder still gets an empty list, so it uses up one press and counts towards the
    // half and the end.
    std::vector<engine::Ref<TweenEventModel>> list;
    if (m_ShuffleTweenHolder[i])
      for (auto* a : HolderActions(m_ShuffleTweenHolder[i].get())) list.emplace_back(a);
    m_DictionTween[static_cast<int>(i)] = std::move(list);
  }
  collider = GetComponent<engine::Collider2D>();
}

void OnClickRunTween::OnMouseDown() {
  StartActions(m_TweenDefault);
  int holders = static_cast<int>(m_ShuffleTweenHolder.size());
  if (m_curIndex >= holders) return;
  auto found = m_DictionTween.find(m_curIndex);
  if (found != m_DictionTween.end()) {
    m_ListTween = found->second;
    StartActions(m_ListTween);
  }
  m_curIndex += 1;
  // Integer division: with 5 holders the half list starts on press 2. With 1 holder the half is 0,
  // which the index has already left, so only the done list starts.
  if (m_curIndex == holders / 2) OnHalfDone();
  if (m_curIndex == holders) OnDone();
}

void OnClickRunTween::OnHalfDone() { StartActions(m_ListTweenHalfDone); }

void OnClickRunTween::OnDone() {
  if (collider) collider->SetEnabled(false);
  if (m_OnDone) {
    auto report = m_OnDone;
    report(true);
  }
  StartActions(m_ListTweenOnDone);
}

void OnClickRunTween::Reflect(engine::TypeBuilder<OnClickRunTween>& t) {
  t.Field("m_TweenDefault", &OnClickRunTween::m_TweenDefault)
      .Field("m_ListTweenHolder", &OnClickRunTween::m_ListTweenHolder)
      .Field("m_Random", &OnClickRunTween::m_Random)
      .Field("m_ListTweenHalfDone", &OnClickRunTween::m_ListTweenHalfDone)
      .Field("m_ListTweenOnDone", &OnClickRunTween::m_ListTweenOnDone)
      .Field("m_curIndex", &OnClickRunTween::m_curIndex);
}

ENGINE_REGISTER(OnClickRunTween)

}  // namespace game
