/*
 * Uses the hold's progress as a switch, not as an amount: any non-zero value removes the same
 * cutAmount each frame.
 */
#include "mechanics/CutSpriteByDragProgress.h"

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/DragObjectHold.h"

namespace game {

void CutSpriteByDragProgress::Update() {
  if (!dragHold || !sprite) return;
  progress = dragHold->GetProgress();
  // A renderer without its own size draws the sprite's.
  engine::Vector2 size = sprite->size;
  if (size.x == 0 && size.y == 0 && sprite->sprite) size = sprite->sprite->worldSize();
  if (progress == 0 || size.x <= 0 || size.y <= 0) return;
  // The result is the next frame's starting size. From 1 x 1 with a cut of 0.25 x 0, the width
  // reaches 0 after four frames and the check above stops it.
  sprite->size = {size.x - cutAmount.x, size.y - cutAmount.y};
}

void CutSpriteByDragProgress::Reflect(engine::TypeBuilder<CutSpriteByDragProgress>& t) {
  t.Field("sprite", &CutSpriteByDragProgress::sprite)
      .Field("dragHold", &CutSpriteByDragProgress::dragHold)
      .Field("cutAmount", &CutSpriteByDragProgress::cutAmount);
}

ENGINE_REGISTER(CutSpriteByDragProgress)

}  // namespace game
