#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SpanSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_BLEND_AVX2 1
#endif

namespace engine {

Matrix2D Matrix2D::Rotate(float degrees) {
  float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) {
  return Translate(t.x, t.y) * Rotate(degrees) * Scale(s.x, s.y);
}

Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

bool ImageFill::Covers(float u, float v) const {
  if (method == Method::None) return true;
  float amt = Mathf::Clamp01(amount);
  if (amt >= 1) return true;
  if (amt <= 0) return false;
  switch (method) {
    case Method::Horizontal: return origin == 1 ? u >= 1 - amt : u < amt;
    case Method::Vertical: return origin == 1 ? v >= 1 - amt : v < amt;
    default: break;
  }
  // Radial: the angle swept from the start direction around the centre,
  // counter-clockwise angles from +x.
  float cx = 0.5f, cy = 0.5f, start = 0, range = 360;
  int o = ((origin % 4) + 4) % 4;
  if (method == Method::Radial90) {
    // Corner centres and the lower angle of the quadrant they cover.
    static const float corners[4][3] = {{0, 0, 0}, {0, 1, 270}, {1, 1, 180}, {1, 0, 90}};
    range = 90;
    cx = corners[o][0];
    cy = corners[o][1];
    start = corners[o][2] + (clockwise ? range : 0);
  } else if (method == Method::Radial180) {
    static const float edges[4][3] = {{0.5f, 0, 0}, {0, 0.5f, 270}, {0.5f, 1, 180}, {1, 0.5f, 90}};
    range = 180;
    cx = edges[o][0];
    cy = edges[o][1];
    start = edges[o][2] + (clockwise ? range : 0);
  } else {
    static const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
    start = starts[o];
  }
  float ang = std::atan2(v - cy, u - cx) * Mathf::Rad2Deg;
  float swept = Mathf::Repeat(clockwise ? start - ang : ang - start, 360.f);
  if (swept > 359.999f) swept = 0;
  return swept <= amt * range;
}

RenderContext::RenderContext(Texture2D& target) : m_Target(&target) {}

void RenderContext::Clear(Color c) { m_Target->Fill(Color32::From(c)); }

void RenderContext::PushClipRect(const Rect& r) {
  Rect cur = clipRect();
  float x0 = std::max(cur.x, r.x), y0 = std::max(cur.y, r.y);
  float x1 = std::min(cur.xMax(), r.xMax()), y1 = std::min(cur.yMax(), r.yMax());
  m_ClipStack.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
}

void RenderContext::PopClipRect() {
  if (m_ClipStack.empty()) {
    Debug::LogError("RenderContext: PopClipRect without a matching PushClipRect");
    return;
  }
  m_ClipStack.pop_back();
}

Rect RenderContext::clipRect() const {
  if (!m_ClipStack.empty()) return m_ClipStack.back();
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

void RenderContext::EnsureStencil() {
  size_t n = static_cast<size_t>(width()) * static_cast<size_t>(height());
  if (m_Stencil.size() != n) m_Stencil.assign(n, 0);
}

void RenderContext::ClearStencil(uint8_t value) {
  EnsureStencil();
  std::fill(m_Stencil.begin(), m_Stencil.end(), value);
}

uint8_t RenderContext::GetStencil(int x, int y) const {
  if (m_Stencil.empty() || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return m_Stencil[static_cast<size_t>(height() - 1 - y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

RenderContext::Clip RenderContext::EffectiveClip(const DrawOptions& opt) const {
  Rect r = clipRect();
  if (opt.clip) {
    const Rect& o = *opt.clip;
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  // Pixels whose centres are inside the rectangle.
  Clip c{static_cast<int>(std::ceil(r.x - 0.5f)), static_cast<int>(std::ceil(r.y - 0.5f)),
         static_cast<int>(std::ceil(r.xMax() - 0.5f)), static_cast<int>(std::ceil(r.yMax() - 0.5f))};
  c.x0 = std::max(c.x0, 0);
  c.y0 = std::max(c.y0, 0);
  c.x1 = std::min(c.x1, width());
  c.y1 = std::min(c.y1, height());
  return c;
}

RenderContext::Clip RenderContext::ParallelogramBox(Vector2 O, Vector2 U, Vector2 V, const Clip& c) {
  const Vector2 pts[4] = {O, O + U, O + V, O + U + V};
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Clip{std::max(c.x0, static_cast<int>(std::floor(minX))), std::max(c.y0, static_cast<int>(std::floor(minY))),
              std::min(c.x1, static_cast<int>(std::ceil(maxX))), std::min(c.y1, static_cast<int>(std::ceil(maxY)))};
}

namespace {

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

using detail::BlendPixel;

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

// Source-over of `n` straight-alpha colours onto `d`; answers how many were
// not fully clear. Four pixels at a time: clear groups are skipped, opaque
// ones copied, and the rest blended in 16-bit lanes when their pixels
// below are opaque (x / 255 rounded as (x + 128 + (x + 128) / 256) / 256,
// as BlendPixel does).
inline uint64_t BlendSpan(Color32* d, const Color32* s, int n) {
  uint64_t drawn = 0;
  int i = 0;
#if defined(__SSE2__)
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i c128 = _mm_set1_epi16(128);
  const __m128i c255 = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i sa = _mm_and_si128(sp, amask);
    int clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(sa, zero)));
    if (clear == 0xF) continue;
    int full = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, amask));
    static constexpr uint8_t kSet[16] = {4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 2, 1, 2, 1, 1, 0};  // clear bits -> drawn
    drawn += kSet[clear];
    if (full == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
      continue;
    }
    __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dp, amask), amask)) != 0xFFFF) {
      for (int k = i; k < i + 4; ++k)
        if (s[k].a) BlendPixel(d[k], s[k].r, s[k].g, s[k].b, s[k].a);
      continue;
    }
    auto half = [&](__m128i sv, __m128i dv) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, 0xFF), 0xFF);
      __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, _mm_sub_epi16(c255, a))), c128);
      return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
    __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), amask));
  }
