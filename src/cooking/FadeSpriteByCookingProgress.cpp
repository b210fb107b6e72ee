/*
 * Maps a cooking progress to the alpha of a list of sprites on each physics step.
 */
#include "cooking/FadeSpriteByCookingProgress.h"

#include <algorithm>

#include "cooking/CookingProgress.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void FadeSpriteByCookingProgress::Start() {
  if (!m_Progress)
    SimpleLog::LogError("FadeSpriteByCookingProgress on '" + GetName() + "': field m_Progress is not set; nothing fades");
}

void FadeSpriteByCookingProgress::FixedUpdate() {
  if (!m_Progress) return;
  // Keeps alpha between the two ends: a progress of 1.2 counts as 1.
  float p = std::clamp(m_Progress->m_Progress, 0.f, 1.f);
  // The ends may be in either order: from 1 to 0, a progress of 0.25 gives 0.75, which fades out.
  float alpha = m_StartAlpha + p * (m_EndAlpha - m_StartAlpha);
  // Unset entries in the list are skipped.
  for (auto& r : m_ListSpriteRenderer)
    if (r) r->color = engine::Color{1, 1, 1, alpha};
}

void FadeSpriteByCookingProgress::Reflect(engine::TypeBuilder<FadeSpriteByCookingProgress>& t) {
  t.Field("m_Progress", &FadeSpriteByCookingProgress::m_Progress)
      .Field("m_ListSpriteRenderer", &FadeSpriteByCookingProgress::m_ListSpriteRenderer)
      .Field("m_StartAlpha", &FadeSpriteByCookingProgress::m_StartAlpha)
      .Field("m_EndAlpha", &FadeSpriteByCookingProgress::m_EndAlpha);
}

ENGINE_REGISTER(FadeSpriteByCookingProgress)

}  // namespace game
