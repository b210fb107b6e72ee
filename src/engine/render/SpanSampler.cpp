#include "engine/render/SpanSampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12 reports the deliberately undefined registers inside the AVX-512
// headers (their "undefined" vectors) as (maybe) uninitialized wherever
// their functions are inlined; the reports point into the headers, so they are
// silenced there only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#define ENGINE_SPAN_AVX2 1
#endif

namespace engine::detail {

namespace {

// The kind bits of a block map word for a block that is not one colour
// (its number sits above them), and the word after the map when its mixed
// blocks carry no numbers.
constexpr uint32_t kSoftBlock = 1, kOpaqueBlock = 2, kKindBits = 3;
constexpr uint32_t kUnnumbered = 0xFFFFFFFFu;
// Words at or above this are one opaque colour (mixed blocks' words stay
// below 2^24).
constexpr uint32_t kSolidWord = 0xff000000u;

// Interval of t (as [lo, hi)) where 0 <= a + k*t < 1.
inline void UnitInterval(float a, float k, float& lo, float& hi) {
  if (std::fabs(k) < 1e-12f) {
    if (a < -1e-6f || a >= 1.f + 1e-6f) {
      lo = 1;
      hi = 0;
    } else {
      lo = -1e30f;
      hi = 1e30f;
    }
    return;
  }
  float t0 = -a / k, t1 = (1 - a) / k;
  lo = std::min(t0, t1);
  hi = std::max(t0, t1);
}

}  // namespace

// Below 2^30 the fraction x - trunc(x) is exact, so no library call is
// needed.
int32_t ToFixed16(float v) {
  const float x = v * 65536.f;
  if (!(std::fabs(x) < 1073741824.f)) return static_cast<int32_t>(std::lround(x));
  int32_t t = static_cast<int32_t>(x);
  const float frac = x - static_cast<float>(t);
  if (frac >= 0.5f) ++t;
  else if (frac <= -0.5f) --t;
  return t;
}

bool QuadRowSpan(const QuadRows& q, int y, int& x0, int& x1, float& u, float& v) {
  float py = y + 0.5f - q.oy;
  float ua = q.iuy * py - q.iux * q.ox, va = q.ivy * py - q.ivx * q.ox;  // u, v at px = 0
  // px in [lo, hi) keeps u and v in [0, 1).
  float ul, uh, vl, vh;
  UnitInterval(ua, q.iux, ul, uh);
  UnitInterval(va, q.ivx, vl, vh);
  float lo = std::max(ul, vl), hi = std::min(uh, vh);
  if (lo >= hi) return false;
  x0 = std::max(q.bx0, static_cast<int>(std::ceil(std::max(lo, -1e6f) - 0.5f)));
  x1 = std::min(q.bx1, static_cast<int>(std::ceil(std::min(hi, 1e6f) - 0.5f)));
  if (x0 >= x1) return false;
  u = ua + q.iux * (x0 + 0.5f);
  v = va + q.ivx * (x0 + 0.5f);
  return true;
}

void QuadTexelAt(const QuadRows& q, float u, float v, int32_t& sx, int32_t& sy) {
  auto clamp = [](float t) { return t < 0.f ? 0.f : (t > 0.99999f ? 0.99999f : t); };
  sx = ToFixed16(q.srcX + clamp(u) * q.srcW);
  sy = ToFixed16(q.srcY + clamp(v) * q.srcH);
}

namespace {

// One row through the scalar steps.
inline RowSpan ScalarRow(const QuadRows& q, int y) {
  RowSpan r{0, 0, 0, 0};
  float u, v;
  if (!QuadRowSpan(q, y, r.x0, r.x1, u, v)) {
    r.x0 = r.x1 = 0;
    return r;
  }
  QuadTexelAt(q, u, v, r.sx, r.sy);
  return r;
}

}  // namespace

#if ENGINE_SPAN_AVX2
namespace {

// ToFixed16(origin + clamp(t) * size) of eight values; `big` marks those
// too large for the quick rounding.
__attribute__((target("avx2"), always_inline)) inline __m256i FixedTexel(__m256 t, float origin, float size,
                                                                          __m256& big) {
  const __m256 sign = _mm256_set1_ps(-0.f), half = _mm256_set1_ps(0.5f);
  const __m256 c = _mm256_max_ps(_mm256_setzero_ps(), _mm256_min_ps(_mm256_set1_ps(0.99999f), t));
  const __m256 x = _mm256_mul_ps(_mm256_add_ps(_mm256_set1_ps(origin), _mm256_mul_ps(c, _mm256_set1_ps(size))),
                                 _mm256_set1_ps(65536.f));
  big = _mm256_cmp_ps(_mm256_andnot_ps(sign, x), _mm256_set1_ps(1073741824.f), _CMP_NLT_UQ);
  const __m256i i = _mm256_cvttps_epi32(x);
  const __m256 frac = _mm256_sub_ps(x, _mm256_cvtepi32_ps(i));
  const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(frac, half, _CMP_GE_OQ));
  const __m256i down = _mm256_castps_si256(_mm256_cmp_ps(frac, _mm256_set1_ps(-0.5f), _CMP_LE_OQ));
  return _mm256_add_epi32(_mm256_sub_epi32(i, up), down);
}

// QuadRowSpan and QuadTexelAt of eight rows, operation for operation (no
// fused multiply-adds; min and max take their operands in the order that
// picks the same one as std::min and std::max on ties), so every number is
// the scalar one. Rows whose texel coordinates are too large for the quick
// rounding are marked in `redo`.
__attribute__((target("avx2"))) void RowSpans8(const QuadRows& q, int y, RowSpan* out, int& redo) {
  const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.f);
  const __m256 sign = _mm256_set1_ps(-0.f);
  const __m256 yv = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(y), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  const __m256 py = _mm256_sub_ps(_mm256_add_ps(yv, half), _mm256_set1_ps(q.oy));
  const __m256 iux = _mm256_set1_ps(q.iux), ivx = _mm256_set1_ps(q.ivx);
  const __m256 ua = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(q.iuy), py), _mm256_set1_ps(q.iux * q.ox));
  const __m256 va = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(q.ivy), py), _mm256_set1_ps(q.ivx * q.ox));
  const __m256 tu0 = _mm256_div_ps(_mm256_xor_ps(ua, sign), iux), tu1 = _mm256_div_ps(_mm256_sub_ps(one, ua), iux);
  const __m256 tv0 = _mm256_div_ps(_mm256_xor_ps(va, sign), ivx), tv1 = _mm256_div_ps(_mm256_sub_ps(one, va), ivx);
  const __m256 ul = _mm256_min_ps(tu1, tu0), uh = _mm256_max_ps(tu1, tu0);
  const __m256 vl = _mm256_min_ps(tv1, tv0), vh = _mm256_max_ps(tv1, tv0);
  const __m256 lo = _mm256_max_ps(vl, ul), hi = _mm256_min_ps(vh, uh);
  const __m256i hit = _mm256_castps_si256(_mm256_cmp_ps(lo, hi, _CMP_NGE_UQ));
  const int rounding = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
  __m256i x0 = _mm256_cvttps_epi32(
      _mm256_round_ps(_mm256_sub_ps(_mm256_max_ps(_mm256_set1_ps(-1e6f), lo), half), rounding));
  __m256i x1 = _mm256_cvttps_epi32(
      _mm256_round_ps(_mm256_sub_ps(_mm256_min_ps(_mm256_set1_ps(1e6f), hi), half), rounding));
  x0 = _mm256_max_epi32(x0, _mm256_set1_epi32(q.bx0));
  x1 = _mm256_min_epi32(x1, _mm256_set1_epi32(q.bx1));
  const __m256i valid = _mm256_and_si256(hit, _mm256_cmpgt_epi32(x1, x0));
  const __m256 centre = _mm256_add_ps(_mm256_cvtepi32_ps(x0), half);
  const __m256 u = _mm256_add_ps(ua, _mm256_mul_ps(iux, centre));
  const __m256 v = _mm256_add_ps(va, _mm256_mul_ps(ivx, centre));
  __m256 bigX, bigY;
  const __m256i sx = FixedTexel(u, q.srcX, q.srcW, bigX), sy = FixedTexel(v, q.srcY, q.srcH, bigY);
  redo = _mm256_movemask_ps(_mm256_and_ps(_mm256_castsi256_ps(valid), _mm256_or_ps(bigX, bigY)));
  alignas(32) int32_t a[8], b[8], c[8], d[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(a), _mm256_and_si256(valid, x0));
  _mm256_store_si256(reinterpret_cast<__m256i*>(b), _mm256_and_si256(valid, x1));
  _mm256_store_si256(reinterpret_cast<__m256i*>(c), sx);
  _mm256_store_si256(reinterpret_cast<__m256i*>(d), sy);
  for (int k = 0; k < 8; ++k) out[k] = {a[k], b[k], c[k], d[k]};
}


// Eight pixels per step in 256-bit registers, one pixel per 32-bit lane.
// Every step is integer or exact float arithmetic, so the pixels are those
// of the per-pixel sampler.
#define SPAN_TARGET __attribute__((target("avx2"), always_inline)) inline

