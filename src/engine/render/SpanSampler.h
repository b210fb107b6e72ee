#pragma once
// Bilinear filtering of a run of pixels along one row of a textured quad,
// eight pixels at a time (render layer internals, used by RenderContext).
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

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
// Caps the sampler used from now on at `kind` (tests and benches).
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

// Whole quads at once (AVX-512 only, and only when the sampler is not
// limited, textures up to 16384 texels a side): true when
// SampleBilinearRows can draw this source.
bool SpanRowsHandle(const BilinearSource& src);
// One word per 2x2 texel block of the source rectangle, (x, y) the block's
// bottom-left texel at map[(y - minY) * (maxX - minX + 1) + (x - minX)]
// (neighbours past the texture's edge are the edge texels): the texel when
// the four are one opaque colour, 0 when the four are clear; else two kind
// bits, 2 when the four are opaque and 1 otherwise, under the block's number
// (word >> 2). Where a block is uniform, every sample in it is that word.
// After the n words of the map: the count m of numbered blocks (0xFFFFFFFF
// when there are more than n / 2 of them or 2^22 and more, and then every
// number is 0), the four texels of each numbered block in order (t00, t10,
// t01, t11: m * 4 words), and one byte per block, its reach: every block
// within that many blocks of it, along both axes at once, has its word.
void BuildBlockMap(const BilinearSource& src, std::vector<uint32_t>& map);
// Draws a whole quad: the filtered pixels of every row (row r's span of
// `rows`, its pixels from dst + r * stride + x0) blended source-over into
// the target as BlendPixel does, using the block map of the source;
// `queue` is scratch. Answers the pixels drawn (not fully clear).
uint64_t SampleBilinearRows(const BilinearSource& src, const std::vector<uint32_t>& map, const RowSpan* rows,
                            int nRows, int32_t dsx, int32_t dsy, const uint32_t* tint, uint32_t* dst,
                            int32_t stride, std::vector<int32_t>& queue);

// Source-over blend of a straight-alpha colour into a straight-alpha pixel.
inline void BlendPixel(Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a >= 255) {
    d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
    return;
  }
  if (d.a == 255) {
    uint32_t ia = 255 - a;
    auto div255 = [](uint32_t v) { return static_cast<uint8_t>((v + 128 + ((v + 128) >> 8)) >> 8); };
    d.r = div255(r * a + d.r * ia);
    d.g = div255(g * a + d.g * ia);
    d.b = div255(b * a + d.b * ia);
    return;
  }
  uint32_t da = d.a * (255 - a) / 255;
  uint32_t oa = a + da;
  if (oa == 0) return;
  d.r = static_cast<uint8_t>((r * a + d.r * da) / oa);
  d.g = static_cast<uint8_t>((g * a + d.g * da) / oa);
  d.b = static_cast<uint8_t>((b * a + d.b * da) / oa);
  d.a = static_cast<uint8_t>(oa);
}

}  // namespace engine::detail
