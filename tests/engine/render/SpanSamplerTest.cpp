// The filtered texture rows: every span sampler the processor runs (AVX-512,
// AVX2, per pixel) gives the same pixels, and the batched row setup gives
// the spans and texel coordinates of the row-by-row one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/SpanSampler.h"

using namespace engine;

namespace {

struct Lcg {
  uint32_t state;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1 << 24); }
};

// A texture with flat opaque blocks, clear areas, soft edges and noise, so
// that groups of pixels take every branch of the samplers.
Texture2D PatchyTexture(int w, int h, uint32_t seed) {
  Texture2D t(w, h);
  Lcg r{seed};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int band = (x / 5 + y / 4) % 4;
      Color32 c{static_cast<uint8_t>(40 + 50 * band), static_cast<uint8_t>(200 - 30 * band), 90, 255};
      if (band == 3) c.a = 0;                                      // clear
      if ((x + 2 * y) % 11 == 0) c.a = static_cast<uint8_t>(r.Next() % 256);  // soft speckles
      if (x > w - 4) c = {static_cast<uint8_t>(r.Next()), static_cast<uint8_t>(r.Next()), 30, 255};  // noise
      t.SetPixel32(x, y, c);
    }
  return t;
}

// Large flat areas: two opaque colours meeting along a soft seam, a soft
// rim, clear corners and a one-texel line, so that few texel blocks are
// mixed and whole groups of pixels lie in one colour.
Texture2D FlatTexture(int w, int h) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color32 c = x < w / 2 ? Color32{200, 60, 40, 255} : Color32{30, 90, 220, 255};
      if (x == w / 2) c = {120, 80, 130, 255};  // the seam between the two
      if (y == h / 3) c = {250, 250, 250, 255};  // a line across
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c.a = 128;  // soft rim
      if (x + y < 6 || (w - 1 - x) + (h - 1 - y) < 6) c = {0, 0, 0, 0};  // clear corners
      t.SetPixel32(x, y, c);
    }
  return t;
}

// One opaque colour crossed by a one-texel line of another, upright and
// across: groups of pixels that straddle a line have the field's colour at
// both ends, so only their reaches keep them from skipping the line.
Texture2D LinesTexture(int w, int h) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel32(x, y, x == w / 2 || y == h / 3 ? Color32{250, 240, 30, 255} : Color32{40, 70, 160, 255});
  return t;
}

class SpanSamplers : public ::testing::Test {
 protected:
  void TearDown() override { detail::LimitSpanSampler(detail::SpanSamplerKind::Best); }
};

// Rows long enough for whole 16-pixel groups and their cut tails, with and
// without tints, onto opaque, half-clear and mixed targets, a source
// rectangle ending at the texture's last column and row, quads too small
// for the texture's block map, and rows nearly along a line of texels.
TEST_F(SpanSamplers, EverySamplerDrawsTheSamePixels) {
  const Texture2D textures[] = {PatchyTexture(41, 29, 7), FlatTexture(70, 52), LinesTexture(64, 48)};
  struct Case {
    const char* name;
    Matrix2D m;
    Color tint;
    Color32 background;
    Rect src = {};
    bool striped = false;  // every third column of the target half clear
  };
  const Case cases[] = {
      {"rotated", Matrix2D::TRS({60, 50}, 30, {1, 1}), Color::white(), {20, 20, 20, 255}},
      {"rotated enlarged", Matrix2D::TRS({20, 10}, 17, {2.6f, 2.1f}), Color::white(), {20, 20, 20, 255}},
      {"rotated shrunk tinted", Matrix2D::TRS({50, 40}, 250, {0.8f, 0.6f}), Color(0.4f, 1, 0.7f, 0.6f),
       {20, 20, 20, 255}},
      {"rotated onto half clear", Matrix2D::TRS({70, 20}, 123, {1.5f, 1.5f}), Color::white(), {90, 60, 30, 120}},
      {"corner of the texture", Matrix2D::TRS({60, 60}, 301, {3, 3}), Color(1, 1, 1, 0.8f), {20, 20, 20, 255},
       {30.5f, 20, 10.5f, 9}},
      {"scaled", Matrix2D::TRS({3, 5}, 0, {2.7f, 1.9f}), Color::white(), {20, 20, 20, 255}},
      {"rotated tinted onto stripes", Matrix2D::TRS({65, 55}, 41, {1.3f, 1.3f}), Color(0.9f, 0.5f, 1, 0.7f),
       {20, 20, 20, 255}, {}, true},
      {"rotated onto stripes", Matrix2D::TRS({65, 55}, 200, {1.1f, 1.7f}), Color::white(), {20, 20, 20, 255}, {},
       true},
      {"turned a little", Matrix2D::TRS({30.4f, 20.7f}, 4, {1, 1}), Color::white(), {20, 20, 20, 255}},
      {"turned a little enlarged", Matrix2D::TRS({12.2f, 9.6f}, 9, {1.4f, 1.3f}), Color::white(), {20, 20, 20, 255}},
      {"turned nearly upright", Matrix2D::TRS({90.6f, 15.3f}, 86, {1, 1.2f}), Color::white(), {20, 20, 20, 255}},
  };
  const detail::SpanSamplerKind kinds[] = {detail::SpanSamplerKind::Best, detail::SpanSamplerKind::Avx2,
                                           detail::SpanSamplerKind::PerPixel};
  for (const Texture2D& tex : textures) {
    SCOPED_TRACE(tex.width() == 41 ? "patchy texture" : tex.width() == 70 ? "flat texture" : "lines texture");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::vector<Color32>> out;
      std::vector<uint64_t> counts;
      for (detail::SpanSamplerKind k : kinds) {
        detail::LimitSpanSampler(k);
        Texture2D target(130, 120, c.background);
        if (c.striped)
          for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); x += 3) target.SetPixel32(x, y, {90, 60, 30, 120});
        RenderContext ctx(target);
        DrawOptions opt;
        opt.tint = c.tint;
        ctx.DrawTexture(tex, c.src, c.m, {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}, opt);
        out.push_back(target.pixels());
        counts.push_back(ctx.pixelsDrawn());
      }
      EXPECT_GT(counts[0], 300u);
      for (size_t k = 1; k < out.size(); ++k) {
        SCOPED_TRACE(k == 1 ? "AVX2" : "per pixel");
        EXPECT_EQ(counts[k], counts[0]);
        size_t differing = 0;
        for (size_t i = 0; i < out[0].size(); ++i) differing += out[k][i] == out[0][i] ? 0 : 1;
        EXPECT_EQ(differing, 0u);
      }
    }
  }
}

