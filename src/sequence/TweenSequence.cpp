/*
 * Runs a two-level chain in which a sequence starts its steps one by one and a step does the same
 * with its actions. LoadListTween has to fill the lists before StartSequence, since an empty list
 * ends the run at once. Each level sets a callback on the child it starts; the child's report
 * comes back through OnEndTween, which advances the index and then starts the next child or
 * reports the end upwards. Main-step actions are also counted and sent to tracking on the way.
 */
#include "sequence/TweenSequence.h"

#include "engine/core/Serialize.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"
#include "sequence/SequenceManager.h"
#include "tracking/GameTracking.h"

namespace game {

namespace {
// Components of type T on the direct children of `owner`, inactive ones
// included, in hierarchy order and, on one object, in component order.
template <typename T>
std::vector<engine::Ref<T>> DirectChildComponents(engine::GameObject* owner) {
  // GetComponentsInChildren walks the whole subtree, so the parent test drops deeper descendants
  // and components on the owner itself.
  std::vector<engine::Ref<T>> out;
  for (T* c : owner->GetComponentsInChildren<T>(true))
    if (c->gameObject()->ParentObject() == owner) out.emplace_back(c);
  return out;
}
}  // namespace

// ---- TweenStep ----

void TweenStep::LoadListTween() { m_ListTween = DirectChildComponents<TweenEventModel>(gameObject()); }

void TweenStep::StartSequence() {
  gameObject()->SetActive(true);
  m_CurTweenIndex = 0;
  // Set before the first child starts, because OnEndTween ignores reports while this is false.
  m_Running = true;
  if (m_ListTween.empty()) {
    OnEndStep();
    return;
  }
  StartTween(0);
}

void TweenStep::StartTween(int index) {
  // Skipping past the last entry ends here: with three entries of which the last two are
  // destroyed, indexes 1 and 2 are skipped, index 3 equals the size and the step ends.
  if (m_CurTweenIndex >= static_cast<int>(m_ListTween.size())) {
    OnEndStep();
    return;
  }
  TweenEventModel* action = index >= 0 && index < static_cast<int>(m_ListTween.size()) ? m_ListTween[index].get() : nullptr;
  if (!action) {
    OnSkipTween();
    return;
  }
  engine::Ref<TweenStep> self = this;
  // Installed before the start so that an action reporting from within StartTween is heard; the
  // reference check covers a step destroyed meanwhile.
  action->m_OnEndTween = [self](TweenEventModel* m) {
    if (self) self->OnEndTween(m);
  };
  action->StartTween();
}

void TweenStep::OnSkipTween() {
  m_CurTweenIndex += 1;
  StartTween(m_CurTweenIndex);
}

void TweenStep::OnEndTween(TweenEventModel* model) {
  bool current = m_Running && m_CurTweenIndex < static_cast<int>(m_ListTween.size()) &&
                 m_ListTween[m_CurTweenIndex].get() == model;
  if (!current) {
    SimpleLog::Log("TweenStep " + GetName() + ": end report of " + (model ? model->GetName() : std::string("none")) +
                   " ignored (not its running action)");
    return;
  }
  if (model->isMainStep && m_SequenceManager) {
    int startCount = CurrentGameStartCount();
    std::string stepName = m_SequenceManager->GetNamecode() + "_" + GetNamecode() + "_" + model->GetNamecode();
    // Counted before it is formatted: with STEP_COUNT at 4 and a totalStep of 20 the text is
    // "5/20". Without a level runner the total is 0.
    GameDataManager::STEP_COUNT += 1;
    int total = m_SequenceManager->m_SequenceManager ? m_SequenceManager->m_SequenceManager->totalStep : 0;
    std::string stepNumber = std::to_string(GameDataManager::STEP_COUNT) + "/" + std::to_string(total);
    tracking::GameTracking::Track_StepByStep(GameDataManager::CURRENT_LEVEL_NAME, stepName, stepNumber, startCount);
  }
  // The index moves before the next start, so a repeated report from the ended action no longer
  // matches the current entry.
  m_CurTweenIndex += 1;
  if (m_CurTweenIndex < static_cast<int>(m_ListTween.size()))
    StartTween(m_CurTweenIndex);
  else
    OnEndStep();
}

void TweenStep::OnEndStep() {
  // Cleared before the report so that a receiver can restart the step from the callback without
  // its new running state being overwritten.
  m_Running = false;
  if (m_OnEndStep) {
    auto report = m_OnEndStep;
    report(this);
  }
}

std::string TweenStep::GetNamecode() const { return m_Namecode.empty() ? GetName() : m_Namecode; }

void TweenStep::Reflect(engine::TypeBuilder<TweenStep>& t) {
  t.Field("m_Namecode", &TweenStep::m_Namecode).Field("m_CurTweenIndex", &TweenStep::m_CurTweenIndex);
}

// ---- TweenSequence ----

void TweenSequence::LoadListTween() {
  m_ListStep = DirectChildComponents<TweenStep>(gameObject());
  for (auto& s : m_ListStep)
    if (s) s->LoadListTween();
}

void TweenSequence::StartSequence() {
  gameObject()->SetActive(true);
  m_CurStepIndex = 0;
  m_Running = true;
  if (m_ListStep.empty()) {
    OnEndSequence();
    return;
  }
  StartTween(0);
}

void TweenSequence::StartTween(int index) {
  if (m_CurStepIndex >= static_cast<int>(m_ListStep.size())) {
    OnEndSequence();
    return;
  }
  TweenStep* step = index >= 0 && index < static_cast<int>(m_ListStep.size()) ? m_ListStep[index].get() : nullptr;
  if (!step) {
    OnSkipTween();
    return;
  }
  engine::Ref<TweenSequence> self = this;
  step->m_OnEndStep = [self](TweenStep* s) {
    if (self) self->OnEndTween(s);
  };
  step->StartSequence();
}

void TweenSequence::OnSkipTween() {
  m_CurStepIndex += 1;
  StartTween(m_CurStepIndex);
}

void TweenSequence::OnEndTween(TweenStep* step) {
  bool current = m_Running && m_CurStepIndex < static_cast<int>(m_ListStep.size()) &&
                 m_ListStep[m_CurStepIndex].get() == step;
  if (!current) return;
  m_CurStepIndex += 1;
  if (m_CurStepIndex < static_cast<int>(m_ListStep.size()))
    StartTween(m_CurStepIndex);
  else
    OnEndSequence();
}

void TweenSequence::OnEndSequence() {
  m_Running = false;
  if (m_OnEndSequence) {
    auto report = m_OnEndSequence;
    report(this);
  }
}

std::string TweenSequence::GetNamecode() const { return m_Namecode.empty() ? GetName() : m_Namecode; }

void TweenSequence::Reflect(engine::TypeBuilder<TweenSequence>& t) {
  t.Field("m_Namecode", &TweenSequence::m_Namecode).Field("m_CurStepIndex", &TweenSequence::m_CurStepIndex);
}

void TweenSequenceOptionTools::Reflect(engine::TypeBuilder<TweenSequenceOptionTools>& t) {
  t.Field("m_SelectedOptionTools", &TweenSequenceOptionTools::m_SelectedOptionTools)
      .Field("m_OptionToolPos", &TweenSequenceOptionTools::m_OptionToolPos);
}

void EndingSequence::StartSequence() {
  m_Reported = false;
  // This first call sends the report; the base class then sets m_Running again and plays the
  // steps, whose end returns to OnEndSequence with m_Reported already true.
  OnEndSequence();
  TweenSequence::StartSequence();
}

void EndingSequence::OnEndSequence() {
  // Second pass, reached when the steps are over or the list was empty: only the running state is
  // cleared.
  if (m_Reported) {
    m_Running = false;
    return;
  }
  m_Reported = true;
  TweenSequence::OnEndSequence();
}

ENGINE_REGISTER(TweenStep)
ENGINE_REGISTER(TweenSequence)
ENGINE_REGISTER(TweenSequenceOptionTools)
ENGINE_REGISTER(EndingSequence)

}  // namespace game
