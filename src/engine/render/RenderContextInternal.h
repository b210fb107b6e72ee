#pragma once
// Pieces shared by the drawing files of RenderContext: integer tint
// factors, the per-pixel tail (stencil test and write, greyscale, blend),
// row blending, and the row spans of a transformed quad.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderContext.h"
#include "engine/render/SpanSampler.h"

namespace engine::raster {

// Tint and alpha as 0..256 integer factors.
struct Tint {
  uint32_t r, g, b, a;
  bool identity;
  Tint(const DrawOptions& o) {  // NOLINT
    auto f = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 256.f + 0.5f); };
    r = f(o.tint.r);
    g = f(o.tint.g);
    b = f(o.tint.b);
    a = f(o.tint.a * o.alpha);
    identity = r == 256 && g == 256 && b == 256 && a == 256;
  }
};

using ::engine::detail::BlendPixel;

// The per-pixel tail shared by every draw: stencil test, stencil write or
// colour blend.
struct PixelSink {
  const DrawOptions& opt;
  Tint tint;
  uint8_t cutoff;
  uint32_t grey;
  StencilTest test;
  uint8_t ref;
  PixelSink(const DrawOptions& o, StencilTest fallback) : opt(o), tint(o) {
    test = o.stencilTest != StencilTest::None ? o.stencilTest : fallback;
    ref = o.stencilTest != StencilTest::None ? o.stencilRef : 1;
    grey = static_cast<uint32_t>(Mathf::Clamp01(o.greyscale) * 256.f);
    cutoff = static_cast<uint8_t>(Mathf::Clamp01(o.alphaCutoff) * 255.f);
  }
  bool needsStencil() const { return test != StencilTest::None || opt.stencilWrite != StencilWrite::Off; }
  // `s` may be null when needsStencil() is false.
  [[gnu::always_inline]] inline bool Put(Color32& d, uint8_t* s, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
    if (!tint.identity) {
      r = r * tint.r >> 8;
      g = g * tint.g >> 8;
      b = b * tint.b >> 8;
      a = a * tint.a >> 8;
    }
    if (a == 0) return false;
    if (grey) {
      int l = static_cast<int>((r * 77 + g * 150 + b * 29) >> 8), k = static_cast<int>(grey);
      r = static_cast<uint32_t>(static_cast<int>(r) + (l - static_cast<int>(r)) * k / 256);
      g = static_cast<uint32_t>(static_cast<int>(g) + (l - static_cast<int>(g)) * k / 256);
      b = static_cast<uint32_t>(static_cast<int>(b) + (l - static_cast<int>(b)) * k / 256);
    }
    if (test == StencilTest::Inside && *s < ref) return false;
    if (test == StencilTest::Outside && *s >= ref) return false;
    if (opt.stencilWrite != StencilWrite::Off) {
      if (a > cutoff) *s = opt.stencilWrite == StencilWrite::Replace ? opt.stencilRef : 0;
      return true;
    }
    BlendPixel(d, r, g, b, a);
    return true;
  }
};

inline int Wrap(int i, int n, bool repeat) {
  if (repeat) {
    i %= n;
    return i < 0 ? i + n : i;
  }
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Source-over of `n` straight-alpha colours onto `d` in the widest
// registers the processor has; answers how many were not fully clear.
uint64_t BlendRow(Color32* d, const Color32* s, int n);

// `s` times the tint, into `o`.
inline void TintSpan(Color32* __restrict o, const Color32* __restrict s, int n, const Tint& k) {
  for (int i = 0; i < n; ++i) {
    o[i].r = static_cast<uint8_t>(s[i].r * k.r >> 8);
    o[i].g = static_cast<uint8_t>(s[i].g * k.g >> 8);
    o[i].b = static_cast<uint8_t>(s[i].b * k.b >> 8);
    o[i].a = static_cast<uint8_t>(s[i].a * k.a >> 8);
  }
}

// The pixels [x0, x1) of row y inside the quad whose (u, v) at pixel p is
// (iux, ivx) * (p.x - O.x) + (iuy, ivy) * (p.y - O.y), within [bx0, bx1), and
// (u, v) at x0's centre; false when the row misses the quad.
inline bool QuadRowSpan(Vector2 O, float iux, float iuy, float ivx, float ivy, int bx0, int bx1, int y, int& x0,
                        int& x1, float& u, float& v) {
  const ::engine::detail::QuadRows q{O.x, O.y, iux, iuy, ivx, ivy, bx0, bx1, 0, 0, 0, 0};
  return ::engine::detail::QuadRowSpan(q, y, x0, x1, u, v);
}

// Mirrors `local` about its centre inside the map, for flips.
inline Matrix2D WithFlip(const Matrix2D& m, const Rect& local, bool fx, bool fy) {
  if (!fx && !fy) return m;
  Vector2 c = local.center();
  Matrix2D mirror = Matrix2D::Translate(c.x, c.y) * Matrix2D::Scale(fx ? -1.f : 1.f, fy ? -1.f : 1.f) *
                    Matrix2D::Translate(-c.x, -c.y);
  return m * mirror;
}

}  // namespace engine::raster
