/*
 * Takes chosen actions out of another step's list, possibly while that step is running. StartTween
 * launches the coroutine, which waits out the delay, calls PlayAction for the removal and then
 * reports its own end.
 */
#include "sequence/RemoveTweenSequence.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void RemoveTweenSequence::StartTween() {
  ACTIVE = true;
  // Stopping the earlier coroutine keeps a restart from leaving two removals pending.
  if (ieTween) StopCoroutine(ieTween);
  ieTween = StartCoroutine(IERemove());
}

engine::Routine RemoveTweenSequence::IERemove() {
  if (m_Delay > 0) co_await engine::Seconds{m_Delay};
  PlayAction();
  // Reached even when PlayAction removed nothing, so the end is reported either way.
  OnEndAction();
}

void RemoveTweenSequence::PlayAction() {
  if (!m_TweenStep || m_TweenModels.empty()) return;
  TweenStep* step = m_TweenStep.get();
  auto& list = step->m_ListTween;
  for (auto it = m_TweenModels.rbegin(); it != m_TweenModels.rend(); ++it) {
    TweenEventModel* model = it->get();
    // A null model would otherwise match an empty entry in the step's list.
    if (!model) continue;
    auto found = std::find_if(list.begin(), list.end(), [model](const auto& r) { return r.get() == model; });
    if (found == list.end()) continue;
    int index = static_cast<int>(found - list.begin());
    if (step->IsRunning()) {
      // The running action's end report is what moves the step on: it stays.
      if (index == step->m_CurTweenIndex) {
        SimpleLog::Log("RemoveTweenSequence " + GetName() + ": " + model->GetName() + " is running in " +
                       step->GetName() + " and stays in its list");
        continue;
      }
      // Erasing an earlier entry shifts the running action down, and the index follows. With index
      // 3 running, removing entry 1 moves that action to 2, so m_CurTweenIndex becomes 2.
      if (index < step->m_CurTweenIndex) step->m_CurTweenIndex -= 1;
    }
    list.erase(found);
  }
}

void RemoveTweenSequence::Reflect(engine::TypeBuilder<RemoveTweenSequence>& t) {
  t.Field("m_TweenStep", &RemoveTweenSequence::m_TweenStep)
      .Field("m_TweenModels", &RemoveTweenSequence::m_TweenModels)
      .Field("way2", &RemoveTweenSequence::way2);
}

ENGINE_REGISTER(RemoveTweenSequence)

}  // namespace game