#endif
  for (; i < n; ++i) {
    if (s[i].a == 0) continue;
    BlendPixel(d[i], s[i].r, s[i].g, s[i].b, s[i].a);
    ++drawn;
  }
  return drawn;
}

#if ENGINE_BLEND_AVX2
// BlendSpan eight pixels at a time, where the processor has AVX2; the same
// arithmetic, so the same pixels.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendOverOpaque(__m256i sv, __m256i dv) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sv, 0xFF), 0xFF);
  const __m256i v = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(sv, a), _mm256_mullo_epi16(dv, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
      _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

__attribute__((target("avx2"))) uint64_t BlendSpanAvx2(Color32* d, const Color32* s, int n) {
  uint64_t drawn = 0;
  int i = 0;
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i zero = _mm256_setzero_si256();
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i sa = _mm256_and_si256(sp, amask);
    const int clear = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sa, zero)));
    if (clear == 0xFF) continue;
    drawn += static_cast<uint64_t>(8 - __builtin_popcount(static_cast<unsigned>(clear)));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, amask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dp, amask), amask)) != -1) {
      for (int k = i; k < i + 8; ++k)
        if (s[k].a) BlendPixel(d[k], s[k].r, s[k].g, s[k].b, s[k].a);
      continue;
    }
    const __m256i lo = BlendOverOpaque(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
    const __m256i hi = BlendOverOpaque(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), amask));
  }
  return drawn + BlendSpan(d + i, s + i, n - i);
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
const bool g_BlendAvx2 = HasAvx2();
#endif

// BlendSpan, in the widest registers the processor has.
inline uint64_t BlendRow(Color32* d, const Color32* s, int n) {
#if ENGINE_BLEND_AVX2
  if (g_BlendAvx2) return BlendSpanAvx2(d, s, n);
#endif
  return BlendSpan(d, s, n);
}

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
  const detail::QuadRows q{O.x, O.y, iux, iuy, ivx, ivy, bx0, bx1, 0, 0, 0, 0};
  return detail::QuadRowSpan(q, y, x0, x1, u, v);
}

struct FillFrame {
  float u0 = 0, us = 1, v0 = 0, vs = 1;  // piece uv -> whole-image uv
};

}  // namespace

template <typename Shade>
void RenderContext::Raster(const Matrix2D& m, const Rect& local, const DrawOptions& opt, Shade&& shade) {
  if (local.width == 0 || local.height == 0 || width() == 0 || height() == 0) return;
  Vector2 O = m.Apply(local.min());
  Vector2 U = m.ApplyVector({local.width, 0});
  Vector2 V = m.ApplyVector({0, local.height});
  float det = U.x * V.y - U.y * V.x;
  if (std::fabs(det) < 1e-9f) return;
  // (u, v) of a pixel point p: inverse of [U V] applied to p - O.
  float iux = V.y / det, iuy = -V.x / det, ivx = -U.y / det, ivy = U.x / det;
  const Clip box = ParallelogramBox(O, U, V, EffectiveClip(opt));
  const int y0 = box.y0, y1 = box.y1, bx0 = box.x0, bx1 = box.x1;
  if (y0 >= y1 || bx0 >= bx1) return;
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  uint64_t drawn = 0;
  for (int y = y0; y < y1; ++y) {
    int x0, x1;
    float u, v;
    if (!QuadRowSpan(O, iux, iuy, ivx, ivy, bx0, bx1, y, x0, x1, u, v)) continue;
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    for (int x = x0; x < x1; ++x, u += iux, v += ivx) {
      float cu = Mathf::Clamp(u, 0.f, 0.99999f), cv = Mathf::Clamp(v, 0.f, 0.99999f);
      uint32_t r, g, b, a;
      if (!shade(cu, cv, r, g, b, a)) continue;
      if (sink.Put(row[x], st ? srow + x : nullptr, r, g, b, a)) ++drawn;
    }
  }
  m_PixelsDrawn += drawn;
}

void RenderContext::FillRect(const Rect& pixels, Color color, const DrawOptions& opt) {
  FillQuad(Matrix2D::Identity(), pixels, color, opt);
}

