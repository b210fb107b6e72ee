#include "engine/render/SpanSampler.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_SPAN_AVX2 1
#endif

namespace engine::detail {

#if ENGINE_SPAN_AVX2
namespace {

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

}  // namespace
#endif

bool SpanSamplerHandles(const BilinearSource& src) {
#if ENGINE_SPAN_AVX2
  return g_HasAvx2 && src.width >= 2 && src.height >= 1 &&
         static_cast<int64_t>(src.width) * src.height < (int64_t{1} << 30);
#else
  (void)src;
  return false;
#endif
}

void SampleBilinearSpan(const BilinearSource& src, int32_t sx, int32_t sy, int32_t dsx, int32_t dsy, int n,
                        const uint32_t* tint, uint32_t* out) {
#if ENGINE_SPAN_AVX2
  if (tint) SpanAvx2<true>(src, sx, sy, dsx, dsy, n, tint, out);
  else SpanAvx2<false>(src, sx, sy, dsx, dsy, n, tint, out);
#else
  (void)src, (void)sx, (void)sy, (void)dsx, (void)dsy, (void)n, (void)tint, (void)out;
#endif
}

}  // namespace engine::detail
