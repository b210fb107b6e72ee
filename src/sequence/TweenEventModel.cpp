/*
 * Carries an action from its start to its effect and end report. StartTween launches the IETween
 * coroutine, which queues PlayAction and then goes through OnEndAction to OnEndTween, where the
 * owner's m_OnEndTween callback learns that it may move on. InteractiveItem swaps in a coroutine
 * that reports nothing, so its end has to come from a later call such as OnEndInterativeTask or
 * SkipStep. The free functions gather the actions below a holder object and start them together,
 * leaving their callbacks untouched.
 */
#include "sequence/TweenEventModel.h"

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/CallFuncDelay.h"
#include "sequence/CheckTweenCondition.h"

namespace game {

void TweenEventModel::Start() {
  if (m_TweenChecker) m_TweenChecker = GetComponent<CheckTweenCondition>();
}

void TweenEventModel::StartTween() {
  ACTIVE = true;
  // A restart inside the one-frame wait drops the earlier run, which would otherwise queue
  // PlayAction and report a second time.
  if (ieTween) StopCoroutine(ieTween);
  ieTween = StartCoroutine(IETween());
}

engine::Routine TweenEventModel::IETween() {
  // The wait keeps StartTween from reporting the end inside its own call. With m_Delay 2, an
  // action started in frame 10 reports in frame 11, and its effect follows about two scaled
  // seconds after that report.
  co_await engine::NextFrame{};
  engine::Ref<TweenEventModel> self = this;
  // The effect may come after this action's level is gone: only a live
  // action performs it.
  CallFuncDelay::CallFunc(m_Delay, false, [self] {
    if (self) self->PlayAction();
  });
  OnEndAction();
}

void TweenEventModel::OnEndAction() { OnEndTween(); }

void TweenEventModel::OnEndTween() {
  if (m_OnEndTween) {
    auto report = m_OnEndTween;  // the receiver may set a new one meanwhile
    report(this);
  }
  ACTIVE = false;
}

bool TweenEventModel::ShowAdsOption(ChooseOptionItem*, const std::string&) { return false; }

std::string TweenEventModel::GetNamecode() const { return namecode.empty() ? GetName() : namecode; }

// The coroutine is left running, so a skip during its wait frame is followed by a second report;
// TweenStep drops that one because its index has moved on.
void TweenEventModel::SkipStep() { OnEndAction(); }

bool TweenEventModel::GateClosed() const { return m_TweenChecker && !m_TweenChecker->m_Valid; }

void TweenEventModel::Reflect(engine::TypeBuilder<TweenEventModel>& t) {
  t.Field("ACTIVE", &TweenEventModel::ACTIVE)
      .Field("m_Time", &TweenEventModel::m_Time)
      .Field("m_Delay", &TweenEventModel::m_Delay)
      .Field("namecode", &TweenEventModel::namecode)
      .Field("m_TweenChecker", &TweenEventModel::m_TweenChecker)
      .Field("isMainStep", &TweenEventModel::isMainStep)
      .Method("StartTween", &TweenEventModel::StartTween)
      .Method("SkipStep", &TweenEventModel::SkipStep);
}

void InteractiveItem::Awake() { CheckActiveStartedHint(); }

void InteractiveItem::Update() { UpdateCompLogic(); }

engine::Routine InteractiveItem::IETween() { co_return; }

void InteractiveItem::OnEndTween() { TweenEventModel::OnEndTween(); }

void InteractiveItem::OnEndInterativeTask() {
  // Set before the callbacks so that a receiver asking IsDone() already gets true.
  m_IsDone = true;
  if (onDone) {
    auto report = onDone;
    report(this);
  }
  OnEndTween();
}

void InteractiveItem::Reflect(engine::TypeBuilder<InteractiveItem>& t) {
  t.Field("m_IsDone", &InteractiveItem::m_IsDone).Method("OnEndInterativeTask", &InteractiveItem::OnEndInterativeTask);
}

void RemoteEvent::PlayAction() {
  if (tweenEvent.GetPersistentEventCount() > 0 || tweenEvent.listenerCount() > 0) tweenEvent.Invoke();
}

void RemoteEvent::Reflect(engine::TypeBuilder<RemoteEvent>& t) { t.Field("tweenEvent", &RemoteEvent::tweenEvent); }

engine::Vector2 InputManager::GetMousePos() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return mousePosition;
  engine::Vector3 s = cam->WorldToScreenPoint({mousePosition.x, mousePosition.y, 0});
  return {s.x, s.y};
}

void InputManager::Reflect(engine::TypeBuilder<InputManager>& t) {
  t.Field("mousePosition", &InputManager::mousePosition);
}

std::vector<TweenEventModel*> HolderActions(engine::GameObject* holder) {
  if (!holder) return {};
  return holder->GetComponentsInChildren<TweenEventModel>(false);
}

std::vector<engine::Ref<TweenEventModel>> HolderActionRefs(engine::GameObject* holder) {
  std::vector<engine::Ref<TweenEventModel>> out;
  for (auto* a : HolderActions(holder)) out.emplace_back(a);
  return out;
}

void StartActions(const std::vector<TweenEventModel*>& actions) {
  std::vector<engine::Ref<TweenEventModel>> refs(actions.begin(), actions.end());
  StartActions(refs);
}

void StartActions(const std::vector<engine::Ref<TweenEventModel>>& actions) {
  // An action may destroy or deactivate a later one: each is checked when
  // its turn comes.
  auto copy = actions;
  // Looping over the copy stays valid when an action changes the caller's list, and a destroyed
  // action reads as null in it.
  for (auto& a : copy)
    if (a) a->StartTween();
}

ENGINE_REGISTER(TweenEventModel)
ENGINE_REGISTER(InteractiveItem)
ENGINE_REGISTER(RemoteEvent)
ENGINE_REGISTER(TweenEventSubModel)
ENGINE_REGISTER(SkincareStep)
ENGINE_REGISTER(TaskManager)
ENGINE_REGISTER(LevelSkincare)
ENGINE_REGISTER(InputManager)

}  // namespace game
