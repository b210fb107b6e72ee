/*
 * Plays two short cutting effects from OnEnable, so switching the object on is all a caller has to
 * do. The knife sweep also switches its object off again by a delayed call, while the slash leaves
 * its object enabled.
 */
#include "cooking/KnifeSlashFX.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

void KnifeSlashFX::OnEnable() {
  if (m_Knife && m_StartPos && m_EndPos) {
    // Put back at the start first, because the previous sweep left the knife at the end point.
    m_Knife->transform()->SetPosition(m_StartPos->transform()->position());
    engine::tween::DOMove(m_Knife->transform(), m_EndPos->transform()->position(), m_Duration)
        .SetEase(engine::tween::Ease::InBack);
  }
  if (m_SoundFX) SoundManager::getInstance()->PlaySound(m_SoundFX, false, 1, false, 3);
  engine::Ref<engine::GameObject> go = gameObject();
  // Scheduled even when the knife or a marker is unset. With the default duration the object hides
  // after 0.5 + 0.25 = 0.75 s.
  CallFuncDelay::CallFunc(m_Duration + kHideAfter, false, [go] {
    if (go) go->SetActive(false);
  });
}

void KnifeSlashFX::Reflect(engine::TypeBuilder<KnifeSlashFX>& t) {
  t.Field("m_Knife", &KnifeSlashFX::m_Knife)
      .Field("m_SoundFX", &KnifeSlashFX::m_SoundFX)
      .Field("m_StartPos", &KnifeSlashFX::m_StartPos)
      .Field("m_EndPos", &KnifeSlashFX::m_EndPos)
      .Field("m_Duration", &KnifeSlashFX::m_Duration);
}

void SlashFX::OnEnable() {
  if (soundFx) SoundManager::getInstance()->PlaySound(soundFx, false, 1, false, 3);
  if (m_AnimSlash && m_AnimSlash->AnimationState()) {
    // Clears track 0 so that the cut does not follow on from an animation still held there.
    m_AnimSlash->AnimationState()->ClearTrack(0);
    m_AnimSlash->AnimationState()->SetAnimation(0, "cut_1", false);
  }
}

void SlashFX::Reflect(engine::TypeBuilder<SlashFX>& t) {
  t.Field("soundFx", &SlashFX::soundFx).Field("m_AnimSlash", &SlashFX::m_AnimSlash);
}

ENGINE_REGISTER(KnifeSlashFX)
ENGINE_REGISTER(SlashFX)

}  // namespace game