void RenderContext::FillQuad(const Matrix2D& m, const Rect& local, Color color, const DrawOptions& opt) {
  // A fully transparent fill changes no pixel (a stencil write still counts).
  if (opt.stencilWrite == StencilWrite::Off && (color.a * opt.tint.a * opt.alpha <= 0)) return;
  Color32 c = Color32::From(color);
  const ImageFill& fill = opt.fill;
  bool filled = fill.method != ImageFill::Method::None;
  Raster(m, local, opt, [&](float u, float v, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
    if (filled && !fill.Covers(u, v)) return false;
    r = c.r;
    g = c.g;
    b = c.b;
    a = c.a;
    return true;
  });
}

namespace {
// Bilinear sampling between texel centres in 24.8 fixed point, kept inside
// the source rectangle so neighbouring slices or atlas cells do not bleed in
// (a repeating texture wraps instead).
struct Sampler {
  const Color32* data;
  int W, H;
  int minX, maxX, minY, maxY;  // inclusive texel bounds of the source
  bool repeat;
  Sampler(const Texture2D& t, const Rect& src) : data(t.pixels().data()), W(t.width()), H(t.height()), repeat(t.repeat) {
    minX = std::clamp(static_cast<int>(std::floor(src.x)), 0, W - 1);
    minY = std::clamp(static_cast<int>(std::floor(src.y)), 0, H - 1);
    maxX = std::clamp(static_cast<int>(std::ceil(src.xMax())) - 1, minX, W - 1);
    maxY = std::clamp(static_cast<int>(std::ceil(src.yMax())) - 1, minY, H - 1);
  }
  const Color32& At(int x, int y) const { return data[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W) + static_cast<size_t>(x)]; }
  // `f` is the texel coordinate minus half a texel, in 24.8 fixed point.
  [[gnu::always_inline]] inline void Axis(int f, int lo, int hi, int n, int& i0, int& i1, uint32_t& w) const {
    i0 = f >> 8;
    w = static_cast<uint32_t>(f & 255);
    if (repeat) {
      i1 = Wrap(i0 + 1, n, true);
      i0 = Wrap(i0, n, true);
      return;
    }
    if (i0 < lo) {
      i0 = lo;
      w = 0;
    } else if (i0 >= hi) {
      i0 = hi;
      w = 0;
    }
    i1 = w ? i0 + 1 : i0;
  }
  // Texel coordinates (texel units, y up) in 16.16 fixed point.
  [[gnu::always_inline]] inline void Sample(int32_t sx, int32_t sy, uint32_t& r, uint32_t& g, uint32_t& b,
                                            uint32_t& a) const {
    int x0, x1, y0, y1;
    uint32_t wx, wy;
    Axis((sx - 32768) >> 8, minX, maxX, W, x0, x1, wx);
    Axis((sy - 32768) >> 8, minY, maxY, H, y0, y1, wy);
    const Color32& p00 = At(x0, y0);
    const Color32& p10 = At(x1, y0);
    const Color32& p01 = At(x0, y1);
    const Color32& p11 = At(x1, y1);
    uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    if ((p00.a & p10.a & p01.a & p11.a) == 255) {
      r = (p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11) >> 16;
      g = (p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11) >> 16;
      b = (p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11) >> 16;
      a = 255;
      return;
    }
    if ((p00.a | p10.a | p01.a | p11.a) == 0) {
      r = g = b = a = 0;
      return;
    }
    // Weights times alpha, so transparent texels do not bleed their colour.
    uint32_t a00 = (w00 >> 8) * p00.a, a10 = (w10 >> 8) * p10.a, a01 = (w01 >> 8) * p01.a, a11 = (w11 >> 8) * p11.a;
    uint32_t as = a00 + a10 + a01 + a11;  // <= 256 * 255
    a = as >> 8;
    if (as == 0) {
      r = g = b = 0;
      return;
    }
    r = (p00.r * a00 + p10.r * a10 + p01.r * a01 + p11.r * a11) / as;
    g = (p00.g * a00 + p10.g * a10 + p01.g * a01 + p11.g * a11) / as;
    b = (p00.b * a00 + p10.b * a10 + p01.b * a01 + p11.b * a11) / as;
  }
  // Sample() as one colour; four opaque texels are mixed in 16-bit lanes
  // (rows first, then columns).
  [[gnu::always_inline]] inline Color32 Sample32(int32_t sx, int32_t sy) const {
#if defined(__SSE2__)
    int x0, x1, y0, y1;
    uint32_t wx, wy;
    Axis((sx - 32768) >> 8, minX, maxX, W, x0, x1, wx);
    Axis((sy - 32768) >> 8, minY, maxY, H, y0, y1, wy);
    const Color32 *r0 = &At(0, y0), *r1 = &At(0, y1);
    uint32_t q00, q10, q01, q11;
    std::memcpy(&q00, r0 + x0, 4);
    std::memcpy(&q10, r0 + x1, 4);
    std::memcpy(&q01, r1 + x0, 4);
    std::memcpy(&q11, r1 + x1, 4);
    if ((q00 & q10 & q01 & q11) >> 24 == 255) {
      const __m128i zero = _mm_setzero_si128();
      __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(q00)),
                                                         _mm_cvtsi32_si128(static_cast<int>(q10))), zero);
      __m128i bot = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(q01)),
                                                         _mm_cvtsi32_si128(static_cast<int>(q11))), zero);
      __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - wy))),
                                               _mm_mullo_epi16(bot, _mm_set1_epi16(static_cast<short>(wy)))),
                                 8);
      const short w0 = static_cast<short>(256 - wx), w1 = static_cast<short>(wx);
      __m128i h = _mm_mullo_epi16(v, _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0));
      h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
      uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero))) | 0xff000000u;
      return {static_cast<uint8_t>(out), static_cast<uint8_t>(out >> 8), static_cast<uint8_t>(out >> 16), 255};
    }
    if ((q00 | q10 | q01 | q11) >> 24 == 0) return {};
