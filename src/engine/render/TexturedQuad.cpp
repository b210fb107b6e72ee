// Textures and sprites over transformed quads: the 1:1 blit, the fast
// filtered and nearest rows, and the general rows with stencil, greyscale,
// partial fills and wrapping.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderContextInternal.h"
#include "engine/render/ResampleCache.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

using namespace raster;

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
  std::vector<int32_t>& queue;
};

// The filtered colours of one row's n pixels from texel (sx, sy) on, into
// out[0, n) (room for n rounded up to eight).
void FilterRow(const TexturedQuad& q, const detail::BilinearSource& source, bool spans, int32_t sx, int32_t sy, int n,
               const uint32_t* tint, Color32* out) {
  if (spans) {
    detail::SampleBilinearSpan(source, sx, sy, q.dsx, q.dsy, n, tint, reinterpret_cast<uint32_t*>(out));
    return;
  }
  for (int i = 0; i < n; ++i, sx += q.dsx, sy += q.dsy) {
    Color32 t = q.sampler->Sample32(sx, sy);
    if (tint) {
      t = {static_cast<uint8_t>(t.r * tint[0] >> 8), static_cast<uint8_t>(t.g * tint[1] >> 8),
           static_cast<uint8_t>(t.b * tint[2] >> 8), static_cast<uint8_t>(t.a * tint[3] >> 8)};
    }
    out[i] = t;
  }
}

// A filtered quad through the resample cache: true, with the pixels
// drawn, when the cache drew it (from colours kept before, or filtered now
// and kept); false when this is the first sight of the draw.
bool DrawKept(const TexturedQuad& q, Texture2D& target, const Tint& tint, uint64_t& drawn) {
  detail::ResampleKey key{};
  key.stamp = q.tex->contentStamp();
  key.srcX = q.src.x;
  key.srcY = q.src.y;
  key.srcW = q.src.width;
  key.srcH = q.src.height;
  key.ox = q.O.x;
  key.oy = q.O.y;
  key.iux = q.iux;
  key.iuy = q.iuy;
  key.ivx = q.ivx;
  key.ivy = q.ivy;
  key.y0 = q.y0;
  key.y1 = q.y1;
  key.bx0 = q.bx0;
  key.bx1 = q.bx1;
  key.dsx = q.dsx;
  key.dsy = q.dsy;
  const uint32_t factors[4] = {tint.r, tint.g, tint.b, tint.a};
  std::memcpy(key.tint, factors, sizeof factors);
  bool fill = false;
  std::shared_ptr<detail::ResampleEntry> e = detail::ResampleLookup(key, fill);
  if (!e) return false;
  if (fill) {
    const int nRows = q.y1 - q.y0;
    std::vector<detail::RowSpan> rows(static_cast<size_t>(nRows));
    detail::QuadRowSpans(q.Rows(), q.y0, nRows, rows.data());
    size_t total = 0;
    for (const detail::RowSpan& r : rows) total += static_cast<size_t>(std::max(0, r.x1 - r.x0));
    e->colours.resize(total + 8);
    const Color32* data = q.tex->pixels().data();
    const detail::BilinearSource source{reinterpret_cast<const uint32_t*>(data), q.tex->width(), q.tex->height(),
                                        q.minX, q.maxX, q.minY, q.maxY};
    const bool spans = detail::SpanSamplerHandles(source);
    uint32_t at = 0;
    for (int r = 0; r < nRows; ++r) {
      const detail::RowSpan& span = rows[static_cast<size_t>(r)];
      if (span.x0 >= span.x1) continue;
      const int n = span.x1 - span.x0;
      Color32* c = e->colours.data() + at;
      FilterRow(q, source, spans, span.sx, span.sy, n, tint.identity ? nullptr : factors, c);
      // Runs of at least kRun opaque or clear colours; the rest blend.
      constexpr int kRun = 16;
      auto kindAt = [&](int i) {
        return c[i].a == 255 ? detail::ResampleRun::Opaque
                             : (c[i].a == 0 ? detail::ResampleRun::Clear : detail::ResampleRun::Mixed);
      };
      int i = 0;
      while (i < n) {
        auto kind = kindAt(i);
        int j = i + 1;
        while (j < n && kindAt(j) == kind) ++j;
        if (kind != detail::ResampleRun::Mixed && j - i < kRun) kind = detail::ResampleRun::Mixed;
        auto& runs = e->runs;
        if (kind == detail::ResampleRun::Mixed && !runs.empty() && runs.back().row == r &&
            runs.back().kind == detail::ResampleRun::Mixed && runs.back().x + runs.back().n == span.x0 + i)
          runs.back().n += j - i;
        else
          runs.push_back({r, span.x0 + i, j - i, at + static_cast<uint32_t>(i), kind});
        i = j;
      }
      at += static_cast<uint32_t>(n);
    }
    detail::ResampleCommit(key, e);
  }
  drawn = 0;
  for (const detail::ResampleRun& run : e->runs) {
    if (run.kind == detail::ResampleRun::Clear) continue;
    Color32* d = target.PixelPtr(run.x, q.y0 + run.row);
    const Color32* c = e->colours.data() + run.at;
    if (run.kind == detail::ResampleRun::Opaque) {
      std::memcpy(d, c, static_cast<size_t>(run.n) * sizeof(Color32));
      drawn += static_cast<uint64_t>(run.n);
    } else {
      drawn += BlendRow(d, c, run.n);
    }
  }
  return true;
}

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
      const auto blocks = detail::KeptBlockMap(q.tex->contentStamp(), source);
      return detail::SampleBilinearRows(source, *blocks, rs.spans.data(), nRows, q.dsx, q.dsy,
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
    const RowScratch scratch{m_Row, m_Spans, m_Queue};
    uint64_t kept = 0;
    if (smooth && DrawKept(q, *m_Target, sink.tint, kept)) {
      m_PixelsDrawn += kept;
      return;
    }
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

}  // namespace engine
