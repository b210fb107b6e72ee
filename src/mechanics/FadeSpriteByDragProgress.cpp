/*
 * Follows a hold step's progress and writes it as alpha to the sprites; Start only logs when
 * dragHold offers no progress, and Update then does nothing.
 */
#include "mechanics/FadeSpriteByDragProgress.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.Render.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/HoldProgressSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

void FadeSpriteByDragProgress::Start() {
  if (!dragHold || !dynamic_cast<HoldProgressSource*>(dragHold.get()))
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field dragHold is not a hold step");
}

void FadeSpriteByDragProgress::Update() {
  auto* hold = dynamic_cast<HoldProgressSource*>(dragHold.get());
  if (!hold) return;
  float p = hold->GetProgress();
  progress = std::min(p, 1.f);
  // At 0 the alpha is left as it is, so offset has no effect before the hold begins.
  if (p <= 0) return;
  // With p at 0.5 and offset at 0.2 the alpha is 0.3, or 0.7 with isRestore.
  float a = isRestore ? p + offset : 1 - p - offset;
  if (sprite) engine::tween::DOFade(sprite.get(), a, 0);
  for (auto& s : m_ListSprite)
    if (s) engine::tween::DOFade(s.get(), a, 0);
  // Comes after the fades, so the last alpha is set before the object goes off.
  if (p >= 1) gameObject()->SetActive(false);
}

void FadeSpriteByDragProgress::Reflect(engine::TypeBuilder<FadeSpriteByDragProgress>& t) {
  t.Field("sprite", &FadeSpriteByDragProgress::sprite)
      .Field("dragHold", &FadeSpriteByDragProgress::dragHold)
      .Field("isRestore", &FadeSpriteByDragProgress::isRestore)
      .Field("offset", &FadeSpriteByDragProgress::offset)
      .Field("m_ListSprite", &FadeSpriteByDragProgress::m_ListSprite);
}

ENGINE_REGISTER(FadeSpriteByDragProgress)

}  // namespace game