#endif
    uint32_t r, g, b, a;
    Sample(sx, sy, r, g, b, a);
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
  }
};

// Mirrors `local` about its centre inside the map, for flips.
Matrix2D WithFlip(const Matrix2D& m, const Rect& local, bool fx, bool fy) {
  if (!fx && !fy) return m;
  Vector2 c = local.center();
  Matrix2D mirror = Matrix2D::Translate(c.x, c.y) * Matrix2D::Scale(fx ? -1.f : 1.f, fy ? -1.f : 1.f) *
                    Matrix2D::Translate(-c.x, -c.y);
  return m * mirror;
}

// True when the source maps onto the target axis-aligned (quarter turns
// included) at about one texel per pixel: nearest sampling then looks the
// same as filtering and costs a fraction. Other rotations keep filtering,
// which smooths the stair-steps nearest sampling would give their edges.
bool NearlyUnitAxisAligned(Vector2 U, Vector2 V, const Rect& src) {
  if (src.width <= 0 || src.height <= 0) return false;
  const float e = 1e-3f;
  bool aligned = (std::fabs(U.y) < e && std::fabs(V.x) < e) || (std::fabs(U.x) < e && std::fabs(V.y) < e);
  if (!aligned) return false;
  float su = std::sqrt(U.x * U.x + U.y * U.y) / src.width, sv = std::sqrt(V.x * V.x + V.y * V.y) / src.height;
  return std::fabs(su - 1) < 0.02f && std::fabs(sv - 1) < 0.02f;
}

// One textured parallelogram prepared for row-by-row drawing: per row the
// span of pixels whose centres are inside, and the texel coordinates at the
// span's first pixel and their step per pixel, in 16.16 fixed point.
struct TexturedQuad {
  const Texture2D* tex;
  const Sampler* sampler;
  Rect src;
  Vector2 O;                   // pixel position of the local rectangle's min corner
  float iux, iuy, ivx, ivy;    // pixel offset -> (u, v)
  int y0, y1, bx0, bx1;        // rows and columns inside the clip and the bounds
  int32_t dsx, dsy;            // texel steps per pixel along x
  int minX, maxX, minY, maxY;  // inclusive texel bounds of the source

  detail::QuadRows Rows() const {
    return {O.x, O.y, iux, iuy, ivx, ivy, bx0, bx1, src.x, src.y, src.width, src.height};
  }
  // The span of row y as [x0, x1) and its first pixel's (u, v); false when
  // the row misses the quad.
  bool Row(int y, int& x0, int& x1, float& u, float& v) const {
    return QuadRowSpan(O, iux, iuy, ivx, ivy, bx0, bx1, y, x0, x1, u, v);
  }
  // Texel coordinates at (u, v), clamped to the source rectangle.
  void TexelAt(float u, float v, int32_t& sx, int32_t& sy) const { detail::QuadTexelAt(Rows(), u, v, sx, sy); }
};

// The source texel nearest to a 16.16 texel coordinate, kept inside the
// source rectangle.
[[gnu::always_inline]] inline const Color32& Nearest(const TexturedQuad& q, const Color32* data, int TW, int TH,
                                                      int32_t sx, int32_t sy) {
  int tx = std::clamp(sx >> 16, q.minX, q.maxX), ty = std::clamp(sy >> 16, q.minY, q.maxY);
  return data[static_cast<size_t>(TH - 1 - ty) * static_cast<size_t>(TW) + static_cast<size_t>(tx)];
}

// Rows of a textured quad without stencil, greyscale, fill or wrapping: the
// common case, sampled and blended inline.
// Scratch of the textured rows.
struct RowScratch {
  std::vector<Color32>& row;
  std::vector<detail::RowSpan>& spans;
  std::vector<uint32_t>& blocks;
  std::vector<int32_t>& queue;
};