// One axis of eight samples: `f` is the texel coordinate minus half a
// texel in 24.8 fixed point; gives the first texel and the 8-bit weight of
// the next one, clamped to [lo, hi] with no weight there.
SPAN_TARGET void Axis(__m256i f, __m256i lo, __m256i hi, __m256i& i0, __m256i& w) {
  __m256i i = _mm256_srai_epi32(f, 8);
  w = _mm256_and_si256(f, _mm256_set1_epi32(255));
  const __m256i above = _mm256_cmpgt_epi32(i, _mm256_sub_epi32(hi, _mm256_set1_epi32(1)));
  const __m256i out = _mm256_or_si256(_mm256_cmpgt_epi32(lo, i), above);
  i0 = _mm256_max_epi32(_mm256_min_epi32(i, hi), lo);
  w = _mm256_andnot_si256(out, w);
}

// Channel `sh` (a bit offset) of eight texels, as integers and as floats.
SPAN_TARGET __m256i Channel(__m256i t, __m128i sh) {
  return _mm256_and_si256(_mm256_srl_epi32(t, sh), _mm256_set1_epi32(255));
}
SPAN_TARGET __m256 ChannelF(__m256i t, __m128i sh) { return _mm256_cvtepi32_ps(Channel(t, sh)); }

// The texel pairs starting at eight offsets, as their first and their
// second texels. Separate loads beat a gather here.
SPAN_TARGET void Pairs(const int* texels, __m256i off, __m256i& first, __m256i& second) {
  alignas(32) uint32_t o[8];  // offsets are never negative
  _mm256_store_si256(reinterpret_cast<__m256i*>(o), off);
  auto pair = [&](int j) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + o[j])); };
  auto two = [&](int j, int k) {
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(pair(j)), reinterpret_cast<const __m64*>(texels + o[k])));
  };
  // Pairs 0, 1 | 4, 5 and 2, 3 | 6, 7: the even (odd) words of both, half
  // by half, are then the first (second) texels in pixel order.
  const __m256 a = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(0, 1)), two(4, 5), 1));
  const __m256 b = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(2, 3)), two(6, 7), 1));
  first = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  second = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// a * wa + b * wb, truncated to 8 bits, in 16-bit lanes (weights sum to
// 256, so every step fits).
SPAN_TARGET __m256i Lerp16(__m256i a, __m256i b, __m256i wa, __m256i wb) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)), 8);
}

// Four opaque texels per pixel mixed rows first, then columns, each step
// truncated to 8 bits, with every channel in a 16-bit lane; alpha 255.
SPAN_TARGET __m256i MixOpaque(__m256i t00, __m256i t10, __m256i t01, __m256i t11, __m256i wx, __m256i wy) {
  const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
  // A pixel's weight (the low half of its 32-bit lane) in the four 16-bit
  // lanes of its channels: pixels 0, 1 (4, 5) of each half for the low
  // unpack, 2, 3 (6, 7) for the high one.
  const __m256i lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4,
                                      5, 4, 5, 4, 5);
  const __m256i hi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9,
                                      12, 13, 12, 13, 12, 13, 12, 13);
  const __m256i wyLo = _mm256_shuffle_epi8(wy, lo), wyHi = _mm256_shuffle_epi8(wy, hi);
  const __m256i wxLo = _mm256_shuffle_epi8(wx, lo), wxHi = _mm256_shuffle_epi8(wx, hi);
  const __m256i iwyLo = _mm256_sub_epi16(k256, wyLo), iwyHi = _mm256_sub_epi16(k256, wyHi);
  const __m256i iwxLo = _mm256_sub_epi16(k256, wxLo), iwxHi = _mm256_sub_epi16(k256, wxHi);
  const __m256i hLo = Lerp16(Lerp16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t01, zero), iwyLo, wyLo),
                             Lerp16(_mm256_unpacklo_epi8(t10, zero), _mm256_unpacklo_epi8(t11, zero), iwyLo, wyLo),
                             iwxLo, wxLo);
  const __m256i hHi = Lerp16(Lerp16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t01, zero), iwyHi, wyHi),
                             Lerp16(_mm256_unpackhi_epi8(t10, zero), _mm256_unpackhi_epi8(t11, zero), iwyHi, wyHi),
                             iwxHi, wxHi);
  return _mm256_or_si256(_mm256_packus_epi16(hLo, hHi), _mm256_set1_epi32(static_cast<int>(0xff000000u)));
}

// Eight packed pixels times the tint `t` (r, g, b, a factors repeated in
// 16-bit lanes).
SPAN_TARGET __m256i TintPacked(__m256i px, __m256i t) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), t), 8);
  const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), t), 8);
  return _mm256_packus_epi16(lo, hi);
}

// One colour channel of texels weighted by their alpha (b**): the sum of
// colour times weight over the summed weight `as` (never 0 here),
// truncated. Every product and sum stays below 2^24, so the float steps are
// exact and the correctly rounded quotient truncates to the integer one.
SPAN_TARGET __m256i MixWeighted(__m256i t00, __m256i t10, __m256i t01, __m256i t11, int s, __m256 b00, __m256 b10,
                                __m256 b01, __m256 b11, __m256 as) {
  const __m128i sh = _mm_cvtsi32_si128(s);
  const __m256 top = _mm256_add_ps(_mm256_mul_ps(ChannelF(t00, sh), b00), _mm256_mul_ps(ChannelF(t10, sh), b10));
  const __m256 bottom = _mm256_add_ps(_mm256_mul_ps(ChannelF(t01, sh), b01), _mm256_mul_ps(ChannelF(t11, sh), b11));
  const __m256 sum = _mm256_add_ps(top, bottom);
  return _mm256_cvttps_epi32(_mm256_div_ps(sum, as));
}

template <bool Tinted>
__attribute__((target("avx2"))) void SpanAvx2(const BilinearSource& src, int32_t sx, int32_t sy, int32_t dsx,
                                                  int32_t dsy, int n, const uint32_t* tint, uint32_t* out) {
  const int* texels = reinterpret_cast<const int*>(src.texels);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i ux = _mm256_add_epi32(_mm256_set1_epi32(sx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dsx)));
  __m256i uy = _mm256_add_epi32(_mm256_set1_epi32(sy), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dsy)));
  const __m256i stepX = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsx) * 8u));
  const __m256i stepY = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsy) * 8u));
  const __m256i half = _mm256_set1_epi32(32768);
  const __m256i minX = _mm256_set1_epi32(src.minX), maxX = _mm256_set1_epi32(src.maxX);
  const __m256i minY = _mm256_set1_epi32(src.minY), maxY = _mm256_set1_epi32(src.maxY);
  const __m256i lastCol = _mm256_set1_epi32(src.width - 1), topRow = _mm256_set1_epi32(src.height - 1);
  const __m256i width = _mm256_set1_epi32(src.width);
  const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi32(255), k256 = _mm256_set1_epi32(256);
  __m256i tints = zero;
  if constexpr (Tinted) {
    const auto f = [&](int c) { return static_cast<int16_t>(tint[c]); };
    tints = _mm256_setr_epi16(f(0), f(1), f(2), f(3), f(0), f(1), f(2), f(3), f(0), f(1), f(2), f(3), f(0), f(1), f(2),
                              f(3));
  }
  for (int i = 0; i < n; i += 8, ux = _mm256_add_epi32(ux, stepX), uy = _mm256_add_epi32(uy, stepY)) {
    __m256i x0, y0, wx, wy;
    Axis(_mm256_srai_epi32(_mm256_sub_epi32(ux, half), 8), minX, maxX, x0, wx);
    Axis(_mm256_srai_epi32(_mm256_sub_epi32(uy, half), 8), minY, maxY, y0, wy);
    // Texel pairs are read from the first texel on; in the last column (no
    // weight) the pair starts one texel earlier and the second one takes
    // the full weight instead, which mixes the same.
    const __m256i last = _mm256_cmpeq_epi32(x0, lastCol);
    const __m256i bx = _mm256_add_epi32(x0, last);
    wx = _mm256_or_si256(wx, _mm256_and_si256(last, k256));
    const __m256i y1 = _mm256_sub_epi32(y0, _mm256_cmpgt_epi32(wy, zero));
    const __m256i offA = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(topRow, y0), width), bx);
    const __m256i offB = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(topRow, y1), width), bx);
    __m256i t00, t10, t01, t11;
    Pairs(texels, offA, t00, t10);
    Pairs(texels, offB, t01, t11);
    // Four equal opaque texels give themselves and four clear ones nothing,
    // whatever the weights: most of a flat image.
    const __m256i same4 = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(t00, t10), _mm256_cmpeq_epi32(t00, t01)),
                                           _mm256_cmpeq_epi32(t00, t11));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i clear4 = _mm256_cmpeq_epi32(
        _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(t00, t10), _mm256_or_si256(t01, t11)), alpha), zero);
    const __m256i solid4 = _mm256_and_si256(same4, _mm256_cmpeq_epi32(_mm256_and_si256(t00, alpha), alpha));
    __m256i px;
    if (_mm256_testc_si256(_mm256_or_si256(solid4, clear4), _mm256_set1_epi32(-1))) {
      px = _mm256_andnot_si256(clear4, t00);
    } else {
      // Which texels carry weight: the first of a pair unless the second
      // takes it all, the second when it has any.
      const __m256i lowUnused = _mm256_cmpeq_epi32(wx, k256), highUnused = _mm256_cmpeq_epi32(wx, zero);
      const __m256i a00 = _mm256_srli_epi32(t00, 24), a10 = _mm256_srli_epi32(t10, 24);
      const __m256i a01 = _mm256_srli_epi32(t01, 24), a11 = _mm256_srli_epi32(t11, 24);
      const __m256i allA = _mm256_and_si256(_mm256_or_si256(_mm256_and_si256(a00, a01), lowUnused),
                                            _mm256_or_si256(_mm256_and_si256(a10, a11), highUnused));
      const __m256i anyA = _mm256_or_si256(_mm256_andnot_si256(lowUnused, _mm256_or_si256(a00, a01)),
                                           _mm256_andnot_si256(highUnused, _mm256_or_si256(a10, a11)));
      const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(allA, k255), k255);
      const __m256i clear = _mm256_cmpeq_epi32(anyA, zero);
      px = MixOpaque(t00, t10, t01, t11, wx, wy);
      const __m256i mixed = _mm256_andnot_si256(_mm256_or_si256(opaque, clear), _mm256_set1_epi32(-1));
      if (!_mm256_testz_si256(mixed, mixed)) {
        const __m256i iwx = _mm256_sub_epi32(k256, wx), iwy = _mm256_sub_epi32(k256, wy);
        const __m256i b00 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(iwx, iwy), 8), a00);
        const __m256i b10 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(wx, iwy), 8), a10);
        const __m256i b01 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(iwx, wy), 8), a01);
        const __m256i b11 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(wx, wy), 8), a11);
        const __m256i as = _mm256_add_epi32(_mm256_add_epi32(b00, b10), _mm256_add_epi32(b01, b11));
        const __m256i nonzero = _mm256_blendv_epi8(as, _mm256_set1_epi32(1), _mm256_cmpeq_epi32(as, zero));
        const __m256 fas = _mm256_cvtepi32_ps(nonzero);
        const __m256 f00 = _mm256_cvtepi32_ps(b00), f10 = _mm256_cvtepi32_ps(b10);
        const __m256 f01 = _mm256_cvtepi32_ps(b01), f11 = _mm256_cvtepi32_ps(b11);
        const __m256i r = MixWeighted(t00, t10, t01, t11, 0, f00, f10, f01, f11, fas);
        const __m256i g = MixWeighted(t00, t10, t01, t11, 8, f00, f10, f01, f11, fas);
        const __m256i b = MixWeighted(t00, t10, t01, t11, 16, f00, f10, f01, f11, fas);
        const __m256i a = _mm256_srli_epi32(as, 8);
        const __m256i weighted = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                                                 _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(a, 24)));
        px = _mm256_blendv_epi8(px, weighted, mixed);
      }
      px = _mm256_andnot_si256(clear, px);
    }
    if constexpr (Tinted) px = TintPacked(px, tints);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), px);
  }
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
const bool g_HasAvx2 = HasAvx2();

