// Sprites drawn 9-sliced and tiled, as pieces through DrawTexture.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderContextInternal.h"

namespace engine {

using namespace raster;

namespace {
// The three spans of a 9-slice along one axis: [start, a), [a, b), [b, end].
struct Spans {
  // Span i runs from index i to i + 1 in both arrays, so the same index pairs a destination piece
  // with its source.
  float d[4];  // destination edges
  float s[4];  // source edges
};
// Borders keep their scaled size and the middle takes the rest: length 100 with borders 10 and 20
// at scale 1 gives edges 0, 10, 80, 100.
Spans SliceAxis(float dst0, float dstLen, float src0, float srcLen, float bLo, float bHi, float scale) {
  float lo = bLo * scale, hi = bHi * scale;
  float total = lo + hi;
  // Borders too large for the space shrink in proportion, or they would overlap. In length 15,
  // borders 10 and 20 become 5 and 10, leaving the middle empty.
  if (total > dstLen && total > 0) {
    float k = dstLen / total;
    lo *= k;
    hi *= k;
  }
  return {{dst0, dst0 + lo, dst0 + dstLen - hi, dst0 + dstLen}, {src0, src0 + bLo, src0 + srcLen - bHi, src0 + srcLen}};
}
}  // namespace

void RenderContext::DrawSpriteSliced(const Sprite& sprite, const Matrix2D& mIn, const Rect& local, float borderScale,
                                     const DrawOptions& optIn) {
  if (!sprite.texture) return;
  const Vector4& bd = sprite.border;
  if (bd.x == 0 && bd.y == 0 && bd.z == 0 && bd.w == 0) {
    DrawSprite(sprite, mIn, local, optIn);
    return;
  }
  // The flip goes into the matrix for the whole rectangle, and the flags are then cleared;
  // otherwise each piece would also be mirrored in its own place.
  Matrix2D m = WithFlip(mIn, local, optIn.flipX, optIn.flipY);
  DrawOptions opt = optIn;
  opt.flipX = opt.flipY = false;
  // A fill left set would be applied to the pieces one by one instead of to the sprite as a whole.
  opt.fill = {};
  const Rect& sr = sprite.rect;
  Spans xs = SliceAxis(local.x, local.width, sr.x, sr.width, bd.x, bd.z, borderScale);
  Spans ys = SliceAxis(local.y, local.height, sr.y, sr.height, bd.y, bd.w, borderScale);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect d{xs.d[i], ys.d[j], xs.d[i + 1] - xs.d[i], ys.d[j + 1] - ys.d[j]};
      Rect s{xs.s[i], ys.s[j], xs.s[i + 1] - xs.s[i], ys.s[j + 1] - ys.s[j]};
      // Skips pieces with nothing to show, such as a side without a border or a middle squeezed to
      // nothing.
      if (d.width <= 0 || d.height <= 0 || s.width <= 0 || s.height <= 0) continue;
      DrawTexture(*sprite.texture, s, m, d, opt);
    }
}

void RenderContext::DrawSpriteTiled(const Sprite& sprite, const Matrix2D& mIn, const Rect& local, float tileScale,
                                    const DrawOptions& optIn) {
  if (!sprite.texture || tileScale <= 0) return;
  Matrix2D m = WithFlip(mIn, local, optIn.flipX, optIn.flipY);
  DrawOptions opt = optIn;
  opt.flipX = opt.flipY = false;
  opt.fill = {};
  const Rect& sr = sprite.rect;
  const Vector4& bd = sprite.border;
  Spans xs = SliceAxis(local.x, local.width, sr.x, sr.width, bd.x, bd.z, tileScale);
  Spans ys = SliceAxis(local.y, local.height, sr.y, sr.height, bd.y, bd.w, tileScale);
  // Counts across all nine pieces, so the limit below holds for the whole sprite.
  long tiles = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      float dx0 = xs.d[i], dx1 = xs.d[i + 1], dy0 = ys.d[j], dy1 = ys.d[j + 1];
      float sx0 = xs.s[i], sw = xs.s[i + 1] - xs.s[i], sy0 = ys.s[j], sh = ys.s[j + 1] - ys.s[j];
      if (dx1 <= dx0 || dy1 <= dy0 || sw <= 0 || sh <= 0) continue;
      // Corners keep one copy; edges repeat along their length; the centre
      // repeats both ways.
      float tw = i == 1 ? sw * tileScale : dx1 - dx0, th = j == 1 ? sh * tileScale : dy1 - dy0;
      // The small slack keeps rounding from adding a sliver of a tile at the end.
      for (float y = dy0; y < dy1 - 1e-4f; y += th)
        for (float x = dx0; x < dx1 - 1e-4f; x += tw) {
          // Tiles drawn before the limit stay on the target.
          if (++tiles > 20000) {
            Debug::LogError("RenderContext: tiled sprite '" + sprite.name + "' needs too many tiles; drawing stopped");
            return;
          }
          float w = std::min(tw, dx1 - x), h = std::min(th, dy1 - y);
          // A cut tile takes the same share of its source, so it is cropped rather than squeezed.
          // With source width 16 and scale 2, tiles are 32 wide; a span of 80 gets 32, 32 and 16,
          // the last reading 8 texels.
          Rect s{sx0, sy0, sw * (w / tw), sh * (h / th)};
          DrawTexture(*sprite.texture, s, m, Rect{x, y, w, h}, opt);
        }
    }
}

}  // namespace engine