template <bool Smooth, bool Tinted>
uint64_t TexturedRowsFast(const TexturedQuad& q, Texture2D& target, const Tint& tint, const RowScratch& rs) {
  std::vector<Color32>& scratch = rs.row;
  const Color32* data = q.tex->pixels().data();
  const int TW = q.tex->width(), TH = q.tex->height();
  // Filtered rows go through the span sampler, eight or sixteen pixels at a
  // time.
  const detail::BilinearSource source{reinterpret_cast<const uint32_t*>(data), TW, TH, q.minX, q.maxX, q.minY, q.maxY};
  const bool spans = Smooth && detail::SpanSamplerHandles(source);
  const uint32_t tintFactors[4] = {tint.r, tint.g, tint.b, tint.a};
  uint64_t drawn = 0;
  if (Smooth && detail::SpanRowsHandle(source) &&
      static_cast<int64_t>(target.width()) * target.height() < (int64_t{1} << 28)) {
    // The whole quad at once, when the source's block map costs less than
    // the pixels it spares: pixels inside one-colour or clear texel blocks
    // come from the map, only the others are filtered; all are blended
    // straight into the target.
    const int nRows = q.y1 - q.y0;
    if (rs.spans.size() < static_cast<size_t>(nRows)) rs.spans.resize(static_cast<size_t>(nRows));
    detail::QuadRowSpans(q.Rows(), q.y0, nRows, rs.spans.data());
    int64_t total = 0;
    for (int r = 0; r < nRows; ++r) total += std::max(0, rs.spans[static_cast<size_t>(r)].x1 - rs.spans[static_cast<size_t>(r)].x0);
    const int64_t cells = static_cast<int64_t>(q.maxX - q.minX + 1) * (q.maxY - q.minY + 1);
    if (total > 0 && cells <= 2 * total) {
      detail::BuildBlockMap(source, rs.blocks);
      return detail::SampleBilinearRows(source, rs.blocks, rs.spans.data(), nRows, q.dsx, q.dsy,
                                        Tinted ? tintFactors : nullptr,
                                        reinterpret_cast<uint32_t*>(target.PixelPtr(0, q.y0)), -target.width(),
                                        rs.queue);
    }
  }
  const detail::QuadRows rows = q.Rows();
  constexpr int kBlock = 32;
  detail::RowSpan spanOf[kBlock];
  for (int y = q.y0; y < q.y1; ++y) {
    // Row spans are set up a block of rows at a time.
    const int k = (y - q.y0) % kBlock;
    if (k == 0) detail::QuadRowSpans(rows, y, std::min(kBlock, q.y1 - y), spanOf);
    const int x0 = spanOf[k].x0, x1 = spanOf[k].x1;
    if (x0 >= x1) continue;
    int32_t sx = spanOf[k].sx, sy = spanOf[k].sy;
    const int n = x1 - x0;
    if (scratch.size() < static_cast<size_t>(n) + 8) scratch.resize(static_cast<size_t>(n) + 8);
    Color32* out = scratch.data();
    if (spans) {
      detail::SampleBilinearSpan(source, sx, sy, q.dsx, q.dsy, n, Tinted ? tintFactors : nullptr,
                                 reinterpret_cast<uint32_t*>(out));
    } else {
      for (int i = 0; i < n; ++i, sx += q.dsx, sy += q.dsy) {
        Color32 t;
        if constexpr (Smooth)
          t = q.sampler->Sample32(sx, sy);
        else
          t = Nearest(q, data, TW, TH, sx, sy);
        uint32_t r = t.r, g = t.g, b = t.b, a = t.a;
        if constexpr (Tinted) {
          r = r * tint.r >> 8;
          g = g * tint.g >> 8;
          b = b * tint.b >> 8;
          a = a * tint.a >> 8;
        }
        out[i] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
      }
    }
    // Clear texels (the margins of rotated shapes) cost BlendSpan little.
    drawn += BlendRow(target.PixelPtr(x0, y), out, n);
  }
  return drawn;
}
}  // namespace