// Random parallelograms, rotated, sheared, mirrored and tiny, partly off the
// column bounds: the batched setup's spans and coordinates are exactly the
// row-by-row ones, empty rows included.
TEST(SpanRows, BatchedSetupMatchesRowByRow) {
  Lcg r{99};
  int rowsChecked = 0, rowsHit = 0;
  for (int quad = 0; quad < 300; ++quad) {
    const float angle = r.Unit() * 6.2832f, sx = 0.05f + r.Unit() * 4, sy = 0.05f + r.Unit() * 4;
    const float shear = r.Unit() - 0.5f;
    const Matrix2D m = Matrix2D::TRS({r.Unit() * 200 - 50, r.Unit() * 200 - 50}, angle * 57.29578f, {sx, sy}) *
                       Matrix2D{1, 0, shear, 1, 0, 0} * Matrix2D::Scale(quad % 7 == 0 ? -1.f : 1.f, 1);
    const Vector2 O = m.Apply({0, 0}), U = m.ApplyVector({30, 0}), V = m.ApplyVector({0, 20});
    const float det = U.x * V.y - U.y * V.x;
    if (std::fabs(det) < 1e-3f) continue;
    detail::QuadRows q{O.x, O.y, V.y / det, -V.x / det, -U.y / det, U.x / det, static_cast<int>(r.Unit() * 40),
                       100 + static_cast<int>(r.Unit() * 60), r.Unit() * 8, r.Unit() * 8, 3 + r.Unit() * 60,
                       3 + r.Unit() * 60};
    if (quad % 10 == 0) {
      // Texel coordinates exactly half way between two fixed-point steps:
      // they round away from zero.
      q.srcX = quad % 20 == 0 ? 3 + 1.f / 131072 : -3 - 1.f / 131072;
      q.srcY = -q.srcX;
      q.srcW = q.srcH = 0;
    }
    const int y0 = -20, n = 180;
    std::vector<detail::RowSpan> batch(n);
    detail::QuadRowSpans(q, y0, n, batch.data());
    for (int i = 0; i < n; ++i) {
      int x0 = 0, x1 = 0;
      float u = 0, v = 0;
      const bool hit = detail::QuadRowSpan(q, y0 + i, x0, x1, u, v);
      ++rowsChecked;
      ASSERT_EQ(hit, batch[i].x0 < batch[i].x1) << "quad " << quad << " row " << i;
      if (!hit) continue;
      ++rowsHit;
      int32_t tx, ty;
      detail::QuadTexelAt(q, u, v, tx, ty);
      ASSERT_EQ(batch[i].x0, x0) << "quad " << quad << " row " << i;
      ASSERT_EQ(batch[i].x1, x1) << "quad " << quad << " row " << i;
      ASSERT_EQ(batch[i].sx, tx) << "quad " << quad << " row " << i;
      ASSERT_EQ(batch[i].sy, ty) << "quad " << quad << " row " << i;
    }
  }
  EXPECT_GT(rowsHit, rowsChecked / 10);
}

}  // namespace

