/*
 * Squashes and springs the object's y scale on enable with a two-step tween sequence. Both steps
 * aim at values taken from the scale stored at wake, so an interrupted run still settles at full
 * height.
 */
#include "cooking/AnimAppearance.h"

#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace tw = engine::tween;

void AnimAppearance::Awake() { m_OriginSize = transform()->localScale(); }

void AnimAppearance::OnEnable() { DoAnimBlink(); }

void AnimAppearance::DoAnimBlink() {
  // Otherwise the old sequence would go on writing the same y scale.
  m_Sequence.Kill(false);
  engine::Transform* t = transform();
  m_Sequence = tw::Tweens::Sequence();
  m_Sequence.Append(tw::DOScaleY(t, m_OriginSize.y * m_ScaleAnim, 0.2f))
      .Append(tw::DOScaleY(t, m_OriginSize.y, 0.5f).SetEase(tw::Ease::OutBack));
  m_Sequence.SetTarget(t);
}

void AnimAppearance::Reflect(engine::TypeBuilder<AnimAppearance>& t) {
  t.Field("m_OriginSize", &AnimAppearance::m_OriginSize)
      .Field("m_ScaleAnim", &AnimAppearance::m_ScaleAnim)
      .Method("DoAnimBlink", &AnimAppearance::DoAnimBlink);
}

ENGINE_REGISTER(AnimAppearance)

}  // namespace game
