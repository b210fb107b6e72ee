#include "engine/render/SpanSampler.h"

#include <cstring>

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
  const __m256i out = _mm256_or_si256(_mm256_cmpgt_epi32(lo, i), _mm256_cmpgt_epi32(i, _mm256_sub_epi32(hi, _mm256_set1_epi32(1))));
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
  alignas(32) int o[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(o), off);
  auto pair = [&](int j) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + o[j])); };
  auto two = [&](int j, int k) {
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(pair(j)), reinterpret_cast<const __m64*>(texels + o[k])));
  };
  const __m256 lo = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(0, 1)), two(2, 3), 1));
  const __m256 hi = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(4, 5)), two(6, 7), 1));
  // Per 128-bit half: the even (odd) words of lo, then of hi; the halves'
  // middle quarters swap back into pixel order.
  first = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8);
  second = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8);
}

// One colour channel (bit offset s) of four opaque texels: rows first, then
// columns, each step truncated to 8 bits.
SPAN_TARGET __m256i MixOpaque(__m256i t00, __m256i t10, __m256i t01, __m256i t11, int s, __m256i wx, __m256i iwx,
                              __m256i wy, __m256i iwy) {
  const __m128i sh = _mm_cvtsi32_si128(s);
  __m256i v0 = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_mullo_epi32(Channel(t00, sh), iwy), _mm256_mullo_epi32(Channel(t01, sh), wy)), 8);
  __m256i v1 = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_mullo_epi32(Channel(t10, sh), iwy), _mm256_mullo_epi32(Channel(t11, sh), wy)), 8);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(v0, iwx), _mm256_mullo_epi32(v1, wx)), 8);
}

// One colour channel of texels weighted by their alpha (b**): the sum of
// colour times weight over the summed weight `as` (never 0 here),
// truncated. Every product and sum stays below 2^24, so the float steps are
// exact and the correctly rounded quotient truncates to the integer one.
SPAN_TARGET __m256i MixWeighted(__m256i t00, __m256i t10, __m256i t01, __m256i t11, int s, __m256 b00, __m256 b10,
                                __m256 b01, __m256 b11, __m256 as) {
  const __m128i sh = _mm_cvtsi32_si128(s);
  __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ChannelF(t00, sh), b00), _mm256_mul_ps(ChannelF(t10, sh), b10)),
                             _mm256_add_ps(_mm256_mul_ps(ChannelF(t01, sh), b01), _mm256_mul_ps(ChannelF(t11, sh), b11)));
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
  __m256i tr = zero, tg = zero, tb = zero, ta = zero;
  if constexpr (Tinted) {
    tr = _mm256_set1_epi32(static_cast<int>(tint[0]));
    tg = _mm256_set1_epi32(static_cast<int>(tint[1]));
    tb = _mm256_set1_epi32(static_cast<int>(tint[2]));
    ta = _mm256_set1_epi32(static_cast<int>(tint[3]));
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
    // Which texels carry weight: the first of a pair unless the second takes
    // it all, the second when it has any.
    const __m256i lowUnused = _mm256_cmpeq_epi32(wx, k256), highUnused = _mm256_cmpeq_epi32(wx, zero);
    const __m256i a00 = _mm256_srli_epi32(t00, 24), a10 = _mm256_srli_epi32(t10, 24);
    const __m256i a01 = _mm256_srli_epi32(t01, 24), a11 = _mm256_srli_epi32(t11, 24);
    const __m256i allA = _mm256_and_si256(_mm256_or_si256(_mm256_and_si256(a00, a01), lowUnused),
                                          _mm256_or_si256(_mm256_and_si256(a10, a11), highUnused));
    const __m256i anyA = _mm256_or_si256(_mm256_andnot_si256(lowUnused, _mm256_or_si256(a00, a01)),
                                         _mm256_andnot_si256(highUnused, _mm256_or_si256(a10, a11)));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(allA, k255), k255);
    const __m256i clear = _mm256_cmpeq_epi32(anyA, zero);
    // Four equal opaque texels give themselves.
    const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(t00, t10), _mm256_cmpeq_epi32(t00, t01)),
                                          _mm256_and_si256(_mm256_cmpeq_epi32(t00, t11), opaque));
    __m256i px;
    if (_mm256_testc_si256(_mm256_or_si256(same, clear), _mm256_set1_epi32(-1))) {
      px = _mm256_andnot_si256(clear, t00);
    } else {
      const __m256i iwx = _mm256_sub_epi32(k256, wx), iwy = _mm256_sub_epi32(k256, wy);
      __m256i r = MixOpaque(t00, t10, t01, t11, 0, wx, iwx, wy, iwy);
      __m256i g = MixOpaque(t00, t10, t01, t11, 8, wx, iwx, wy, iwy);
      __m256i b = MixOpaque(t00, t10, t01, t11, 16, wx, iwx, wy, iwy);
      __m256i a = k255;
      const __m256i mixed = _mm256_andnot_si256(_mm256_or_si256(opaque, clear), _mm256_set1_epi32(-1));
      if (!_mm256_testz_si256(mixed, mixed)) {
        const __m256i b00 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(iwx, iwy), 8), a00);
        const __m256i b10 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(wx, iwy), 8), a10);
        const __m256i b01 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(iwx, wy), 8), a01);
        const __m256i b11 = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(wx, wy), 8), a11);
        const __m256i as = _mm256_add_epi32(_mm256_add_epi32(b00, b10), _mm256_add_epi32(b01, b11));
        const __m256 fas = _mm256_cvtepi32_ps(_mm256_blendv_epi8(as, _mm256_set1_epi32(1), _mm256_cmpeq_epi32(as, zero)));
        const __m256 f00 = _mm256_cvtepi32_ps(b00), f10 = _mm256_cvtepi32_ps(b10);
        const __m256 f01 = _mm256_cvtepi32_ps(b01), f11 = _mm256_cvtepi32_ps(b11);
        r = _mm256_blendv_epi8(r, MixWeighted(t00, t10, t01, t11, 0, f00, f10, f01, f11, fas), mixed);
        g = _mm256_blendv_epi8(g, MixWeighted(t00, t10, t01, t11, 8, f00, f10, f01, f11, fas), mixed);
        b = _mm256_blendv_epi8(b, MixWeighted(t00, t10, t01, t11, 16, f00, f10, f01, f11, fas), mixed);
        a = _mm256_blendv_epi8(a, _mm256_srli_epi32(as, 8), mixed);
      }
      if constexpr (Tinted) {
        r = _mm256_srli_epi32(_mm256_mullo_epi32(r, tr), 8);
        g = _mm256_srli_epi32(_mm256_mullo_epi32(g, tg), 8);
        b = _mm256_srli_epi32(_mm256_mullo_epi32(b, tb), 8);
        a = _mm256_srli_epi32(_mm256_mullo_epi32(a, ta), 8);
      }
      px = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                           _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(a, 24)));
      px = _mm256_andnot_si256(clear, px);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), px);
      continue;
    }
    if constexpr (Tinted) {
      // Opaque and clear texels only: tint each channel of the copies.
      const __m256i k = k255;
      __m256i r = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(px, k), tr), 8);
      __m256i g = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(px, 8), k), tg), 8);
      __m256i b = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(px, 16), k), tb), 8);
      __m256i a = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(px, 24), ta), 8);
      px = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                           _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(a, 24)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), px);
  }
}

using SpanFn = void (*)(const BilinearSource&, int32_t, int32_t, int32_t, int32_t, int, const uint32_t*, uint32_t*);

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