void RenderContext::RasterTexture(const Texture2D& tex, const Rect& s, const Matrix2D& m, const Rect& local,
                                  const DrawOptions& opt, bool smooth) {
  if (local.width == 0 || local.height == 0 || width() == 0 || height() == 0) return;
  Vector2 O = m.Apply(local.min());
  Vector2 U = m.ApplyVector({local.width, 0});
  Vector2 V = m.ApplyVector({0, local.height});
  float det = U.x * V.y - U.y * V.x;
  if (std::fabs(det) < 1e-9f) return;
  const Sampler sampler(tex, s);
  TexturedQuad q{};
  q.tex = &tex;
  q.sampler = &sampler;
  q.src = s;
  q.O = O;
  // (u, v) of a pixel point p: inverse of [U V] applied to p - O.
  q.iux = V.y / det;
  q.iuy = -V.x / det;
  q.ivx = -U.y / det;
  q.ivy = U.x / det;
  q.dsx = detail::ToFixed16(q.iux * s.width);
  q.dsy = detail::ToFixed16(q.ivx * s.height);
  q.minX = sampler.minX;
  q.maxX = sampler.maxX;
  q.minY = sampler.minY;
  q.maxY = sampler.maxY;
  const Clip box = ParallelogramBox(O, U, V, EffectiveClip(opt));
  q.y0 = box.y0;
  q.y1 = box.y1;
  q.bx0 = box.x0;
  q.bx1 = box.x1;
  if (q.y0 >= q.y1 || q.bx0 >= q.bx1) return;
  PixelSink sink(opt, maskTest);
  const bool st = sink.needsStencil();
  const ImageFill& fill = opt.fill;
  const bool filled = fill.method != ImageFill::Method::None;
  if (!st && !filled && sink.grey == 0 && !tex.repeat) {
    const bool tinted = !sink.tint.identity;
    const RowScratch scratch{m_Row, m_Spans, m_Blocks, m_Queue};
    if (smooth)
      m_PixelsDrawn += tinted ? TexturedRowsFast<true, true>(q, *m_Target, sink.tint, scratch)
                              : TexturedRowsFast<true, false>(q, *m_Target, sink.tint, scratch);
    else
      m_PixelsDrawn += tinted ? TexturedRowsFast<false, true>(q, *m_Target, sink.tint, scratch)
                              : TexturedRowsFast<false, false>(q, *m_Target, sink.tint, scratch);
    return;
  }
  // General rows: stencil, greyscale, partial fills and wrapping textures.
  if (st) EnsureStencil();
  const int W = width(), H = height(), TW = tex.width(), TH = tex.height();
  const Color32* data = tex.pixels().data();
  const bool fx = opt.flipX, fy = opt.flipY;
  uint64_t drawn = 0;
  for (int y = q.y0; y < q.y1; ++y) {
    int x0, x1;
    float u, v;
    if (!q.Row(y, x0, x1, u, v)) continue;
    int32_t sx, sy;
    q.TexelAt(u, v, sx, sy);
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    for (int x = x0; x < x1; ++x, sx += q.dsx, sy += q.dsy, u += q.iux, v += q.ivx) {
      if (filled && !fill.Covers(fx ? 1 - Mathf::Clamp01(u) : Mathf::Clamp01(u),
                                 fy ? 1 - Mathf::Clamp01(v) : Mathf::Clamp01(v)))
        continue;
      uint32_t r, g, b, a;
      if (smooth) {
        sampler.Sample(sx, sy, r, g, b, a);
      } else {
        int tx = std::clamp(sx >> 16, static_cast<int>(std::floor(s.x)), static_cast<int>(std::ceil(s.xMax())) - 1);
        int ty = std::clamp(sy >> 16, static_cast<int>(std::floor(s.y)), static_cast<int>(std::ceil(s.yMax())) - 1);
        tx = Wrap(tx, TW, tex.repeat);
        ty = Wrap(ty, TH, tex.repeat);
        const Color32& t = data[static_cast<size_t>(TH - 1 - ty) * static_cast<size_t>(TW) + static_cast<size_t>(tx)];
        r = t.r;
        g = t.g;
        b = t.b;
        a = t.a;
      }
      if (a == 0) continue;
      if (sink.Put(row[x], st ? srow + x : nullptr, r, g, b, a)) ++drawn;
    }
  }
  m_PixelsDrawn += drawn;
}

void RenderContext::DrawTexture(const Texture2D& tex, const Rect& srcIn, const Matrix2D& mIn, const Rect& local,
                                const DrawOptions& optIn) {
  if (tex.width() == 0 || tex.height() == 0) return;
  // A fully transparent draw changes no pixel (a stencil write still counts).
  if (optIn.stencilWrite == StencilWrite::Off && optIn.tint.a * optIn.alpha <= 0) return;
  Rect src = srcIn.width == 0 || srcIn.height == 0
                 ? Rect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}
                 : srcIn;
  Matrix2D m = WithFlip(mIn, local, optIn.flipX, optIn.flipY);
  const ImageFill& fill = optIn.fill;
  bool filled = fill.method != ImageFill::Method::None;
  // Flipped draws sample mirrored; the fill follows the drawn image.
  Vector2 O = m.Apply(local.min());
  Vector2 U = m.ApplyVector({local.width, 0});
  Vector2 V = m.ApplyVector({0, local.height});
  // Unscaled, unrotated images snap to whole pixels and are copied texel
  // for texel (sharp, and much faster than filtering).
  bool oneToOne = U.y == 0 && V.x == 0 && std::fabs(U.x - src.width) < 1e-3f && std::fabs(V.y - src.height) < 1e-3f &&
                  std::fabs(src.x - std::round(src.x)) < 1e-3f && std::fabs(src.y - std::round(src.y)) < 1e-3f &&
                  std::fabs(src.width - std::round(src.width)) < 1e-3f &&
                  std::fabs(src.height - std::round(src.height)) < 1e-3f;
  if (oneToOne && !filled) {
    // Straight blit: texel rows onto pixel rows.
    PixelSink sink(optIn, maskTest);
    bool st = sink.needsStencil();
    if (st) EnsureStencil();
    Clip c = EffectiveClip(optIn);
    int dx = static_cast<int>(std::floor(O.x + 0.5f)), dy = static_cast<int>(std::floor(O.y + 0.5f));
    int sx = static_cast<int>(std::round(src.x)), sy = static_cast<int>(std::round(src.y));
    int w = static_cast<int>(std::round(src.width)), h = static_cast<int>(std::round(src.height));
    int x0 = std::max(c.x0, dx), x1 = std::min(c.x1, dx + w);
    int y0 = std::max(c.y0, dy), y1 = std::min(c.y1, dy + h);
    const int W = width(), H = height();
    const bool plain = !st && sink.grey == 0 && !tex.repeat;
    const bool tinted = !sink.tint.identity;
    const Tint& k = sink.tint;
    uint64_t drawn = 0;
    for (int y = y0; y < y1; ++y) {
      int ty = Wrap(sy + (y - dy), tex.height(), tex.repeat);
      Color32* row = m_Target->PixelPtr(0, y);
      const Color32* trow = tex.PixelPtr(0, ty);
      if (plain) {
        // No stencil: the texel row (tinted into the scratch row if need
        // be) blended over the pixel row.
        int ox = sx - dx;
        int xa = std::max(x0, -ox), xb = std::min(x1, tex.width() - ox);
        if (xa >= xb) continue;
        const Color32* from = trow + xa + ox;
        if (tinted) {
          if (m_Row.size() < static_cast<size_t>(xb - xa)) m_Row.resize(static_cast<size_t>(xb - xa));
          TintSpan(m_Row.data(), from, xb - xa, k);
          from = m_Row.data();
        }
        drawn += BlendRow(row + xa, from, xb - xa);
        continue;
      }
      uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
      for (int x = x0; x < x1; ++x) {
        const Color32& t = trow[Wrap(sx + (x - dx), tex.width(), tex.repeat)];
        if (t.a == 0) continue;
        if (sink.Put(row[x], st ? srow + x : nullptr, t.r, t.g, t.b, t.a)) ++drawn;
      }
    }
    m_PixelsDrawn += drawn;
    return;
  }
  const bool smooth = optIn.bilinear && !oneToOne && !NearlyUnitAxisAligned(U, V, src);
  RasterTexture(tex, src, m, local, optIn, smooth);
}