// SpanAvx2 sixteen pixels per step in 512-bit registers, where the
// processor has AVX-512 (F and BW): the same steps on wider registers, with
// mask registers for the per-pixel choices and texel pairs gathered, so
// again the pixels of the per-pixel sampler.
#define SPAN_TARGET512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

SPAN_TARGET512 void Axis512(__m512i f, __m512i lo, __m512i hi, __m512i& i0, __m512i& w) {
  const __m512i i = _mm512_srai_epi32(f, 8);
  const __mmask16 out = _mm512_cmpgt_epi32_mask(lo, i) | _mm512_cmpgt_epi32_mask(i, _mm512_sub_epi32(hi, _mm512_set1_epi32(1)));
  i0 = _mm512_max_epi32(_mm512_min_epi32(i, hi), lo);
  w = _mm512_maskz_and_epi32(static_cast<__mmask16>(~out), f, _mm512_set1_epi32(255));
}

// The first and second texels of the pairs at sixteen offsets.
SPAN_TARGET512 void Pairs512(const int* texels, __m512i off, __m512i& first, __m512i& second) {
  const __m512i lo = _mm512_i32gather_epi64(_mm512_castsi512_si256(off), texels, 4);
  const __m512i hi = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(off, 1), texels, 4);
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  first = _mm512_permutex2var_epi32(lo, even, hi);
  second = _mm512_permutex2var_epi32(lo, odd, hi);
}

SPAN_TARGET512 __m512i Lerp16x512(__m512i a, __m512i b, __m512i wa, __m512i wb) {
  return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, wa), _mm512_mullo_epi16(b, wb)), 8);
}

SPAN_TARGET512 __m512i MixOpaque512(__m512i t00, __m512i t10, __m512i t01, __m512i t11, __m512i wx, __m512i wy) {
  const __m512i zero = _mm512_setzero_si512(), k256 = _mm512_set1_epi16(256);
  const __m512i lo = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
  const __m512i hi = _mm512_broadcast_i32x4(_mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
  const __m512i wyLo = _mm512_shuffle_epi8(wy, lo), wyHi = _mm512_shuffle_epi8(wy, hi);
  const __m512i wxLo = _mm512_shuffle_epi8(wx, lo), wxHi = _mm512_shuffle_epi8(wx, hi);
  const __m512i iwyLo = _mm512_sub_epi16(k256, wyLo), iwyHi = _mm512_sub_epi16(k256, wyHi);
  const __m512i iwxLo = _mm512_sub_epi16(k256, wxLo), iwxHi = _mm512_sub_epi16(k256, wxHi);
  const __m512i hLo =
      Lerp16x512(Lerp16x512(_mm512_unpacklo_epi8(t00, zero), _mm512_unpacklo_epi8(t01, zero), iwyLo, wyLo),
                 Lerp16x512(_mm512_unpacklo_epi8(t10, zero), _mm512_unpacklo_epi8(t11, zero), iwyLo, wyLo), iwxLo, wxLo);
  const __m512i hHi =
      Lerp16x512(Lerp16x512(_mm512_unpackhi_epi8(t00, zero), _mm512_unpackhi_epi8(t01, zero), iwyHi, wyHi),
                 Lerp16x512(_mm512_unpackhi_epi8(t10, zero), _mm512_unpackhi_epi8(t11, zero), iwyHi, wyHi), iwxHi, wxHi);
  return _mm512_or_si512(_mm512_packus_epi16(hLo, hHi), _mm512_set1_epi32(static_cast<int>(0xff000000u)));
}

SPAN_TARGET512 __m512i TintPacked512(__m512i px, __m512i t) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lo = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(px, zero), t), 8);
  const __m512i hi = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(px, zero), t), 8);
  return _mm512_packus_epi16(lo, hi);
}

SPAN_TARGET512 __m512 ChannelF512(__m512i t, int s) {
  return _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srl_epi32(t, _mm_cvtsi32_si128(s)), _mm512_set1_epi32(255)));
}

SPAN_TARGET512 __m512i MixWeighted512(__m512i t00, __m512i t10, __m512i t01, __m512i t11, int s, __m512 b00,
                                      __m512 b10, __m512 b01, __m512 b11, __m512 as) {
  const __m512 top = _mm512_add_ps(_mm512_mul_ps(ChannelF512(t00, s), b00), _mm512_mul_ps(ChannelF512(t10, s), b10));
  const __m512 bottom = _mm512_add_ps(_mm512_mul_ps(ChannelF512(t01, s), b01), _mm512_mul_ps(ChannelF512(t11, s), b11));
  return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_add_ps(top, bottom), as));
}

// What every 16-pixel step of a source reads.
struct Consts512 {
  const int* texels;
  __m512i minX, maxX, minY, maxY, lastCol, topRow, width;
};

SPAN_TARGET512 Consts512 MakeConsts512(const BilinearSource& src) {
  return {reinterpret_cast<const int*>(src.texels), _mm512_set1_epi32(src.minX), _mm512_set1_epi32(src.maxX),
          _mm512_set1_epi32(src.minY), _mm512_set1_epi32(src.maxY), _mm512_set1_epi32(src.width - 1),
          _mm512_set1_epi32(src.height - 1), _mm512_set1_epi32(src.width)};
}

