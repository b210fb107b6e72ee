/*
 * Runs a step in which several ingredients are chopped one after another. DoStartChopObject makes
 * one board current and swaps the ingredient drags for the knife drag; DoSetKnife arms that board,
 * and from then on m_ActiveKnife lets later boards be armed on arrival. Presses go to the board's
 * own Chop, whose last cut marks it done and schedules EndBoard. That reports through onDone to
 * CheckOnDone, which frees the place for the next ingredient or ends the step.
 */
#include "cooking/ParallelKnifeChopMulti.h"

#include <algorithm>

#include "cooking/KnifeChop.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/DragObject.h"

namespace game {

// ---- ParallelKnifeChopMultiObject ----

void ParallelKnifeChopMultiObject::Awake() { chop::PrepareDebris(m_AnimChopDebris); }

void ParallelKnifeChopMultiObject::StartAction() {
  ACTIVE = true;
  if (m_ChopCount < 1) {
    SimpleLog::LogError("ParallelKnifeChopMultiObject on '" + GetName() + "': field m_ChopCount is " +
                        std::to_string(m_ChopCount) + "; one chop is used");
    m_ChopCount = 1;
  }
  // The collider must still be enabled here: it is measured without being switched on first, then
  // switched off. Without a collider the mask size keeps its earlier value.
  if (m_ColMask) {
    engine::Bounds b = m_ColMask->bounds();
    m_MaskSize = {b.size().x, b.size().y};
    m_ColMask->SetEnabled(false);
  }
  chop::LayOut(m_MaskSize.x, m_ChopCount, m_SpriteMask.get(), m_StartPos, m_EndPos, step_distance);
  if (m_Knife) {
    m_Knife->SetActive(true);
    m_Knife->transform()->SetLocalPosition({m_StartPos.x + step_distance, 0, 0});
  }
  // Only the first look is switched on; the others are not hidden here, so they have to start
  // hidden.
  if (m_KnifeChopType == KnifeChopType::ObjectChange && !m_ListChopObject.empty() && m_ListChopObject[0])
    m_ListChopObject[0]->SetActive(true);
  m_CurrentChopStep = 0;
  SetMaskForStep(0);
}

void ParallelKnifeChopMultiObject::SetMaskForStep(int s) {
  if (!m_SpriteMask) return;
  // Width 6 and count 3 give 2 after the first chop and the full 6 after the third.
  float width = m_MaskSize.x * static_cast<float>(s) / static_cast<float>(m_ChopCount);
  m_SpriteMask->transform()->SetLocalScale({width, m_MaskSize.y, 1});
}

void ParallelKnifeChopMultiObject::OnMouseDown() {
  if (ACTIVE) Chop();
}

void ParallelKnifeChopMultiObject::Chop() {
  if (!ACTIVE) return;
  if (m_ChopSound) SoundManager::getInstance()->PlaySound(m_ChopSound, false, 1, false, 3);
  int s = m_CurrentChopStep;
  // With the left edge at -3 and a step of 2, the first chop cuts at -1 and the knife goes on to
  // 1.
  float x = m_StartPos.x + step_distance * static_cast<float>(s + 1);
  float n = m_StartPos.x + step_distance * static_cast<float>(s + 2);
  chop::PlayDebris(m_AnimChopDebris, transform(), {x, 0, 0});
  if (m_Knife) {
    m_KnifeMove.Kill();
    m_KnifeMove = chop::MoveKnife(m_Knife->transform(), x, n, m_ChopDeep);
  }
  SetMaskForStep(s + 1);
  // Three chops with four looks end on the fourth. With only three looks the last chop hides the
  // third and shows nothing in its place, so a lasting final look needs one entry more than there
  // are chops.
  if (m_KnifeChopType == KnifeChopType::ObjectChange && s < static_cast<int>(m_ListChopObject.size())) {
    if (m_ListChopObject[s]) m_ListChopObject[s]->SetActive(false);
    if (s + 1 < static_cast<int>(m_ListChopObject.size()) && m_ListChopObject[s + 1])
      m_ListChopObject[s + 1]->SetActive(true);
  }
  m_CurrentChopStep = s + 1;
  if (m_CurrentChopStep >= m_ChopCount) {
    // Disarming at once blocks further presses during the end delay. m_IsDone has to be set before
    // the report, as CheckOnDone counts it.
    ACTIVE = false;
    m_IsDone = true;
    engine::Ref<ParallelKnifeChopMultiObject> self = this;
    CallFuncDelay::CallFunc(chop::kEndDelay, false, [self] {
      if (self) self->EndBoard();
    });
  }
}

void ParallelKnifeChopMultiObject::EndBoard() {
  engine::Ref<engine::GameObject> go = gameObject();
  // The report below does not wait for this slide, so the next ingredient can be brought while the
  // finished one is still leaving.
  engine::tween::DOMoveX(transform(), transform()->position().x + kSlideDistance, kSlideTime)
      .SetEase(engine::tween::Ease::InBack)
      .OnComplete([go] {
        if (go) go->SetActive(false);
      });
  if (onDone) {
    // Called through a copy, so a listener may replace onDone while it runs.
    auto report = onDone;
    report();
  }
}

void ParallelKnifeChopMultiObject::Reflect(engine::TypeBuilder<ParallelKnifeChopMultiObject>& t) {
  t.Field("ACTIVE", &ParallelKnifeChopMultiObject::ACTIVE)
      .Field("m_IsDone", &ParallelKnifeChopMultiObject::m_IsDone)
      .Field("m_KnifeChopType", &ParallelKnifeChopMultiObject::m_KnifeChopType)
      .Field("m_AnimChopDebris", &ParallelKnifeChopMultiObject::m_AnimChopDebris)
      .Field("m_ListChopObject", &ParallelKnifeChopMultiObject::m_ListChopObject)
      .Field("m_Knife", &ParallelKnifeChopMultiObject::m_Knife)
      .Field("m_SpriteMask", &ParallelKnifeChopMultiObject::m_SpriteMask)
      .Field("m_ColMask", &ParallelKnifeChopMultiObject::m_ColMask)
      .Field("m_ChopSound", &ParallelKnifeChopMultiObject::m_ChopSound)
      .Field("m_ChopCount", &ParallelKnifeChopMultiObject::m_ChopCount)
      .Field("m_ChopDeep", &ParallelKnifeChopMultiObject::m_ChopDeep)
      .Method("StartAction", &ParallelKnifeChopMultiObject::StartAction);
}

// ---- ParallelKnifeChopMulti ----

void ParallelKnifeChopMulti::Awake() {
  InteractiveItem::Awake();
  engine::Ref<ParallelKnifeChopMulti> self = this;
  // Takes over each board's onDone, replacing a listener set earlier; unset entries are skipped.
  for (auto& b : m_ListKnifeChopMultiObject)
    if (b)
      b->onDone = [self] {
        if (self) self->CheckOnDone();
      };
}

engine::Routine ParallelKnifeChopMulti::IETween() {
  // The knife has nothing to cut until an ingredient is on the board. Ending the routine does not
  // end the step; CheckOnDone does that.
  if (m_DragObject_Knife) m_DragObject_Knife->gameObject()->SetActive(false);
  co_return;
}

void ParallelKnifeChopMulti::DoStartChopObject(ParallelKnifeChopMultiObject* board) {
  // A request is ignored while another board is current, which lasts until that board's delayed
  // report and not just to its last chop.
  if (!ACTIVE || !board || board->m_IsDone || m_CurrentChopObject) return;
  board->gameObject()->SetActive(true);
  m_CurrentChopObject = board;
  if (m_DragObject_Knife) m_DragObject_Knife->gameObject()->SetActive(true);
  for (auto& d : m_ListDragObject)
    if (d) d->gameObject()->SetActive(false);
  // False only until the knife is first placed; before that, DoSetKnife does the arming.
  if (m_ActiveKnife) board->StartAction();
}

void ParallelKnifeChopMulti::DoSetKnife() {
  if (!ACTIVE || !m_CurrentChopObject) return;
  m_ActiveKnife = true;
  m_CurrentChopObject->StartAction();
}

void ParallelKnifeChopMulti::CheckOnDone() {
  // Cleared first, since DoStartChopObject refuses a new board while one is current.
  m_CurrentChopObject = nullptr;
  for (auto& d : m_ListDragObject)
    if (d) d->gameObject()->SetActive(true);
  // An unset entry is not counted as done but adds to the list size, so the step can end only if
  // every entry is set. With three boards and two done it goes on waiting.
  auto done = std::count_if(m_ListKnifeChopMultiObject.begin(), m_ListKnifeChopMultiObject.end(),
                            [](auto& b) { return b && b->m_IsDone; });
  if (done == static_cast<long>(m_ListKnifeChopMultiObject.size())) OnEndInterativeTask();
}

void ParallelKnifeChopMulti::OnEndInterativeTask() {
  // The flag is never reset, so the base class is told of the end once per object.
  if (m_Ended) return;
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

// The two listed methods are the entry points that the drag steps' done actions call; the current
// board and m_ActiveKnife are run-time state and stay out.
void ParallelKnifeChopMulti::Reflect(engine::TypeBuilder<ParallelKnifeChopMulti>& t) {
  t.Field("m_ListKnifeChopMultiObject", &ParallelKnifeChopMulti::m_ListKnifeChopMultiObject)
      .Field("m_ListDragObject", &ParallelKnifeChopMulti::m_ListDragObject)
      .Field("m_DragObject_Knife", &ParallelKnifeChopMulti::m_DragObject_Knife)
      .Method("DoStartChopObject", &ParallelKnifeChopMulti::DoStartChopObject)
      .Method("DoSetKnife", &ParallelKnifeChopMulti::DoSetKnife);
}

ENGINE_REGISTER(ParallelKnifeChopMultiObject)
ENGINE_REGISTER(ParallelKnifeChopMulti)

}  // namespace game
