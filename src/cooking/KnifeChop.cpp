/*
 * Runs a chopping board from arming to the report of its end. StartAction measures the mask and
 * resets the count; Chop then handles one press at a time, picking the cut point, playing debris,
 * moving the knife and widening the mask. The last chop sets isEnding and leaves EndBoard to a
 * delayed call, which reports through onDone and hides the knife and mask if so configured.
 * KnifeChopObject wraps one board as a step and sets onDone before it arms the board.
 */
#include "cooking/KnifeChop.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "foundation/utils/TrashMan.h"

namespace game {

namespace chop {

// The pool is looked up by template, so boards sharing a debris prefab share its pool and later
// calls do nothing.
void PrepareDebris(const std::shared_ptr<engine::Prefab>& debris) {
  if (!debris || TrashMan::RecycleBinForTemplate(debris.get())) return;
  GamePrefabManager::CreateRecyleBin(debris, kDebrisPool);
}

void PlayDebris(const std::shared_ptr<engine::Prefab>& debris, engine::Transform* board, engine::Vector3 local) {
  if (!debris) return;
  engine::GameObject* go = TrashMan::spawn(debris);
  if (!go) return;
  go->transform()->SetParent(board, false);
  go->transform()->SetLocalPosition(local);
  go->SetActive(true);
  auto* anim = go->GetComponentInChildren<engine::SkeletonAnimation>();
  // The instance is handed back here because the Complete callback below, its normal way back to
  // the pool, would never be attached.
  if (!anim || !anim->AnimationState()) {
    SimpleLog::LogError("debris template '" + go->GetName() + "': no skeleton animation to play 'debris'");
    TrashMan::despawn(go);
    return;
  }
  anim->AnimationState()->ClearTrack(0);
  engine::Ref<engine::GameObject> ref = go;
  auto entry = anim->AnimationState()->SetAnimation(0, "debris", false);
  if (!entry) {
    TrashMan::despawn(go);
    return;
  }
  // The callback tests a Ref, since the instance may be destroyed before its animation ends.
  entry->Complete.Add([ref](engine::spine::TrackEntry*) {
    if (ref) TrashMan::despawn(ref.get());
  });
}

// With x = -3, n = -1 and deep = 1 the knife jumps to (-3, 0), reaches (-3, -1) after 0.2 s and
// (-1, 0) at 0.5 s, which is also the length of kEndDelay.
engine::tween::Sequence MoveKnife(engine::Transform* knife, float x, float n, float deep) {
  namespace tw = engine::tween;
  engine::Ref<engine::Transform> k = knife;
  auto seq = tw::Tweens::Sequence();
  seq.AppendCallback([k, x] {
    if (k) k->SetLocalPosition({x, 0, 0});
  });
  seq.Append(tw::DOLocalMove(knife, {x, -deep, 0}, kDropTime));
  seq.Append(tw::DOLocalMove(knife, {n, 0, 0}, kMoveOnTime));
  return seq;
}

// Width 10 and count 5 give edges -5 and 5 and a step of 2. The count is a divisor, so callers
// raise it to at least 1 first.
void LayOut(float width, int count, engine::GameObject* mask, engine::Vector2& start, engine::Vector2& end,
            float& step) {
  start = {-width / 2, 0};
  end = {width / 2, 0};
  step = width / static_cast<float>(count);
  if (mask) {
    mask->transform()->SetLocalPosition({-width / 2, 0, 0});
    mask->SetActive(true);
  }
}

}  // namespace chop

void KnifeChop::Awake() { chop::PrepareDebris(m_AnimChopDebris); }

// Converts the marker's world position to board space, so markers need not be children of the
// board. An unset entry counts as the left edge; callers keep the index within the list.
float KnifeChop::FixedX(size_t index) const {
  auto& t = m_KnifePositions[index];
  if (!t) return m_StartPos.x;
  return transform()->InverseTransformPoint(t->transform()->position()).x;
}

void KnifeChop::StartAction() {
  isEnding = false;
  ACTIVE = true;
  // With fixed positions the configured count is overwritten, so that the last marker is also the
  // last chop.
  if (Fixed()) m_ChopCount = static_cast<int>(m_KnifePositions.size());
  if (m_ChopCount < 1) {
    SimpleLog::LogError("KnifeChop on '" + GetName() + "': field m_ChopCount is " + std::to_string(m_ChopCount) +
                        "; one chop is used");
    m_ChopCount = 1;
  }
  // The collider is switched on only to be measured, as a disabled one has empty bounds.
  if (m_ColMask) {
    m_ColMask->SetEnabled(true);
    engine::Bounds b = m_ColMask->bounds();
    m_MaskSize = {b.size().x, b.size().y};
    m_ColMask->SetEnabled(false);
  } else {
    SimpleLog::LogError("KnifeChop on '" + GetName() + "': field m_ColMask is not set; the mask has no size");
  }
  chop::LayOut(m_MaskSize.x, m_ChopCount, m_SpriteMask.get(), m_StartPos, m_EndPos, step_distance);
  if (m_Knife) {
    m_Knife->SetActive(true);
    float x = m_StartPos.x + step_distance;
    if (Fixed()) {
      // The knife waits at the position of the count so far; a board armed
      // again after a full run starts over at the first one.
      size_t i = static_cast<size_t>(std::max(0, m_CurrentChopStep));
      x = FixedX(i < m_KnifePositions.size() ? i : 0);
    }
    m_Knife->transform()->SetLocalPosition({x, 0, 0});
  }
  // Reset only after the knife is placed, because the placement above reads the count left by the
  // previous run.
  m_CurrentChopStep = 0;
  SetMaskForStep(0);
}

// Shows the slices of s chops by using the wanted width directly as the x scale. Even cuts with
// width 10 and count 5 give 4 for s = 2; fixed cuts at -3, 0 and 4 with the left edge at -5 give 0
// - (-5) = 5.
void KnifeChop::SetMaskForStep(int s) {
  if (!m_SpriteMask) return;
  float width = m_MaskSize.x * static_cast<float>(s) / static_cast<float>(m_ChopCount);
  if (Fixed()) {
    size_t n = m_KnifePositions.size();
    // Step 0 is handled apart because the unsigned index would wrap below zero; the min keeps
    // steps past the last marker on it.
    width = s == 0 ? 0.f : FixedX(std::min(static_cast<size_t>(s), n) - 1) - m_StartPos.x;
  }
  m_SpriteMask->transform()->SetLocalScale({width, m_MaskSize.y, 1});
}

void KnifeChop::OnMouseDown() {
  if (ACTIVE) Chop();
}

void KnifeChop::Chop() {
  // ACTIVE stays true until EndBoard, so isEnding is what blocks presses during the end delay.
  if (!ACTIVE || isEnding) return;
  if (m_ChopSound) SoundManager::getInstance()->PlaySound(m_ChopSound, false, 1, false, 3);
  int s = m_CurrentChopStep;
  // With the left edge at -5 and a step of 2, the first chop cuts at -3 and rests at -1. Fixed
  // positions replace both values, and after the last marker the knife rises where it cut.
  float x = m_StartPos.x + step_distance * static_cast<float>(s + 1);
  float n = m_StartPos.x + step_distance * static_cast<float>(s + 2);
  if (Fixed() && s < static_cast<int>(m_KnifePositions.size())) {
    x = FixedX(static_cast<size_t>(s));
    n = s + 1 < static_cast<int>(m_KnifePositions.size()) ? FixedX(static_cast<size_t>(s + 1)) : x;
  }
  chop::PlayDebris(m_AnimChopDebris, transform(), {x, 0, 0});
  if (m_Knife) {
    // A quick second press can come while the knife still moves; the old sequence is killed so
    // that two do not drive it at once.
    m_KnifeMove.Kill();
    m_KnifeMove = chop::MoveKnife(m_Knife->transform(), x, n, m_ChopDeep);
  }
  SetMaskForStep(s + 1);
  m_CurrentChopStep = s + 1;
  if (m_CurrentChopStep >= m_ChopCount) {
    isEnding = true;
    engine::Ref<KnifeChop> self = this;
    CallFuncDelay::CallFunc(chop::kEndDelay, false, [self] {
      if (self) self->EndBoard();
    });
  }
}

void KnifeChop::EndBoard() {
  ACTIVE = false;
  if (onDone) {
    // Called through a copy, so a listener may replace onDone while it runs.
    auto report = onDone;
    report();
  }
  if (m_HideKnifeAfterEndChop && m_Knife) {
    m_KnifeMove.Kill();
    m_Knife->SetActive(false);
  }
  if (m_HideMaskAfterEndChop && m_SpriteMask) m_SpriteMask->SetActive(false);
}

// The step count, the layout values and onDone are not listed: they are set at run time.
void KnifeChop::Reflect(engine::TypeBuilder<KnifeChop>& t) {
  t.Field("ACTIVE", &KnifeChop::ACTIVE)
      .Field("m_Knife", &KnifeChop::m_Knife)
      .Field("m_SpriteMask", &KnifeChop::m_SpriteMask)
      .Field("m_ColMask", &KnifeChop::m_ColMask)
      .Field("m_ChopSound", &KnifeChop::m_ChopSound)
      .Field("m_AnimChopDebris", &KnifeChop::m_AnimChopDebris)
      .Field("m_ChopCount", &KnifeChop::m_ChopCount)
      .Field("m_ChopDeep", &KnifeChop::m_ChopDeep)
      .Field("m_HideMaskAfterEndChop", &KnifeChop::m_HideMaskAfterEndChop)
      .Field("m_HideKnifeAfterEndChop", &KnifeChop::m_HideKnifeAfterEndChop)
      .Field("m_UseFixedPositions", &KnifeChop::m_UseFixedPositions)
      .Field("m_KnifePositions", &KnifeChop::m_KnifePositions)
      .Method("StartAction", &KnifeChop::StartAction);
}

// ---- KnifeChopObject ----

engine::Routine KnifeChopObject::IETween() {
  // The routine finishes at once, but the step stays open until the board reports to
  // OnKnifeChopDone.
  PlayAction();
  co_return;
}

void KnifeChopObject::PlayAction() {
  TweenEventModel::PlayAction();
  // Cleared before refilling, so playing the step again does not list the same actions twice.
  m_ListTweenOnDone.clear();
  if (m_TweenOnDoneHolder)
    for (auto* a : HolderActions(m_TweenOnDoneHolder.get())) m_ListTweenOnDone.emplace_back(a);
  if (!m_KnifeChop) {
    SimpleLog::LogError("KnifeChopObject on '" + GetName() + "': field m_KnifeChop is not set; the step cannot end");
    return;
  }
  engine::Ref<KnifeChopObject> self = this;
  m_KnifeChop->onDone = [self] {
    if (self) self->OnKnifeChopDone();
  };
  m_KnifeChop->StartAction();
}

void KnifeChopObject::OnKnifeChopDone() {
  // Tested here as well as in OnEndInterativeTask, so that a repeated report does not start the
  // done actions again. The flag is never reset.
  if (m_Ended) return;
  StartActions(m_ListTweenOnDone);
  OnEndInterativeTask();
}

void KnifeChopObject::OnEndInterativeTask() {
  if (m_Ended) return;
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

void KnifeChopObject::Reflect(engine::TypeBuilder<KnifeChopObject>& t) {
  t.Field("m_KnifeChop", &KnifeChopObject::m_KnifeChop).Field("m_TweenOnDoneHolder", &KnifeChopObject::m_TweenOnDoneHolder);
}

ENGINE_REGISTER(KnifeChop)
ENGINE_REGISTER(KnifeChopObject)

}  // namespace game
