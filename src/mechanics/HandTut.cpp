/*
 * Shows one of two tutorial hands: a sprite moved by an endless tween, or a skeletal hand tapping.
 * Each start method switches the other hand off first, and HideHandTut switches both off. The end
 * positions are read when StartAnim builds the timeline, so custom positions or objects have to be
 * set before it is called.
 */
#include "mechanics/HandTut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace tw = engine::tween;

namespace {
constexpr float kSlideTime = 1.5f;
}

void HandTut::Awake() {
  // Kept so that ResetCustomPos can undo SetCustomGameObjectPos.
  m_OriginStartPos = m_StartPos;
  m_OriginEndPos = m_EndPos;
}

void HandTut::OnEnable() { StartAnim(); }

void HandTut::StartAnim() {
  if (m_AnimationSkeleton) m_AnimationSkeleton->gameObject()->SetActive(false);
  if (!m_Hand) return;
  m_Hand->SetActive(true);
  // One slide at a time: an earlier endless slide would fight this one.
  handSequence.Kill();
  // Without a start object the hand is shown but stands still, the earlier slide being stopped
  // already.
  if (!m_StartPos) return;
  engine::Transform* hand = m_Hand->transform();
  engine::Vector3 start = m_StartPos->transform()->position();
  // The jump to the start and the slide are one timeline, so every loop
  // begins at the start object.
  handSequence = tw::Tweens::Sequence();
  handSequence.Append(tw::DOMove(hand, start, 0));
  if (m_EndPos) {
    engine::Vector3 end = m_EndPos->transform()->position();
    handSequence.Append(tw::DOMove(hand, end, kSlideTime));
    // With m_Loop a round lasts 3 seconds, there and back; without it 1.5, and the restart then
    // puts the hand at the start.
    if (m_Loop) handSequence.Append(tw::DOMove(hand, start, kSlideTime));
  }
  handSequence.SetLoops(-1, tw::LoopType::Restart).SetTarget(hand);
}

void HandTut::StartAnimPointing() {
  if (m_Hand) m_Hand->SetActive(false);
  if (!m_AnimationSkeleton) return;
  m_AnimationSkeleton->gameObject()->SetActive(true);
  if (auto* state = m_AnimationSkeleton->AnimationState()) state->AddAnimation(0, "Open_tool", true, 0);
}

void HandTut::SetCustomPosition(engine::Vector3 start, engine::Vector3 end) {
  if (m_UseBaseSetUpPos) return;
  // This moves the objects themselves, so ResetCustomPos, which restores only the references, does
  // not bring them back.
  if (m_StartPos) m_StartPos->transform()->SetPosition(start);
  if (m_EndPos) m_EndPos->transform()->SetPosition(end);
}

void HandTut::SetCustomGameObjectPos(engine::GameObject* start, engine::GameObject* end) {
  if (m_UseBaseSetUpPos) return;
  m_StartPos = start;
  m_EndPos = end;
}

void HandTut::ResetCustomPos() {
  m_StartPos = m_OriginStartPos;
  m_EndPos = m_OriginEndPos;
}

void HandTut::HideHandTut() {
  if (m_AnimationSkeleton) {
    // Pose and tracks are reset so that the next showing begins the tap afresh.
    if (auto* skeleton = m_AnimationSkeleton->Skeleton()) skeleton->SetToSetupPose();
    if (auto* state = m_AnimationSkeleton->AnimationState()) state->ClearTracks();
    m_AnimationSkeleton->gameObject()->SetActive(false);
  }
  if (m_Hand) m_Hand->SetActive(false);
}

void HandTut::Reflect(engine::TypeBuilder<HandTut>& t) {
  t.Field("m_Hand", &HandTut::m_Hand)
      .Field("m_AnimationSkeleton", &HandTut::m_AnimationSkeleton)
      .Field("m_StartPos", &HandTut::m_StartPos)
      .Field("m_EndPos", &HandTut::m_EndPos)
      .Field("m_Loop", &HandTut::m_Loop)
      .Field("m_UseBaseSetUpPos", &HandTut::m_UseBaseSetUpPos)
      .Method("StartAnim", &HandTut::StartAnim)
      .Method("StartAnimPointing", &HandTut::StartAnimPointing)
      .Method("ResetCustomPos", &HandTut::ResetCustomPos)
      .Method("HideHandTut", &HandTut::HideHandTut);
}

ENGINE_REGISTER(HandTut)

}  // namespace game