// The four texels under sixteen samples at the 16.16 texel coordinates
// (ux, uy) and the 8-bit weights of the second column and row. In the last
// column (no weight) the pair starts one texel earlier and the second texel
// takes the full weight instead, which mixes the same.
SPAN_TARGET512 void Fetch512(const Consts512& k, __m512i ux, __m512i uy, __m512i& t00, __m512i& t10, __m512i& t01,
                             __m512i& t11, __m512i& wx, __m512i& wy) {
  const __m512i half = _mm512_set1_epi32(32768), one = _mm512_set1_epi32(1);
  const __m512i zero = _mm512_setzero_si512(), k256 = _mm512_set1_epi32(256);
  __m512i x0, y0;
  Axis512(_mm512_srai_epi32(_mm512_sub_epi32(ux, half), 8), k.minX, k.maxX, x0, wx);
  Axis512(_mm512_srai_epi32(_mm512_sub_epi32(uy, half), 8), k.minY, k.maxY, y0, wy);
  const __mmask16 last = _mm512_cmpeq_epi32_mask(x0, k.lastCol);
  const __m512i bx = _mm512_mask_sub_epi32(x0, last, x0, one);
  wx = _mm512_mask_or_epi32(wx, last, wx, k256);
  const __m512i y1 = _mm512_mask_add_epi32(y0, _mm512_cmpgt_epi32_mask(wy, zero), y0, one);
  const __m512i offA = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(k.topRow, y0), k.width), bx);
  const __m512i offB = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(k.topRow, y1), k.width), bx);
  Pairs512(k.texels, offA, t00, t10);
  Pairs512(k.texels, offB, t01, t11);
}

// The four texels of the blocks numbered at[r], at[4 + r], at[8 + r] and
// at[12 + r], one block per 128-bit lane.
SPAN_TARGET512 __m512i BlockRow512(const int* blocks, const uint32_t* at, int r) {
  const auto block = [blocks, at](int j) {
    return reinterpret_cast<const __m128i*>(blocks + size_t{at[j]} * 4);
  };
  __m512i v = _mm512_zextsi128_si512(_mm_loadu_si128(block(r)));
  v = _mm512_inserti32x4(v, _mm_loadu_si128(block(4 + r)), 1);
  v = _mm512_inserti32x4(v, _mm_loadu_si128(block(8 + r)), 2);
  return _mm512_inserti32x4(v, _mm_loadu_si128(block(12 + r)), 3);
}

// The four texels and the weights of sixteen queued samples, from the texel
// blocks of a block map: `blockWord` holds each block's number (above its
// two kind bits, below the top byte) and the 8-bit weight of the second row
// in its top byte, `target` that of the second column in its top byte (as
// Axis512 gives them). Each block keeps its texels in the order t00, t10,
// t01, t11. Where the second row has no weight Fetch512 reads the first one
// twice; the block's own second row mixes to the same pixel (no weight
// reaches it, and an unweighted row that is not opaque only sends the pixel
// through the alpha-weighted mix, which gives what the opaque mix does).
SPAN_TARGET512 void FetchBlocks512(const int* blocks, __m512i blockWord, __m512i target, __m512i& t00, __m512i& t10,
                                   __m512i& t01, __m512i& t11, __m512i& wx, __m512i& wy) {
  alignas(64) uint32_t at[16];
  _mm512_store_si512(at, _mm512_srli_epi32(_mm512_and_si512(blockWord, _mm512_set1_epi32(0xFFFFFF)), 2));
  // Row r holds the blocks of pixels r, 4 + r, 8 + r and 12 + r, so that
  // transposing the four texels of each 128-bit lane puts them in pixel
  // order.
  const __m512i r0 = BlockRow512(blocks, at, 0), r1 = BlockRow512(blocks, at, 1);
  const __m512i r2 = BlockRow512(blocks, at, 2), r3 = BlockRow512(blocks, at, 3);
  const __m512i a = _mm512_unpacklo_epi32(r0, r1), b = _mm512_unpackhi_epi32(r0, r1);
  const __m512i c = _mm512_unpacklo_epi32(r2, r3), d = _mm512_unpackhi_epi32(r2, r3);
  t00 = _mm512_unpacklo_epi64(a, c);
  t10 = _mm512_unpackhi_epi64(a, c);
  t01 = _mm512_unpacklo_epi64(b, d);
  t11 = _mm512_unpackhi_epi64(b, d);
  wx = _mm512_srli_epi32(target, 24);
  wy = _mm512_srli_epi32(blockWord, 24);
}

// Sixteen filtered pixels from their four texels and weights, untinted.
SPAN_TARGET512 __m512i Mix512(__m512i t00, __m512i t10, __m512i t01, __m512i t11, __m512i wx, __m512i wy) {
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i zero = _mm512_setzero_si512(), k255 = _mm512_set1_epi32(255), k256 = _mm512_set1_epi32(256);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xff000000u)), ones = _mm512_set1_epi32(-1);
  const __mmask16 same4 =
      _mm512_cmpeq_epi32_mask(t00, t10) & _mm512_cmpeq_epi32_mask(t00, t01) & _mm512_cmpeq_epi32_mask(t00, t11);
  const __mmask16 clear4 =
      _mm512_testn_epi32_mask(_mm512_or_si512(_mm512_or_si512(t00, t10), _mm512_or_si512(t01, t11)), alpha);
  const __mmask16 solid4 = same4 & _mm512_cmpeq_epi32_mask(_mm512_and_si512(t00, alpha), alpha);
  if (static_cast<__mmask16>(solid4 | clear4) == 0xFFFF)
    return _mm512_maskz_mov_epi32(static_cast<__mmask16>(~clear4), t00);
  const __m512i lowUnused = _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(wx, k256), ones);
  const __m512i highUnused = _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(wx, zero), ones);
  const __m512i a00 = _mm512_srli_epi32(t00, 24), a10 = _mm512_srli_epi32(t10, 24);
  const __m512i a01 = _mm512_srli_epi32(t01, 24), a11 = _mm512_srli_epi32(t11, 24);
  const __m512i allA = _mm512_and_si512(_mm512_or_si512(_mm512_and_si512(a00, a01), lowUnused),
                                        _mm512_or_si512(_mm512_and_si512(a10, a11), highUnused));
  const __m512i anyA = _mm512_or_si512(_mm512_andnot_si512(lowUnused, _mm512_or_si512(a00, a01)),
                                       _mm512_andnot_si512(highUnused, _mm512_or_si512(a10, a11)));
  const __mmask16 opaque = _mm512_cmpeq_epi32_mask(_mm512_and_si512(allA, k255), k255);
  const __mmask16 clear = _mm512_cmpeq_epi32_mask(anyA, zero);
  // Soft rims often have no pixel whose used texels are all opaque.
  __m512i px = _mm512_setzero_si512();
  if (opaque) px = MixOpaque512(t00, t10, t01, t11, wx, wy);
  const __mmask16 mixed = static_cast<__mmask16>(~(opaque | clear));
  if (mixed) {
    const __m512i iwx = _mm512_sub_epi32(k256, wx), iwy = _mm512_sub_epi32(k256, wy);
    const __m512i b00 = _mm512_mullo_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(iwx, iwy), 8), a00);
    const __m512i b10 = _mm512_mullo_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(wx, iwy), 8), a10);
    const __m512i b01 = _mm512_mullo_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(iwx, wy), 8), a01);
    const __m512i b11 = _mm512_mullo_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(wx, wy), 8), a11);
    const __m512i as = _mm512_add_epi32(_mm512_add_epi32(b00, b10), _mm512_add_epi32(b01, b11));
    const __m512i nonzero = _mm512_mask_mov_epi32(as, _mm512_cmpeq_epi32_mask(as, zero), one);
    const __m512 fas = _mm512_cvtepi32_ps(nonzero);
    const __m512 f00 = _mm512_cvtepi32_ps(b00), f10 = _mm512_cvtepi32_ps(b10);
    const __m512 f01 = _mm512_cvtepi32_ps(b01), f11 = _mm512_cvtepi32_ps(b11);
    const __m512i r = MixWeighted512(t00, t10, t01, t11, 0, f00, f10, f01, f11, fas);
    const __m512i g = MixWeighted512(t00, t10, t01, t11, 8, f00, f10, f01, f11, fas);
    const __m512i b = MixWeighted512(t00, t10, t01, t11, 16, f00, f10, f01, f11, fas);
    const __m512i a = _mm512_srli_epi32(as, 8);
    const __m512i weighted = _mm512_or_si512(_mm512_or_si512(r, _mm512_slli_epi32(g, 8)),
                                             _mm512_or_si512(_mm512_slli_epi32(b, 16), _mm512_slli_epi32(a, 24)));
    px = _mm512_mask_mov_epi32(px, mixed, weighted);
  }
  return _mm512_maskz_mov_epi32(static_cast<__mmask16>(~clear), px);
}

// Sixteen filtered pixels at the 16.16 texel coordinates (ux, uy), untinted.
SPAN_TARGET512 __m512i Filter512(const Consts512& k, __m512i ux, __m512i uy) {
  __m512i t00, t10, t01, t11, wx, wy;
  Fetch512(k, ux, uy, t00, t10, t01, t11, wx, wy);
  return Mix512(t00, t10, t01, t11, wx, wy);
}

// Filter512 where every used texel is opaque: the rows-then-columns mix
// alone, which is what Filter512 gives there.
SPAN_TARGET512 __m512i FilterOpaque512(const Consts512& k, __m512i ux, __m512i uy) {
  __m512i t00, t10, t01, t11, wx, wy;
  Fetch512(k, ux, uy, t00, t10, t01, t11, wx, wy);
  return MixOpaque512(t00, t10, t01, t11, wx, wy);
}

