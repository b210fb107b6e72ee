// Row blending: source-over of straight-alpha colours, four pixels at a
// time in SSE2 and eight in AVX2 where the processor has it.
#include <cstring>

#include "engine/render/RenderContextInternal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_BLEND_AVX2 1
#endif

namespace engine::raster {

namespace {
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

}  // namespace

uint64_t BlendRow(Color32* d, const Color32* s, int n) {
#if ENGINE_BLEND_AVX2
  if (g_BlendAvx2) return BlendSpanAvx2(d, s, n);
#endif
  return BlendSpan(d, s, n);
}

}  // namespace engine::raster
