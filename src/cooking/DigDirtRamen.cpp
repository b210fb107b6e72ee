/*
 * Plays a fixed digging scene as one tween sequence: the shovel moves in, is swapped for a
 * skeleton animation, and is swapped back at the end point. The dirt goes when the animation
 * raises an event, so its moment comes from the animation and not from the sequence. Both the
 * normal path and the one without a shovel or animation finish through OnEndInterativeTask, which
 * reports once.
 */
#include "cooking/DigDirtRamen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"

namespace game {

namespace tw = engine::tween;

void DigDirtRamen::Start() {
  InteractiveItem::Start();
  Subscribe();
}

void DigDirtRamen::Subscribe() {
  // Called from Start and again once the animation object is active, since the animation state may
  // not exist at first. The handle check keeps it to one subscription.
  if (m_EventHandle || !m_AnimDig || !m_AnimDig->AnimationState()) return;
  engine::Ref<DigDirtRamen> self = this;
  m_EventHandle = m_AnimDig->AnimationState()->Event.Add([self](engine::spine::TrackEntry*, engine::spine::Event*) {
    if (self) self->HandleEvent();
  });
}

void DigDirtRamen::OnDestroy() {
  if (m_AnimDig && m_AnimDig->AnimationState() && m_EventHandle) m_AnimDig->AnimationState()->Event.Remove(m_EventHandle);
  m_Sequence.Kill(false);
}

void DigDirtRamen::HandleEvent() {
  if (m_Dirt) m_Dirt->SetActive(false);
  if (m_DigSound)
    if (auto* sm = SoundManager::getInstance()) sm->PlaySound(m_DigSound, false, 1);
}

engine::Routine DigDirtRamen::IETween() {
  // The coroutine returns at once; the sequence started here carries the step and ends it later.
  PlayAction();
  co_return;
}

void DigDirtRamen::PlayAction() {
  InteractiveItem::PlayAction();
  if (!m_Shovel || !m_AnimDig) {
    if (m_Dirt) {
      m_Dirt->SetActive(false);
    } else {
      SimpleLog::LogError("DigDirtRamen on '" + GetName() +
                          "': fields m_Shovel, m_AnimDig and m_Dirt are not set; the step ends without digging");
    }
    OnEndInterativeTask();
    return;
  }
  engine::Ref<DigDirtRamen> self = this;
  engine::Transform* shovel = m_Shovel->transform();
  engine::Transform* dig = m_AnimDig->transform();
  // Both points are world positions read once, before anything moves. A marker that is not set is
  // replaced by the shovel's present position; the move then goes nowhere but still takes its
  // time.
  engine::Vector3 startAt = m_ShovelStartDig ? m_ShovelStartDig->position() : shovel->position();
  engine::Vector3 endAt = m_ShovelEndMove ? m_ShovelEndMove->position() : shovel->position();
  // A second call replaces the running sequence, so two never move the same shovel.
  m_Sequence.Kill(false);
  m_Sequence = tw::Tweens::Sequence();
  m_Sequence.Append(tw::DOMove(shovel, startAt, kMoveIn))
      .AppendCallback([self] {
        if (!self || !self->m_Shovel || !self->m_AnimDig) return;
        self->m_Shovel->gameObject()->SetActive(false);
        self->m_AnimDig->gameObject()->SetActive(true);
        // Comes after the activation, which may have created the state, and before SetAnimation,
        // so that an event early in the dig is heard.
        self->Subscribe();
        if (auto* state = self->m_AnimDig->AnimationState()) {
          // Old tracks and the last pose are cleared, so a repeated dig starts from the setup
          // pose.
          state->ClearTracks();
          if (auto* sk = self->m_AnimDig->Skeleton()) sk->SetToSetupPose();
          state->SetAnimation(0, "Shovel_soil", false);
        }
      })
      .AppendInterval(kDig)
      .Append(tw::DOMove(dig, endAt, kMoveOut).SetEase(tw::Ease::InBack));
  m_Sequence.OnComplete([self, endAt] {
    if (!self) return;
    if (self->m_Shovel) {
      self->m_Shovel->gameObject()->SetActive(true);
      // The shovel stood hidden at the start point during the dig, so it is placed where the
      // animation ended.
      self->m_Shovel->transform()->SetPosition(endAt);
    }
    if (self->m_AnimDig) self->m_AnimDig->gameObject()->SetActive(false);
    self->OnEndInterativeTask();
  });
  m_Sequence.SetTarget(this);
}

void DigDirtRamen::OnEndInterativeTask() {
  // Later calls stop here, so the base class hears of the end once.
  if (m_Ended) return;
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

void DigDirtRamen::Reflect(engine::TypeBuilder<DigDirtRamen>& t) {
  t.Field("m_Shovel", &DigDirtRamen::m_Shovel)
      .Field("m_Dirt", &DigDirtRamen::m_Dirt)
      .Field("m_AnimDig", &DigDirtRamen::m_AnimDig)
      .Field("m_DigSound", &DigDirtRamen::m_DigSound)
      .Field("m_ShovelStartDig", &DigDirtRamen::m_ShovelStartDig)
      .Field("m_ShovelEndMove", &DigDirtRamen::m_ShovelEndMove);
}

ENGINE_REGISTER(DigDirtRamen)

}  // namespace game