SPAN_TARGET512 __m512i Tints512(const uint32_t* tint) {
  const auto f = [&](int c) { return static_cast<uint64_t>(static_cast<uint16_t>(tint[c])); };
  return _mm512_set1_epi64(static_cast<long long>(f(0) | f(1) << 16 | f(2) << 32 | f(3) << 48));
}

template <bool Tinted>
__attribute__((target("avx512f,avx512bw"))) void SpanAvx512(const BilinearSource& src, int32_t sx, int32_t sy,
                                                              int32_t dsx, int32_t dsy, int n, const uint32_t* tint,
                                                              uint32_t* out) {
  const Consts512 k = MakeConsts512(src);
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i ux = _mm512_add_epi32(_mm512_set1_epi32(sx), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dsx)));
  __m512i uy = _mm512_add_epi32(_mm512_set1_epi32(sy), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dsy)));
  const __m512i stepX = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsx) * 16u));
  const __m512i stepY = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsy) * 16u));
  __m512i tints = _mm512_setzero_si512();
  if constexpr (Tinted) tints = Tints512(tint);
  for (int i = 0; i < n; i += 16, ux = _mm512_add_epi32(ux, stepX), uy = _mm512_add_epi32(uy, stepY)) {
    __m512i px = Filter512(k, ux, uy);
    if constexpr (Tinted) px = TintPacked512(px, tints);
    if (i + 16 <= n) _mm512_storeu_si512(out + i, px);
    else _mm512_mask_storeu_epi32(out + i, static_cast<__mmask16>((1u << (n - i)) - 1), px);
  }
}

// The block map of a source (see BuildBlockMap) before its mixed blocks are
// numbered, sixteen texels per step. Answers how many blocks are mixed.
__attribute__((target("avx512f,avx512bw"))) size_t BlocksAvx512(const BilinearSource& src, uint32_t* map) {
  size_t mixed = 0;
  const int* texels = reinterpret_cast<const int*>(src.texels);
  const int W = src.width, H = src.height, mw = src.maxX - src.minX + 1;
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xff000000u));
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int y = src.minY; y <= src.maxY; ++y) {
    const int* row = texels + static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W);
    const int* up = texels + static_cast<size_t>(H - 1 - std::min(y + 1, H - 1)) * static_cast<size_t>(W);
    uint32_t* dst = map + static_cast<size_t>(y - src.minY) * static_cast<size_t>(mw);
    for (int x = src.minX; x <= src.maxX; x += 16) {
      const __m512i xs = _mm512_add_epi32(_mm512_set1_epi32(x), lane);
      const __mmask16 in = _mm512_cmple_epi32_mask(xs, _mm512_set1_epi32(src.maxX));
      // The right neighbour of the texture's last column is itself.
      const __mmask16 right = in & _mm512_cmplt_epi32_mask(xs, _mm512_set1_epi32(W - 1));
      const __m512i a = _mm512_maskz_loadu_epi32(in, row + x), c = _mm512_maskz_loadu_epi32(in, up + x);
      const __m512i b = _mm512_mask_loadu_epi32(a, right, row + x + 1);
      const __m512i d = _mm512_mask_loadu_epi32(c, right, up + x + 1);
      const __mmask16 same =
          _mm512_cmpeq_epi32_mask(a, b) & _mm512_cmpeq_epi32_mask(a, c) & _mm512_cmpeq_epi32_mask(a, d);
      const __mmask16 solid = same & _mm512_cmpeq_epi32_mask(_mm512_and_si512(a, alpha), alpha);
      const __mmask16 clear =
          _mm512_testn_epi32_mask(_mm512_or_si512(_mm512_or_si512(a, b), _mm512_or_si512(c, d)), alpha);
      const __mmask16 opaque = _mm512_cmpeq_epi32_mask(
          _mm512_and_si512(_mm512_and_si512(_mm512_and_si512(a, b), _mm512_and_si512(c, d)), alpha), alpha);
      __m512i word = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~clear), _mm512_set1_epi32(kSoftBlock));
      word = _mm512_mask_mov_epi32(word, opaque, _mm512_set1_epi32(kOpaqueBlock));
      word = _mm512_mask_mov_epi32(word, solid, a);
      _mm512_mask_storeu_epi32(dst + (x - src.minX), in, word);
      mixed += static_cast<size_t>(__builtin_popcount(in & static_cast<__mmask16>(~(solid | clear))));
    }
  }
  return mixed;
}

// A column x and row y in the low and the high 16-bit half of every lane.
SPAN_TARGET512 __m512i Pair512(int x, int y) {
  return _mm512_set1_epi32(static_cast<int>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu)));
}

// Source-over of sixteen straight-alpha colours onto opaque pixels, as
// BlendPixel does there (x / 255 rounded as (x + 128 + (x + 128) / 256) /
// 256).
SPAN_TARGET512 __m512i OverOpaqueHalf512(__m512i sv, __m512i dv) {
  const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sv, 0xFF), 0xFF);
  const __m512i v = _mm512_add_epi16(
      _mm512_add_epi16(_mm512_mullo_epi16(sv, a), _mm512_mullo_epi16(dv, _mm512_sub_epi16(_mm512_set1_epi16(255), a))),
      _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(v, _mm512_srli_epi16(v, 8)), 8);
}

SPAN_TARGET512 __m512i OverOpaque512(__m512i s, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lo = OverOpaqueHalf512(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero));
  const __m512i hi = OverOpaqueHalf512(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero));
  return _mm512_or_si512(_mm512_packus_epi16(lo, hi), _mm512_set1_epi32(static_cast<int>(0xff000000u)));
}

// The lanes `m` of `v`, packed to the front of `at`, which has room for
// sixteen. Compressed in a register and stored whole, with no branch on
// the lanes: compressing stores are slow on some processors, and a branch
// on lanes that wait for a gather is often mispredicted.
SPAN_TARGET512 void Enqueue512(int32_t* at, __mmask16 m, __m512i v) {
  _mm512_storeu_si512(at, _mm512_maskz_compress_epi32(m, v));
}

// Blends the lanes `m` of `px` into the target: sixteen pixels from `dst`,
// or (Scattered) the pixels dst[offs]. Answers the lanes drawn (alpha > 0).
template <bool Scattered>
SPAN_TARGET512 int Put512(uint32_t* dst, __m512i offs, __m512i px, __mmask16 m) {
  const __m512i amask = _mm512_set1_epi32(static_cast<int>(0xff000000u));
  const __mmask16 some = m & _mm512_test_epi32_mask(px, amask);
  if (!some) return 0;
  const __mmask16 full = some & _mm512_cmpeq_epi32_mask(_mm512_and_si512(px, amask), amask);
  const __mmask16 soft = some & static_cast<__mmask16>(~full);
  __m512i out = px;
  __mmask16 write = full;
  if (soft) {
    const __m512i d = Scattered ? _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), soft, offs, dst, 4)
                                : _mm512_maskz_loadu_epi32(soft, dst);
    const __mmask16 below = soft & _mm512_cmpeq_epi32_mask(_mm512_and_si512(d, amask), amask);
    // The hand-blended case wants lanes in memory; the rest go in one store.
    const __m512i blended = _mm512_mask_mov_epi32(out, below, OverOpaque512(px, d));
    out = blended;
    write |= below;
    if (const __mmask16 slow = soft & static_cast<__mmask16>(~below)) {
      alignas(64) uint32_t sv[16];
      alignas(64) int32_t ov[16];
      _mm512_store_si512(sv, px);
      _mm512_store_si512(ov, offs);
      for (int j = 0; j < 16; ++j) {
        if (!((slow >> j) & 1)) continue;
        Color32* p = reinterpret_cast<Color32*>(Scattered ? dst + ov[j] : dst + j);
        const uint32_t c = sv[j];
        BlendPixel(*p, c & 255, (c >> 8) & 255, (c >> 16) & 255, c >> 24);
      }
    }
  }
  if (Scattered) _mm512_mask_i32scatter_epi32(dst, write, offs, out, 4);
  else _mm512_mask_storeu_epi32(dst, write, out);
  return __builtin_popcount(some);
}