void RenderContext::DrawTexture(const Texture2D& tex, const Rect& src, const Rect& dstPixels, const DrawOptions& opt) {
  DrawTexture(tex, src, Matrix2D::Identity(), dstPixels, opt);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Matrix2D& m, const Rect& local, const DrawOptions& opt) {
  if (!sprite.texture) return;
  DrawTexture(*sprite.texture, sprite.rect, m, local, opt);
}

namespace {
// The three spans of a 9-slice along one axis: [start, a), [a, b), [b, end].
struct Spans {
  float d[4];  // destination edges
  float s[4];  // source edges
};
Spans SliceAxis(float dst0, float dstLen, float src0, float srcLen, float bLo, float bHi, float scale) {
  float lo = bLo * scale, hi = bHi * scale;
  float total = lo + hi;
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
  Matrix2D m = WithFlip(mIn, local, optIn.flipX, optIn.flipY);
  DrawOptions opt = optIn;
  opt.flipX = opt.flipY = false;
  opt.fill = {};
  const Rect& sr = sprite.rect;
  Spans xs = SliceAxis(local.x, local.width, sr.x, sr.width, bd.x, bd.z, borderScale);
  Spans ys = SliceAxis(local.y, local.height, sr.y, sr.height, bd.y, bd.w, borderScale);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect d{xs.d[i], ys.d[j], xs.d[i + 1] - xs.d[i], ys.d[j + 1] - ys.d[j]};
      Rect s{xs.s[i], ys.s[j], xs.s[i + 1] - xs.s[i], ys.s[j + 1] - ys.s[j]};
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
  long tiles = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      float dx0 = xs.d[i], dx1 = xs.d[i + 1], dy0 = ys.d[j], dy1 = ys.d[j + 1];
      float sx0 = xs.s[i], sw = xs.s[i + 1] - xs.s[i], sy0 = ys.s[j], sh = ys.s[j + 1] - ys.s[j];
      if (dx1 <= dx0 || dy1 <= dy0 || sw <= 0 || sh <= 0) continue;
      // Corners keep one copy; edges repeat along their length; the centre
      // repeats both ways.
      float tw = i == 1 ? sw * tileScale : dx1 - dx0, th = j == 1 ? sh * tileScale : dy1 - dy0;
      for (float y = dy0; y < dy1 - 1e-4f; y += th)
        for (float x = dx0; x < dx1 - 1e-4f; x += tw) {
          if (++tiles > 20000) {
            Debug::LogError("RenderContext: tiled sprite '" + sprite.name + "' needs too many tiles; drawing stopped");
            return;
          }
          float w = std::min(tw, dx1 - x), h = std::min(th, dy1 - y);
          Rect s{sx0, sy0, sw * (w / tw), sh * (h / th)};
          DrawTexture(*sprite.texture, s, m, Rect{x, y, w, h}, opt);
        }
    }
}

