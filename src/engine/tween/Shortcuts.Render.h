#pragma once
// Tween shortcuts for sprite and line renderers. Targets are the renderers.
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// The sprite renderer's colour.
Tween DOColor(SpriteRenderer* r, Color end, float duration);
// The colour's alpha only.
Tween DOFade(SpriteRenderer* r, float endAlpha, float duration);
// The drawn size of a sliced or tiled sprite; a size of (0, 0) starts from
// the sprite's own size.
Tween DOSize(SpriteRenderer* r, Vector2 end, float duration);

// Both ends of a line: start colour to `endStart`, end colour to `endEnd`.
Tween DOColor(LineRenderer* r, Color endStart, Color endEnd, float duration);
// The alpha of both ends.
Tween DOFade(LineRenderer* r, float endAlpha, float duration);

}  // namespace engine::tween