// Every row of a quad: pixels whose texel block is uniform are taken
// straight from the block map; the others are queued (with their block
// and weights, or their coordinates) and filtered sixteen at a time at the
// end. Every pixel is
// blended into the target as soon as it is known; the pixels of one quad
// are distinct, so the order does not matter.
template <bool Tinted>
__attribute__((target("avx512f,avx512bw"))) uint64_t RowsAvx512(const BilinearSource& src, const uint32_t* map,
                                                                  const RowSpan* rows, int nRows, int32_t dsx,
                                                                  int32_t dsy, const uint32_t* tint, uint32_t* dst,
                                                                  int32_t stride, int32_t* queue, int part) {
  const Consts512 k = MakeConsts512(src);
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i laneX = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dsx));
  const __m512i laneY = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dsy));
  const __m512i stepX = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsx) * 16u));
  const __m512i stepY = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dsy) * 16u));
  const __m512i half = _mm512_set1_epi32(32768), one = _mm512_set1_epi32(1);
  const __m512i kindBits = _mm512_set1_epi32(static_cast<int>(kKindBits));
  const __m512i opaqueKind = _mm512_set1_epi32(static_cast<int>(kOpaqueBlock));
  const __m512i solidWord = _mm512_set1_epi32(static_cast<int>(kSolidWord));
  const size_t cells = static_cast<size_t>(src.maxX - src.minX + 1) * static_cast<size_t>(src.maxY - src.minY + 1);
  // With numbered blocks the queues hold each pixel's block word and target
  // offset instead of its coordinates, and the filters read the block's
  // texels kept after the map. Block numbers stay below 2^22 and target
  // offsets, counted from the lowest row, below 2^24: the top byte of each
  // holds one of the pixel's weights.
  const int64_t lowest = std::min<int64_t>(0, int64_t{nRows - 1} * stride);
  const int64_t extent = int64_t{nRows} * std::abs(int64_t{stride});
  const bool numbered = map[cells] != kUnnumbered && extent < (int64_t{1} << 24);
  const __m512i placeBase = _mm512_set1_epi32(static_cast<int32_t>(lowest));
  const __m512i low24 = _mm512_set1_epi32(0xFFFFFF);
  const uint8_t* reach =
      reinterpret_cast<const uint8_t*>(map + cells + 1 + (map[cells] != kUnnumbered ? 4 * size_t{map[cells]} : 0));
  const int64_t most = std::max<int64_t>(std::abs(static_cast<int64_t>(dsx)), std::abs(static_cast<int64_t>(dsy)));
  // How far apart, in blocks, the first and the last sample of sixteen can
  // be: where the reaches of both add up to at least that, every sample
  // between keeps their word and the map need not be gathered. (Sample k
  // lies within ceil(k * step) blocks of the first and ceil((15 - k) *
  // step) of the last, clamping only brings blocks closer, and a sample
  // beyond both reaches would need k * step > r0 and (15 - k) * step > r15,
  // so 15 * step > r0 + r15.)
  const int span = static_cast<int>(std::min<int64_t>(600, (15 * most + 65535) >> 16));
  const int* blocks = reinterpret_cast<const int*>(map + cells + 1);
  const int mapWidth = src.maxX - src.minX + 1;
  const __m512i low = Pair512(src.minX, src.minY), high = Pair512(src.maxX, src.maxY);
  const __m512i highLess1 = Pair512(src.maxX - 1, src.maxY - 1), cellOf = Pair512(1, mapWidth);
  const __m512i firstCell = _mm512_set1_epi32(src.minX + src.minY * mapWidth);
  __m512i tints = _mm512_setzero_si512();
  if constexpr (Tinted) tints = Tints512(tint);
  // Two queues, of pixels in blocks of four opaque texels (mixed without
  // weighing alpha) and of the others, their arrays `part` entries apart:
  // with numbered blocks each holds block words and target offsets (both
  // carrying a weight), else x coordinates, y coordinates and target
  // offsets.
  int32_t* qx[2] = {queue, queue + 3 * part};
  int32_t* qy[2] = {queue + part, queue + 4 * part};
  int32_t* qo[2] = {queue + 2 * part, queue + 5 * part};
  int queued[2] = {0, 0};
  uint64_t drawn = 0;
  // One group of up to sixteen pixels at the 16.16 texel coordinates
  // (ux, uy): its `valid` lanes, of which those in `first` go to the target
  // at offset startA + lane and the others at startB + lane. A `whole` group
  // lies on one row, where the reach may settle it without a gather.
  const auto group = [&](__m512i ux, __m512i uy, __mmask16 valid, bool whole, __mmask16 first, int32_t startA,
                         int32_t startB) __attribute__((target("avx512f,avx512bw"), always_inline)) {
    // The texel a sample starts from is the high half of its coordinate
    // less half a texel: column and row go in the two 16-bit halves of a
    // lane, are clamped there and give the map cell in one multiply-add.
    const __m512i fx = _mm512_sub_epi32(ux, half), fy = _mm512_sub_epi32(uy, half);
    const __m512i texel = _mm512_mask_blend_epi16(0xAAAAAAAAu, _mm512_srli_epi32(fx, 16), fy);
    const __m512i at = _mm512_min_epi16(_mm512_max_epi16(texel, low), high);
    const __m512i cell = _mm512_sub_epi32(_mm512_madd_epi16(at, cellOf), firstCell);
    uint32_t* const oA = dst + startA;
    __m512i word;
    bool gather = true;
    if (whole) {
      const uint32_t c0 = static_cast<uint32_t>(_mm512_cvtsi512_si32(cell));
      const uint32_t c15 = static_cast<uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(cell, 3), 3));
      if (reach[c0] + reach[c15] >= span && map[c0] == map[c15]) {
        // All sixteen have one word: a colour or clear is settled here,
        // without the per-lane tests below. (Only an unnumbered map has
        // runs of one mixed word.)
        const uint32_t w = map[c0];
        if (w == 0) return;
        word = _mm512_set1_epi32(static_cast<int>(w));
        if (w >= kSolidWord) {
          if constexpr (Tinted) {
            drawn += static_cast<uint64_t>(Put512<false>(oA, _mm512_setzero_si512(), TintPacked512(word, tints), valid));
          } else {
            _mm512_mask_storeu_epi32(oA, valid, word);
            drawn += static_cast<uint64_t>(__builtin_popcount(valid));
          }
          return;
        }
        gather = false;
      }
    }
    if (gather) word = _mm512_mask_i32gather_epi32(one, valid, cell, reinterpret_cast<const int*>(map), 4);
    const __mmask16 uniform =
        valid & (_mm512_cmpge_epu32_mask(word, solidWord) | _mm512_testn_epi32_mask(word, word));
    const __mmask16 second = valid & static_cast<__mmask16>(~first);
    // Each part is stored as if lane 0 were at its start, with the lanes of
    // the other part masked off.
    uint32_t* const oB = dst + startB;
    if constexpr (Tinted) {
      const __m512i px = TintPacked512(word, tints);
      drawn += static_cast<uint64_t>(Put512<false>(oA, _mm512_setzero_si512(), px, uniform & first));
      if (second) drawn += static_cast<uint64_t>(Put512<false>(oB, _mm512_setzero_si512(), px, uniform & second));
    } else {
      // Uniform words are one opaque colour or clear.
      const __mmask16 solid = _mm512_mask_test_epi32_mask(uniform, word, word);
      _mm512_mask_storeu_epi32(oA, solid & first, word);
      if (second) _mm512_mask_storeu_epi32(oB, solid & second, word);
      drawn += static_cast<uint64_t>(__builtin_popcount(solid));
    }
    const __mmask16 rest = valid & static_cast<__mmask16>(~uniform);
    if (!rest) return;
    const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(rest, _mm512_and_si512(word, kindBits), opaqueKind);
    const __mmask16 kind[2] = {opaque, static_cast<__mmask16>(rest & ~opaque)};
    const __m512i place = _mm512_mask_blend_epi32(second, _mm512_add_epi32(_mm512_set1_epi32(startA), lane),
                                                  _mm512_add_epi32(_mm512_set1_epi32(startB), lane));
    // Both queues take a store whether this group has pixels of their kind
    // or not (each has room for sixteen more).
    if (numbered) {
      // The weights of the second column and row, none past the source's
      // edges (as Axis512 gives them): the row's rides in the top byte of
      // the block word, the column's in the target offset's.
      const __mmask32 out = _mm512_cmpgt_epi16_mask(low, texel) | _mm512_cmpgt_epi16_mask(texel, highLess1);
      const __m512i fractions =
          _mm512_and_si512(_mm512_mask_blend_epi16(0xAAAAAAAAu, _mm512_srli_epi32(fx, 8), _mm512_slli_epi32(fy, 8)),
                           _mm512_set1_epi32(0x00FF00FF));
      const __m512i weights = _mm512_maskz_mov_epi16(static_cast<__mmask32>(~out), fractions);
      const __m512i blockWord = _mm512_or_si512(word, _mm512_slli_epi32(_mm512_srli_epi32(weights, 16), 24));
      const __m512i target = _mm512_or_si512(_mm512_sub_epi32(place, placeBase), _mm512_slli_epi32(weights, 24));
      for (int q = 0; q < 2; ++q) {
        Enqueue512(qx[q] + queued[q], kind[q], blockWord);
        Enqueue512(qy[q] + queued[q], kind[q], target);
        queued[q] += __builtin_popcount(kind[q]);
      }
    } else {
      for (int q = 0; q < 2; ++q) {
        Enqueue512(qx[q] + queued[q], kind[q], ux);
        Enqueue512(qy[q] + queued[q], kind[q], uy);
        Enqueue512(qo[q] + queued[q], kind[q], place);
        queued[q] += __builtin_popcount(kind[q]);
      }
    }
  };
  const auto nonEmpty = [&](int r) {
    while (r < nRows && rows[r].x1 <= rows[r].x0) ++r;
    return r;
  };
  const auto times = [](int k, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(k) * static_cast<uint32_t>(d));
  };
  // Pixels go sixteen at a time in row order, the last ones of a row in one
  // group with the first ones of the next: fewer groups run part-empty, and
  // one gather serves the right edge of a row and the left edge of the next.
  // (ux, uy) always hold the coordinates of the next sixteen pixels of row r
  // from pixel i on.
  int r = nonEmpty(0), i = 0;
  __m512i ux = _mm512_setzero_si512(), uy = _mm512_setzero_si512();
  if (r < nRows) {
    ux = _mm512_add_epi32(_mm512_set1_epi32(rows[r].sx), laneX);
    uy = _mm512_add_epi32(_mm512_set1_epi32(rows[r].sy), laneY);
  }
  while (r < nRows) {
    const int n = rows[r].x1 - rows[r].x0;
    const int32_t rowStart = r * stride + rows[r].x0;
    for (; n - i >= 16; i += 16, ux = _mm512_add_epi32(ux, stepX), uy = _mm512_add_epi32(uy, stepY))
      group(ux, uy, 0xFFFF, true, 0xFFFF, rowStart + i, rowStart + i);
    const int rem = n - i;
    const int next = nonEmpty(r + 1);
    if (next >= nRows) {
      if (rem > 0) {
        const __mmask16 m = static_cast<__mmask16>((1u << rem) - 1);
        group(ux, uy, m, false, m, rowStart + i, rowStart + i);
      }
      break;
    }
    const __m512i nx = _mm512_add_epi32(_mm512_set1_epi32(rows[next].sx), laneX);
    const __m512i ny = _mm512_add_epi32(_mm512_set1_epi32(rows[next].sy), laneY);
    int taken = 0;
    if (rem > 0) {
      // Lanes rem and up take the next row's first pixels.
      taken = std::min(16 - rem, rows[next].x1 - rows[next].x0);
      const __mmask16 first = static_cast<__mmask16>((1u << rem) - 1);
      const __mmask16 valid = static_cast<__mmask16>((1u << (rem + taken)) - 1);
      const __mmask16 later = static_cast<__mmask16>(~first);
      const __m512i mx = _mm512_mask_sub_epi32(ux, later, nx, _mm512_set1_epi32(times(rem, dsx)));
      const __m512i my = _mm512_mask_sub_epi32(uy, later, ny, _mm512_set1_epi32(times(rem, dsy)));
      group(mx, my, valid, false, first, rowStart + i, next * stride + rows[next].x0 - rem);
    }
    r = next;
    i = taken;
    ux = _mm512_add_epi32(nx, _mm512_set1_epi32(times(taken, dsx)));
    uy = _mm512_add_epi32(ny, _mm512_set1_epi32(times(taken, dsy)));
  }
  // Every queued pixel is filtered first (its colour replaces its first
  // queue word) and blended after: the blends gather and scatter target
  // pixels, and kept apart from the texel gathers of the filters they run
  // faster.
  const auto lanes = [](int queuedPixels, int j) {
    return j + 16 <= queuedPixels ? static_cast<__mmask16>(0xFFFF)
                                  : static_cast<__mmask16>((1u << (queuedPixels - j)) - 1);
  };
  for (int q = 0; q < 2; ++q)
    for (int j = 0; j < queued[q]; j += 16) {
      const __mmask16 valid = lanes(queued[q], j);
      const __m512i a = _mm512_maskz_loadu_epi32(valid, qx[q] + j), b = _mm512_maskz_loadu_epi32(valid, qy[q] + j);
      __m512i px;
      if (numbered) {
        __m512i t00, t10, t01, t11, wx, wy;
        FetchBlocks512(blocks, a, b, t00, t10, t01, t11, wx, wy);
        px = q == 0 ? MixOpaque512(t00, t10, t01, t11, wx, wy) : Mix512(t00, t10, t01, t11, wx, wy);
      } else {
        px = q == 0 ? FilterOpaque512(k, a, b) : Filter512(k, a, b);
      }
      if constexpr (Tinted) px = TintPacked512(px, tints);
      _mm512_storeu_si512(qx[q] + j, px);
    }
  for (int q = 0; q < 2; ++q)
    for (int j = 0; j < queued[q]; j += 16) {
      const __mmask16 valid = lanes(queued[q], j);
      const __m512i px = _mm512_maskz_loadu_epi32(valid, qx[q] + j);
      const __m512i place =
          numbered ? _mm512_add_epi32(_mm512_and_si512(_mm512_maskz_loadu_epi32(valid, qy[q] + j), low24), placeBase)
                   : _mm512_maskz_loadu_epi32(valid, qo[q] + j);
      drawn += static_cast<uint64_t>(Put512<true>(dst, place, px, valid));
    }
  return drawn;
}

