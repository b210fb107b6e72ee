/*
 * Brings competing interactions to a single end. A tapped option goes through OnSelectOption and
 * ClaimReward, directly or from the video callback, while a default interaction goes through
 * OnChooseDefault. Both routes meet in OnEndInterativeTask, where m_Ended lets the first one win.
 * A tap pauses the game, so each outcome of that route has to resume it; the default route neither
 * pauses nor resumes.
 */
#include "sequence/ChooseOption.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/utils/CallFuncDelay.h"
#include "sequence/SceneGame.h"
#include "tracking/KravelAdsManager.h"

namespace game {

namespace {
void ShowBlocker(bool on) {
  if (SceneGame::instance) SceneGame::instance->ShowBlockInteractor(on);
}
}  // namespace

void ChooseOption::Start() {
  engine::Ref<ChooseOption> self = this;
  for (auto& option : m_ListOption)
    if (option)
      option->m_OnClick = [self](ChooseOptionItem* item, const std::string& path) {
        if (self) self->OnSelectOption(item, path);
      };
  // One handler serves the two default options and the scratch step; whichever completes first
  // ends the step, and later completions stop at the m_Ended test.
  auto onDefault = [self](InteractiveItem*) {
    if (self) self->OnChooseDefault();
  };
  for (auto* def : {m_DefaultOption.get(), m_DefaultOption2.get()})
    if (def) {
      def->ACTIVE = true;
      def->onDone = onDefault;
    }
  if (m_ScratchObject) {
    m_ScratchObject->ACTIVE = true;
    m_ScratchObject->StartTween();
    m_ScratchObject->onDone = onDefault;
  }
}

void ChooseOption::OnSelectOption(ChooseOptionItem* item, const std::string& pathAnim) {
  // Options answer only while their step runs.
  if (!item || !ACTIVE || m_Ended) return;
  // Paused before the free and paid routes part, since both resume the game later: ClaimReward on
  // success, the video callback on refusal.
  DoPauseGame();
  if (item->hasAds) {
    ShowAdsOption(item, pathAnim);
    return;
  }
  pathSkeletonAnim = pathAnim;
  ClaimReward(item);
}

// A null item still resumes the game and ends the step, just without actions; this matters because
// the option may have gone while the video was open.
void ChooseOption::ClaimReward(ChooseOptionItem* item) {
  m_listSelectedTween.clear();
  if (item)
    for (auto* a : HolderActions(item->gameObject())) m_listSelectedTween.emplace_back(a);
  StartActions(m_listSelectedTween);
  DoResumeGame();
  OnEndInterativeTask();
}

bool ChooseOption::ShowAdsOption(ChooseOptionItem* item, const std::string& pathAnim) {
  ShowBlocker(true);
  // Shared with the callback, which may run after this function has returned and its locals are
  // gone.
  auto given = std::make_shared<bool>(false);
  engine::Ref<ChooseOption> self = this;
  engine::Ref<ChooseOptionItem> option = item;
  RequestRewardedVideo(item->gameObject()->GetName(), [self, option, pathAnim, given](bool earned) {
    if (!self) return;
    // Tested again here because a default interaction may have ended the step between the request
    // and its answer.
    if (earned && !self->m_Ended && self->ACTIVE) {
      self->ClaimReward(option.get());
      self->pathSkeletonAnim = pathAnim;
      *given = true;
    } else {
      // Refused, or the step ended meanwhile: nothing is
      // given, and the game does not stay paused.
      self->DoResumeGame();
    }
    ShowBlocker(false);
  });
  // A second way to lift the blocker, independent of the callback, which leaves early when the
  // step no longer exists or may answer late.
  CallFuncDelay::CallFunc(1, true, [] { ShowBlocker(false); });
  // True only when the callback ran inside the request; a reward earned later still counts but is
  // not visible in this result.
  return *given;
}

void ChooseOption::RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) {
  tracking::KravelAdsManager::ShowAd_RewardedVideo("choose_option", "option_ingame", placement, std::move(reward));
}

void ChooseOption::OnChooseDefault() {
  if (m_Ended) return;
  // Yields an empty path when the list is empty or its first entry is unset. The option's own
  // actions are not started on this route.
  pathSkeletonAnim = !m_ListOption.empty() && m_ListOption.front() ? m_ListOption.front()->namecode : std::string();
  OnEndInterativeTask();
}

void ChooseOption::OnEndInterativeTask() {
  if (m_Ended) return;
  // Latched before the base class ends the step, so that anything reacting to the end cannot enter
  // here again.
  m_Ended = true;
  for (auto& option : m_ListOption)
    if (option)
      if (auto* box = option->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  InteractiveItem::OnEndInterativeTask();
}

void ChooseOption::DoPauseGame() {
  if (SceneGame::instance) SceneGame::instance->DoPauseGame();
}

void ChooseOption::DoResumeGame() {
  if (SceneGame::instance) SceneGame::instance->DoResumeGame();
}

void ChooseOption::Reflect(engine::TypeBuilder<ChooseOption>& t) {
  t.Field("m_listSelectedTween", &ChooseOption::m_listSelectedTween)
      .Field("m_ListOption", &ChooseOption::m_ListOption)
      .Field("pathSkeletonAnim", &ChooseOption::pathSkeletonAnim)
      .Field("listPathSkeletonAnim", &ChooseOption::listPathSkeletonAnim)
      .Field("m_DefaultOption", &ChooseOption::m_DefaultOption)
      .Field("m_DefaultOption2", &ChooseOption::m_DefaultOption2)
      .Field("m_ScratchObject", &ChooseOption::m_ScratchObject)
      .Method("OnChooseDefault", &ChooseOption::OnChooseDefault)
      .Method("DoPauseGame", &ChooseOption::DoPauseGame)
      .Method("DoResumeGame", &ChooseOption::DoResumeGame);
}

ENGINE_REGISTER(ChooseOption)

}  // namespace game
