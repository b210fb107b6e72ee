#pragma once
// Bilinear filtering of a run of pixels along one row of a textured quad,
// eight pixels at a time (render layer internals, used by RenderContext).
#include <cstdint>

namespace engine::detail {

// The texels a run samples: `texels` holds width x height RGBA8 texels (one
// little-endian word each, top row first); samples stay inside the
// inclusive texel bounds of the source rectangle.
struct BilinearSource {
  const uint32_t* texels;
  int width, height;
  int minX, maxX, minY, maxY;
};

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