bool HasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
const bool g_HasAvx512 = HasAvx512();


}  // namespace
#endif

void QuadRowSpans(const QuadRows& q, int y, int n, RowSpan* out) {
  int i = 0;
#if ENGINE_SPAN_AVX2
  if (g_HasAvx2 && std::fabs(q.iux) >= 1e-12f && std::fabs(q.ivx) >= 1e-12f) {
    for (; i + 8 <= n; i += 8) {
      int redo = 0;
      RowSpans8(q, y + i, out + i, redo);
      for (int k = 0; redo; ++k, redo >>= 1)
        if (redo & 1) out[i + k] = ScalarRow(q, y + i + k);
    }
  }
#endif
  for (; i < n; ++i) out[i] = ScalarRow(q, y + i);
}

namespace {
SpanSamplerKind g_Limit = SpanSamplerKind::Best;
}

void LimitSpanSampler(SpanSamplerKind kind) { g_Limit = kind; }

SpanSamplerKind ActiveSpanSampler() {
#if ENGINE_SPAN_AVX2
  if (g_Limit == SpanSamplerKind::PerPixel) return SpanSamplerKind::PerPixel;
  if (g_HasAvx512 && g_Limit == SpanSamplerKind::Best) return SpanSamplerKind::Best;
  if (g_HasAvx2) return SpanSamplerKind::Avx2;
#endif
  return SpanSamplerKind::PerPixel;
}

bool SpanRowsHandle(const BilinearSource& src) {
#if ENGINE_SPAN_AVX2
  // Texel columns and rows are worked on as 16-bit numbers.
  return ActiveSpanSampler() == SpanSamplerKind::Best && g_HasAvx512 && src.width >= 2 && src.height >= 1 &&
         src.width <= 16384 && src.height <= 16384;
#else
  (void)src;
  return false;
#endif
}

#if ENGINE_SPAN_AVX2
namespace {

// True when one of the sixteen words is kSoftBlock or kOpaqueBlock.
__attribute__((target("avx512f"))) bool AnyMixed16(const uint32_t* words) {
  const __m512i w = _mm512_sub_epi32(_mm512_loadu_si512(words), _mm512_set1_epi32(1));
  return _mm512_cmple_epu32_mask(w, _mm512_set1_epi32(1)) != 0;
}

// Numbers the blocks that are not one colour and keeps their four texels
// after the map, unless they are more than half of the blocks (the texels
// would take more room than they spare reading) or 2^22 and more (their
// numbers leave the word's top byte free).
void NumberBlocks(const BilinearSource& src, std::vector<uint32_t>& map, size_t n, size_t mixed) {
  if (mixed > n / 2 || mixed >= (size_t{1} << 22)) {
    map.resize(n + 1);
    map[n] = kUnnumbered;
    return;
  }
  map.resize(n + 1 + 4 * mixed);
  map[n] = static_cast<uint32_t>(mixed);
  const int W = src.width, H = src.height, mw = src.maxX - src.minX + 1;
  auto texel = [&](int x, int y) { return src.texels[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W) + x]; };
  uint32_t* const words = map.data();
  uint32_t* out = words + n + 1;
  uint32_t number = 0;
  for (int y = src.minY; y <= src.maxY; ++y) {
    uint32_t* row = words + static_cast<size_t>(y - src.minY) * static_cast<size_t>(mw);
    for (int x = src.minX; x <= src.maxX; ++x) {
      // Runs of sixteen words with no mixed block are passed over at once.
      if ((x - src.minX) % 16 == 0 && x + 15 <= src.maxX && !AnyMixed16(row + (x - src.minX))) {
        x += 15;
        continue;
      }
      uint32_t& word = row[x - src.minX];
      if (word - 1u > 1u) continue;  // neither kSoftBlock nor kOpaqueBlock
      // Neighbours past the texture's edge are the edge texels.
      const int x1 = std::min(x + 1, W - 1), y1 = std::min(y + 1, H - 1);
      out[0] = texel(x, y);
      out[1] = texel(x1, y);
      out[2] = texel(x, y1);
      out[3] = texel(x1, y1);
      out += 4;
      word |= number++ << 2;
    }
  }
}

