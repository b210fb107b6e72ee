/*
 * Records the full length of a sprite at wake, then overwrites one axis of the renderer's size
 * with a share of it in each physics step. The share is taken from the recorded length, not from
 * the current size, so repeated steps do not shrink the sprite further. Nothing moves until ACTIVE
 * is set and a progress is linked.
 */
#include "cooking/SpriteSliceByCookingProgress.h"

#include "cooking/CookingProgress.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {
// The drawn size: the renderer's own size, or the sprite's when it has none.
engine::Vector2 DrawnSize(const engine::SpriteRenderer& r) {
  // One non-zero axis is enough for the renderer's size to count, so (0, 3) is returned as it is.
  if (r.size.x != 0 || r.size.y != 0) return r.size;
  engine::Rect rect = r.localRect();
  return {rect.width, rect.height};
}
}  // namespace

void SpriteSliceByCookingProgress::Awake() {
  if (!m_SpriteRenderer) return;
  engine::Vector2 s = DrawnSize(*m_SpriteRenderer);
  m_StartSliceLength = m_SliceAxis == SliceAxis::Horizon ? s.x : s.y;
  // FixedUpdate changes one axis only. Without this the other axis would stay 0.
  if (m_SpriteRenderer->size.x == 0 && m_SpriteRenderer->size.y == 0) m_SpriteRenderer->size = s;
}

void SpriteSliceByCookingProgress::FixedUpdate() {
  if (!ACTIVE || !m_SpriteRenderer) return;
  if (!m_Progress) {
    SimpleLog::LogError("SpriteSliceByCookingProgress on '" + GetName() + "': field m_Progress is not set; nothing slices");
    // Clearing ACTIVE keeps the error from repeating every step.
    ACTIVE = false;
    return;
  }
  // The factor is not clamped here: progress 0.25 of length 4 gives 1.
  float length = m_Progress->m_Progress * m_StartSliceLength;
  engine::Vector2 s = m_SpriteRenderer->size;
  if (m_SliceAxis == SliceAxis::Horizon)
    s.x = length;
  else
    s.y = length;
  m_SpriteRenderer->size = s;
}

void SpriteSliceByCookingProgress::Reflect(engine::TypeBuilder<SpriteSliceByCookingProgress>& t) {
  t.Field("ACTIVE", &SpriteSliceByCookingProgress::ACTIVE)
      .Field("m_Progress", &SpriteSliceByCookingProgress::m_Progress)
      .Field("m_SpriteRenderer", &SpriteSliceByCookingProgress::m_SpriteRenderer)
      .Field("m_StartSliceLength", &SpriteSliceByCookingProgress::m_StartSliceLength)
      .Field("m_SliceAxis", &SpriteSliceByCookingProgress::m_SliceAxis);
}

ENGINE_REGISTER(SpriteSliceByCookingProgress)
ENGINE_REGISTER(SpriteSliceByProgress)

}  // namespace game
