/*
 * Keeps the progress number inside 0..1 as it is stored.
 */
#include "cooking/CookingProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"

namespace game {

void CookingProgress::SetProgress(float progress) {
  // NaN is tested first because its comparisons are false, so std::clamp would let it through.
  m_Progress = std::isnan(progress) ? 0.f : std::clamp(progress, 0.f, 1.f);
}

void CookingProgress::Reflect(engine::TypeBuilder<CookingProgress>& t) {
  t.Field("m_Progress", &CookingProgress::m_Progress).Method("SetProgress", &CookingProgress::SetProgress);
}

ENGINE_REGISTER(CookingProgress)

}  // namespace game