// One row of reaches, each lowered to one more than its left (Forward) or
// right neighbour's, all along the row: row[x] becomes the least row[j] + |x
// - j| over the j on that side, a running minimum of row[j] - j (or row[j] +
// j) taken 32 values at a time in 16-bit lanes. Rows are at most 16384
// long, so every value fits.
template <bool Forward>
__attribute__((target("avx512f,avx512bw"))) void ReachAlong512(uint8_t* row, size_t w) {
  const __m512i lane = _mm512_cvtepu8_epi16(_mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
  const __m512i none = _mm512_set1_epi16(0x7FFF);
  __m512i carry = none;
  const size_t chunks = (w + 31) / 32;
  for (size_t c = 0; c < chunks; ++c) {
    const size_t at = (Forward ? c : chunks - 1 - c) * 32;
    const __mmask32 valid = w - at >= 32 ? ~__mmask32{0} : static_cast<__mmask32>((uint64_t{1} << (w - at)) - 1);
    const __m512i place = _mm512_add_epi16(_mm512_set1_epi16(static_cast<int16_t>(at)), lane);
    const __m512i value = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(_mm512_maskz_loadu_epi8(valid, row + at)));
    __m512i a = _mm512_mask_mov_epi16(none, valid, Forward ? _mm512_sub_epi16(value, place) : _mm512_add_epi16(value, place));
    for (int step = 1; step < 32; step *= 2) {
      // Each lane takes the minimum with the lane `step` below (above) it.
      const __m512i from = Forward ? _mm512_sub_epi16(lane, _mm512_set1_epi16(static_cast<int16_t>(step)))
                                   : _mm512_add_epi16(lane, _mm512_set1_epi16(static_cast<int16_t>(step)));
      const __mmask32 has = Forward ? _mm512_cmpge_epi16_mask(lane, _mm512_set1_epi16(static_cast<int16_t>(step)))
                                    : _mm512_cmplt_epi16_mask(lane, _mm512_set1_epi16(static_cast<int16_t>(32 - step)));
      a = _mm512_mask_min_epi16(a, has, a, _mm512_permutexvar_epi16(from, a));
    }
    a = _mm512_min_epi16(a, carry);
    carry = _mm512_permutexvar_epi16(_mm512_set1_epi16(Forward ? 31 : 0), a);
    const __m512i out = Forward ? _mm512_add_epi16(a, place) : _mm512_sub_epi16(a, place);
    _mm512_mask_storeu_epi8(row + at, valid, _mm512_castsi256_si512(_mm512_cvtepi16_epi8(out)));
  }
}

// Sixteen blocks of the first pass: 0 where a word differs from one of its
// eight neighbours, else 255 (the words at -1 and +16 are read).
__attribute__((target("avx512f"))) void EdgesAt16(const uint32_t* row, const uint32_t* below, const uint32_t* above,
                                                  uint8_t* out) {
  const __m512i c = _mm512_loadu_si512(row);
  __mmask16 differs = 0;
  const uint32_t* const nearby[8] = {row - 1, row + 1, below - 1, below, below + 1, above - 1, above, above + 1};
  for (const uint32_t* p : nearby) differs |= _mm512_cmpneq_epi32_mask(c, _mm512_loadu_si512(p));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm512_cvtepi32_epi8(_mm512_maskz_mov_epi32(static_cast<__mmask16>(~differs), _mm512_set1_epi32(255))));
}

// Sixty-four reaches lowered to one more than the least of the three above
// or below them (the bytes at -1 and +64 of `near` are read).
__attribute__((target("avx512f,avx512bw"))) void FromRow64(uint8_t* row, const uint8_t* near) {
  const __m512i m = _mm512_min_epu8(_mm512_min_epu8(_mm512_loadu_si512(near - 1), _mm512_loadu_si512(near)),
                                    _mm512_loadu_si512(near + 1));
  _mm512_storeu_si512(row, _mm512_min_epu8(_mm512_loadu_si512(row), _mm512_adds_epu8(m, _mm512_set1_epi8(1))));
}

// The reach of every block (see BuildBlockMap): 0 next to a different word,
// else one more than the nearest such block's, counting diagonal steps as
// one, in two passes.
void BuildReach(int mw, int mh, const uint32_t* words, uint8_t* reach) {
  const size_t w = static_cast<size_t>(mw);
  // 0 next to a different word among the eight neighbours (those past the
  // map's edges do not count), else 255. The first and last columns are
  // done apart so that the loop between has no tests.
  for (int y = 0; y < mh; ++y) {
    const uint32_t* row = words + static_cast<size_t>(y) * w;
    const uint32_t* below = y > 0 ? row - w : row;
    const uint32_t* above = y + 1 < mh ? row + w : row;
    uint8_t* out = reach + static_cast<size_t>(y) * w;
    const auto edge = [&](size_t x, size_t l, size_t r) {
      const uint32_t c = row[x];
      const bool differs = (row[l] != c) | (row[r] != c) | (below[l] != c) | (below[x] != c) | (below[r] != c) |
                           (above[l] != c) | (above[x] != c) | (above[r] != c);
      out[x] = differs ? 0 : 255;
    };
    edge(0, 0, w > 1 ? 1 : 0);
    size_t x = 1;
    for (; x + 16 < w; x += 16) EdgesAt16(row + x, below + x, above + x, out + x);
    for (; x + 1 < w; ++x) edge(x, x - 1, x + 1);
    if (w > 1) edge(w - 1, w - 2, w - 1);
  }
  // Each pass takes a row from the row before it (three neighbours), then
  // runs along the row.
  const auto fromRow = [w](uint8_t* row, const uint8_t* near) {
    const auto at = [&](size_t x, size_t l, size_t r) {
      const int m = std::min<int>(std::min<int>(near[l], near[x]), near[r]) + 1;
      row[x] = static_cast<uint8_t>(std::min<int>(row[x], m));
    };
    at(0, 0, w > 1 ? 1 : 0);
    size_t x = 1;
    for (; x + 64 < w; x += 64) FromRow64(row + x, near + x);
    for (; x + 1 < w; ++x) at(x, x - 1, x + 1);
    if (w > 1) at(w - 1, w - 2, w - 1);
  };
  for (int y = 0; y < mh; ++y) {
    uint8_t* row = reach + static_cast<size_t>(y) * w;
    if (y > 0) fromRow(row, row - w);
    ReachAlong512<true>(row, w);
  }
  for (int y = mh - 1; y >= 0; --y) {
    uint8_t* row = reach + static_cast<size_t>(y) * w;
    if (y + 1 < mh) fromRow(row, row + w);
    ReachAlong512<false>(row, w);
  }
}

}  // namespace
#endif

void BuildBlockMap(const BilinearSource& src, std::vector<uint32_t>& map) {
  const size_t n = static_cast<size_t>(src.maxX - src.minX + 1) * static_cast<size_t>(src.maxY - src.minY + 1);
  map.resize(n);
#if ENGINE_SPAN_AVX2
  if (g_HasAvx512) {
    NumberBlocks(src, map, n, BlocksAvx512(src, map.data()));
    const size_t end = map.size();
    map.resize(end + (n + 3) / 4);
    BuildReach(src.maxX - src.minX + 1, src.maxY - src.minY + 1, map.data(), reinterpret_cast<uint8_t*>(map.data() + end));
    return;
  }
#endif
  std::fill_n(map.begin(), n, 0u);
  map.push_back(kUnnumbered);
}

uint64_t SampleBilinearRows(const BilinearSource& src, const std::vector<uint32_t>& map, const RowSpan* rows,
                            int nRows, int32_t dsx, int32_t dsy, const uint32_t* tint, uint32_t* dst,
                            int32_t stride, std::vector<int32_t>& queue) {
  int part = 16;
  for (int r = 0; r < nRows; ++r) part += std::max(0, rows[r].x1 - rows[r].x0);
  if (queue.size() < static_cast<size_t>(part) * 6) queue.resize(static_cast<size_t>(part) * 6);
#if ENGINE_SPAN_AVX2
  if (tint) return RowsAvx512<true>(src, map.data(), rows, nRows, dsx, dsy, tint, dst, stride, queue.data(), part);
  return RowsAvx512<false>(src, map.data(), rows, nRows, dsx, dsy, tint, dst, stride, queue.data(), part);
#else
  (void)src, (void)map, (void)dsx, (void)dsy, (void)tint, (void)dst, (void)stride;
  return 0;
#endif
}

bool SpanSamplerHandles(const BilinearSource& src) {
#if ENGINE_SPAN_AVX2
  return ActiveSpanSampler() != SpanSamplerKind::PerPixel && src.width >= 2 && src.height >= 1 &&
         static_cast<int64_t>(src.width) * src.height < (int64_t{1} << 30);
#else
  (void)src;
  return false;
#endif
}

void SampleBilinearSpan(const BilinearSource& src, int32_t sx, int32_t sy, int32_t dsx, int32_t dsy, int n,
                        const uint32_t* tint, uint32_t* out) {
#if ENGINE_SPAN_AVX2
  if (g_HasAvx512 && g_Limit == SpanSamplerKind::Best) {
    if (tint) SpanAvx512<true>(src, sx, sy, dsx, dsy, n, tint, out);
    else SpanAvx512<false>(src, sx, sy, dsx, dsy, n, tint, out);
    return;
  }
  if (tint) SpanAvx2<true>(src, sx, sy, dsx, dsy, n, tint, out);
  else SpanAvx2<false>(src, sx, sy, dsx, dsy, n, tint, out);
#else
  (void)src, (void)sx, (void)sy, (void)dsx, (void)dsy, (void)n, (void)tint, (void)out;
#endif
}

}  // namespace engine::detail