namespace {
// Signed distance (pixels, positive inside) of p to the convex polygon's
// edge i; the polygon is counter-clockwise.
struct Edge {
  float nx, ny, c;  // inside where nx*x + ny*y + c >= 0
};
std::vector<Edge> EdgesOf(const std::vector<Vector2>& pts) {
  std::vector<Edge> e;
  size_t n = pts.size();
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  float sign = area >= 0 ? 1.f : -1.f;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) continue;
    float nx = -dy / len * sign, ny = dx / len * sign;
    e.push_back({nx, ny, -(nx * a.x + ny * a.y)});
  }
  return e;
}
}  // namespace

void RenderContext::FillConvex(const std::vector<Vector2>& points, Color color, const DrawOptions& opt) {
  if (points.size() < 3) return;
  auto edges = EdgesOf(points);
  if (edges.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (auto& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Clip c = EffectiveClip(opt);
  int x0 = std::max(c.x0, static_cast<int>(std::floor(minX))), x1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(minY))), y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
  Color32 col = Color32::From(color);
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  for (int y = y0; y < y1; ++y) {
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    float py = y + 0.5f;
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, cov = 1;
      for (auto& e : edges) {
        float dist = e.nx * px + e.ny * py + e.c + 0.5f;
        if (dist <= 0) {
          cov = 0;
          break;
        }
        cov = std::min(cov, dist);
      }
      if (cov <= 0) continue;
      uint32_t a = static_cast<uint32_t>(col.a * cov + 0.5f);
      if (sink.Put(row[x], st ? srow + x : nullptr, col.r, col.g, col.b, a)) ++m_PixelsDrawn;
    }
  }
}

void RenderContext::DrawLine(Vector2 a, Vector2 b, float thickness, Color color, const DrawOptions& opt) {
  DrawLine(a, b, thickness, thickness, color, color, opt);
}

void RenderContext::DrawLine(Vector2 a, Vector2 b, float ta, float tb, Color ca, Color cb, const DrawOptions& opt) {
  Vector2 d = b - a;
  float len = d.magnitude();
  if (len < 1e-4f || (ta <= 0 && tb <= 0)) return;
  Vector2 dir = d / len, n{-dir.y, dir.x};
  float ha = std::max(ta, 0.f) / 2, hb = std::max(tb, 0.f) / 2;
  float pad = std::max(ha, hb) + 1;
  float minX = std::min(a.x, b.x) - pad, maxX = std::max(a.x, b.x) + pad;
  float minY = std::min(a.y, b.y) - pad, maxY = std::max(a.y, b.y) + pad;
  Clip c = EffectiveClip(opt);
  int x0 = std::max(c.x0, static_cast<int>(std::floor(minX))), x1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(minY))), y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
  Color32 c0 = Color32::From(ca), c1 = Color32::From(cb);
  bool same = c0 == c1;
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  for (int y = y0; y < y1; ++y) {
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    for (int x = x0; x < x1; ++x) {
      Vector2 p{x + 0.5f - a.x, y + 0.5f - a.y};
      float along = p.x * dir.x + p.y * dir.y, across = std::fabs(p.x * n.x + p.y * n.y);
      float t = along / len;
      float half = ha + (hb - ha) * Mathf::Clamp01(t);
      // Coverage: one pixel of smoothing across the sides and the flat ends.
      float cov = std::min({half + 0.5f - across, along + 0.5f, len - along + 0.5f, 1.f});
      if (cov <= 0) continue;
      Color32 col = c0;
      if (!same) {
        float k = Mathf::Clamp01(t);
        col = {static_cast<uint8_t>(c0.r + (c1.r - c0.r) * k), static_cast<uint8_t>(c0.g + (c1.g - c0.g) * k),
               static_cast<uint8_t>(c0.b + (c1.b - c0.b) * k), static_cast<uint8_t>(c0.a + (c1.a - c0.a) * k)};
      }
      uint32_t al = static_cast<uint32_t>(col.a * cov + 0.5f);
      if (sink.Put(row[x], st ? srow + x : nullptr, col.r, col.g, col.b, al)) ++m_PixelsDrawn;
    }
  }
}

void RenderContext::BlendAlphaMask(int x, int y, int w, int h, const uint8_t* coverage, Color color,
                                   const DrawOptions& opt, int stride) {
  if (!coverage || w <= 0 || h <= 0) return;
  if (stride <= 0) stride = w;
  Clip c = EffectiveClip(opt);
  Color32 col = Color32::From(color);
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  int ys = std::max(c.y0, y), ye = std::min(c.y1, y + h);
  int xs = std::max(c.x0, x), xe = std::min(c.x1, x + w);
  for (int py = ys; py < ye; ++py) {
    const uint8_t* mrow = coverage + static_cast<size_t>(h - 1 - (py - y)) * static_cast<size_t>(stride);
    Color32* row = m_Target->PixelPtr(0, py);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - py) * static_cast<size_t>(W)] : nullptr;
    for (int px = xs; px < xe; ++px) {
      uint32_t cv = mrow[px - x];
      if (cv == 0) continue;
      if (sink.Put(row[px], st ? srow + px : nullptr, col.r, col.g, col.b, (col.a * cv + 127) / 255)) ++m_PixelsDrawn;
    }
  }
}

}  // namespace engine
