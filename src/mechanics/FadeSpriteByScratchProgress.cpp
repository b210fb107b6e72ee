/*
 * Turns the erased share of a scratch card into sprite alpha until the card completes, then sets
 * the end value and clears ACTIVE, which stops further updates.
 */
#include "mechanics/FadeSpriteByScratchProgress.h"

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.Render.h"
#include "mechanics/ScratchCard.h"

namespace game {

void FadeSpriteByScratchProgress::Awake() {
  if (!m_ScratchCard) m_ScratchCard = GetComponent<ScratchCard>();
}

void FadeSpriteByScratchProgress::FixedUpdate() {
  if (!ACTIVE || (!m_Sprite && m_ListSprite.empty()) || !m_ScratchCard || !m_ScratchCard->m_SurfaceInputEnabled) return;
  if (m_ScratchCard->IsCompleted()) {
    // Without this every later step would set the end value again; that value is 0 or 1, whatever
    // share or mode the card ends with.
    ACTIVE = false;
    DoFadeSprite(FADE_DOWN ? 0 : 1);
    return;
  }
  float s = m_ScratchCard->ErasedShare();
  // With a quarter erased, Erase mode gives 0.25, or 0.75 with FADE_DOWN; the other mode swaps the
  // two.
  if (m_ScratchCard->m_Mode == ScratchMode::Erase)
    DoFadeSprite(FADE_DOWN ? 1 - s : s);
  else
    DoFadeSprite(FADE_DOWN ? s : 1 - s);
}

void FadeSpriteByScratchProgress::DoFadeSprite(float target) {
  if (m_Sprite) engine::tween::DOFade(m_Sprite.get(), target, 0);
  for (auto& s : m_ListSprite)
    if (s) engine::tween::DOFade(s.get(), target, 0);
}

void FadeSpriteByScratchProgress::Reflect(engine::TypeBuilder<FadeSpriteByScratchProgress>& t) {
  t.Field("ACTIVE", &FadeSpriteByScratchProgress::ACTIVE)
      .Field("m_ScratchCard", &FadeSpriteByScratchProgress::m_ScratchCard)
      .Field("m_Sprite", &FadeSpriteByScratchProgress::m_Sprite)
      .Field("m_ListSprite", &FadeSpriteByScratchProgress::m_ListSprite)
      .Field("FADE_DOWN", &FadeSpriteByScratchProgress::FADE_DOWN);
}

ENGINE_REGISTER(FadeSpriteByScratchProgress)

}  // namespace game