// The block map of a mostly flat texture numbers its mixed blocks and keeps
// their texels; every block within a block's reach has its word, and the
// flat areas reach far. A texture of noise numbers none.
TEST(SpanRows, BlockMapKeepsMixedTexelsAndReaches) {
  if (!detail::SpanRowsHandle({nullptr, 2, 2, 0, 1, 0, 1})) GTEST_SKIP() << "no whole-quad sampler here";
  const Texture2D flat = FlatTexture(70, 52);
  const auto* texels = reinterpret_cast<const uint32_t*>(flat.pixels().data());
  const int W = flat.width(), H = flat.height();
  const detail::BilinearSource src{texels, W, H, 3, W - 1, 0, H - 2};
  std::vector<uint32_t> map;
  detail::BuildBlockMap(src, map);
  const int mw = src.maxX - src.minX + 1, mh = src.maxY - src.minY + 1;
  const size_t n = static_cast<size_t>(mw) * static_cast<size_t>(mh);
  ASSERT_GT(map.size(), n);
  const uint32_t numbered = map[n];
  ASSERT_NE(numbered, 0xFFFFFFFFu);
  ASSERT_GT(numbered, 0u);
  ASSERT_GE(map.size(), n + 1 + 4 * size_t{numbered} + (n + 3) / 4);
  auto texel = [&](int x, int y) {
    return texels[static_cast<size_t>(H - 1 - std::min(y, H - 1)) * W + std::min(x, W - 1)];
  };
  const uint8_t* reach = reinterpret_cast<const uint8_t*>(map.data() + n + 1 + 4 * size_t{numbered});
  uint32_t seen = 0;
  int farthest = 0;
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      const uint32_t word = map[static_cast<size_t>(y) * mw + x];
      const int tx = x + src.minX, ty = y + src.minY;
      const uint32_t four[4] = {texel(tx, ty), texel(tx + 1, ty), texel(tx, ty + 1), texel(tx + 1, ty + 1)};
      const bool one = four[0] == four[1] && four[0] == four[2] && four[0] == four[3];
      if (one && (four[0] >> 24 == 255 || four[0] >> 24 == 0)) {
        EXPECT_EQ(word, four[0] >> 24 == 0 ? 0u : four[0]) << x << "," << y;
      } else if (!(four[0] >> 24 == 0 && four[1] >> 24 == 0 && four[2] >> 24 == 0 && four[3] >> 24 == 0)) {
        const uint32_t number = word >> 2;
        ASSERT_LT(number, numbered);
        const bool opaque = (four[0] & four[1] & four[2] & four[3]) >> 24 == 255;
        EXPECT_EQ(word & 3, opaque ? 2u : 1u) << x << "," << y;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(map[n + 1 + 4 * number + k], four[k]) << x << "," << y << " texel " << k;
        ++seen;
      }
      const int r = reach[static_cast<size_t>(y) * mw + x];
      farthest = std::max(farthest, r);
      for (int ny = std::max(0, y - r); ny <= std::min(mh - 1, y + r); ++ny)
        for (int nx = std::max(0, x - r); nx <= std::min(mw - 1, x + r); ++nx)
          ASSERT_EQ(map[static_cast<size_t>(ny) * mw + nx], word) << "reach " << r << " of " << x << "," << y;
    }
  EXPECT_EQ(seen, numbered);
  EXPECT_GE(farthest, 8);
  // The reach is exactly the distance (the larger of the two axes) to the
  // nearest block with a different neighbour, found here the long way.
  std::vector<std::pair<int, int>> edges;
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      bool differs = false;
      for (int ny = std::max(0, y - 1); ny <= std::min(mh - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(mw - 1, x + 1); ++nx)
          differs = differs || map[static_cast<size_t>(ny) * mw + nx] != map[static_cast<size_t>(y) * mw + x];
      if (differs) edges.emplace_back(x, y);
    }
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      int nearest = 255;
      for (const auto& [ex, ey] : edges) nearest = std::min(nearest, std::max(std::abs(ex - x), std::abs(ey - y)));
      ASSERT_EQ(reach[static_cast<size_t>(y) * mw + x], nearest) << x << "," << y;
    }

  Texture2D noise(40, 30);
  Lcg rng{5};
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      noise.SetPixel32(x, y, {static_cast<uint8_t>(rng.Next()), static_cast<uint8_t>(rng.Next()), 7, 255});
  const detail::BilinearSource all{reinterpret_cast<const uint32_t*>(noise.pixels().data()), 40, 30, 0, 39, 0, 29};
  detail::BuildBlockMap(all, map);
  EXPECT_EQ(map[40 * 30], 0xFFFFFFFFu);
  // Opaque noise: every block is mixed and unnumbered, but the top right
  // one, whose neighbours past the edge are itself.
  for (size_t i = 0; i + 1 < 40 * 30; ++i) ASSERT_EQ(map[i], 2u) << i;
}
