#pragma once
// Bilinear filtering of a run of pixels along one row of a textured quad,
// eight pixels at a time (render layer internals, used by RenderContext).
#include <cstdint>

namespace engine::detail {

// v in 16.16 fixed point, rounded half away from zero (as std::lround).
int32_t ToFixed16(float v);

// The rows of a textured parallelogram: the (u, v) (0..1 across the
// parallelogram) of a pixel point p is (iux, ivx) * (p.x - ox) + (iuy, ivy)
// * (p.y - oy); pixels are drawn in columns [bx0, bx1); the source rectangle
// is (srcX, srcY, srcW, srcH) in texels.
struct QuadRows {
  float ox, oy, iux, iuy, ivx, ivy;
  int bx0, bx1;
  float srcX, srcY, srcW, srcH;
};

// One row: the pixels [x0, x1) whose centres are inside (none when x0 >=
// x1), and the texel coordinates (16.16 fixed point, clamped to the source
// rectangle) at x0's centre.
struct RowSpan {
  int32_t x0, x1, sx, sy;
};

// The span of row y and its first pixel's (u, v); false when the row
// misses the parallelogram.
bool QuadRowSpan(const QuadRows& q, int y, int& x0, int& x1, float& u, float& v);
// The texel coordinates at (u, v), clamped to the source rectangle.
void QuadTexelAt(const QuadRows& q, float u, float v, int32_t& sx, int32_t& sy);
// QuadRowSpan and QuadTexelAt for the rows [y, y + n), eight rows at a time
// where the processor has AVX2; the same numbers either way.
void QuadRowSpans(const QuadRows& q, int y, int n, RowSpan* out);

// The texels a run samples: `texels` holds width x height RGBA8 texels (one
// little-endian word each, top row first); samples stay inside the
// inclusive texel bounds of the source rectangle.
struct BilinearSource {
  const uint32_t* texels;
  int width, height;
  int minX, maxX, minY, maxY;
};

// The widest span sampler the processor has (Best: AVX-512, else AVX2), or
// one limited to AVX2 or to the per-pixel sampler: the pixels are the same
// with each; tests compare them.
enum class SpanSamplerKind { Best, Avx2, PerPixel };
void LimitSpanSampler(SpanSamplerKind kind);
// The sampler in use: Best when AVX-512 runs, else Avx2 or PerPixel.
SpanSamplerKind ActiveSpanSampler();

// True when SampleBilinearSpan can filter this source: the processor has
// AVX2, and the source is at least two texels wide and small enough for
// 32-bit texel offsets. Otherwise callers sample pixel by pixel (the same
// pixels).
bool SpanSamplerHandles(const BilinearSource& src);

// Filters `n` pixels whose texel coordinates (texel units, y up, 16.16
// fixed point) start at (sx, sy) and move by (dsx, dsy) per pixel, and
// multiplies them by `tint` (r, g, b, a as 0..256 factors; null for none).
// Writes straight-alpha RGBA8 words to out[0, n); `out` must have room for
// n rounded up to a multiple of 8. Every pixel is the one the per-pixel
// sampler gives: four opaque texels are mixed rows first, then columns, in
// 8-bit weights; others are weighted by their alpha, so clear texels do
// not bleed their colour.
void SampleBilinearSpan(const BilinearSource& src, int32_t sx, int32_t sy, int32_t dsx, int32_t dsy, int n,
                        const uint32_t* tint, uint32_t* out);

}  // namespace engine::detail
