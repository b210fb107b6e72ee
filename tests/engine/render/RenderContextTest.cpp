// The drawing primitives on small targets: blending, coordinates, clipping,
// stencil, fills and glyph blits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/RenderContext.h"

using namespace engine;

namespace {

TEST(RenderContext, PixelCoordinatesAreYUpAndRowsTopFirst) {
  Texture2D t(4, 3);
  t.SetPixel32(0, 0, {255, 0, 0});
  EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 0, 0));
  // Bottom-left pixel is the first of the last row in memory.
  EXPECT_EQ(t.pixels()[2 * 4], Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(9, 9), Color32());  // outside reads clear
}

TEST(RenderContext, SourceOverBlendOnOpaqueAndTransparentTargets) {
  Texture2D opaque(2, 2, {0, 0, 255, 255});
  RenderContext c(opaque);
  c.FillRect({0, 0, 2, 2}, Color(1, 0, 0, 0.5f));
  Color32 p = opaque.GetPixel32(1, 1);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.b, 127, 1);
  EXPECT_EQ(p.a, 255);

  Texture2D clear(2, 2);
  RenderContext c2(clear);
  c2.FillRect({0, 0, 2, 2}, Color(1, 0, 0, 0.5f));
  p = clear.GetPixel32(0, 0);
  EXPECT_EQ(p.r, 255);  // colour kept, not darkened by the empty target
  EXPECT_NEAR(p.a, 128, 1);
}

TEST(RenderContext, FillRectCoversPixelsWhoseCentresAreInside) {
  Texture2D t(10, 10, {0, 0, 0, 255});
  RenderContext c(t);
  c.FillRect({2.4f, 3, 3, 2}, Color::white());  // centres 2.5 .. 4.5
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      bool in = x >= 2 && x <= 4 && y >= 3 && y <= 4;
      EXPECT_EQ(t.GetPixel32(x, y).r, in ? 255 : 0) << x << "," << y;
    }
}

TEST(RenderContext, RotatedQuadCoversItsArea) {
  Texture2D t(40, 40, {0, 0, 0, 255});
  RenderContext c(t);
  // A 20x20 square rotated 45 degrees about the centre.
  Matrix2D m = Matrix2D::TRS({20, 20}, 45, {1, 1});
  c.FillQuad(m, {-10, -10, 20, 20}, Color::white());
  int lit = 0;
  for (auto& p : t.pixels()) lit += p.r == 255;
  EXPECT_NEAR(lit, 400, 30);
  EXPECT_EQ(t.GetPixel32(20, 33).r, 255);  // the top corner reaches y = 34.1
  EXPECT_EQ(t.GetPixel32(30, 30).r, 0);    // outside the diamond
}

TEST(RenderContext, ClipRectsNestAndPop) {
  Texture2D t(10, 10, {0, 0, 0, 255});
  RenderContext c(t);
  c.PushClipRect({0, 0, 5, 10});
  c.PushClipRect({3, 0, 7, 10});  // intersection: x 3..5
  c.FillRect({0, 0, 10, 10}, Color::white());
  c.PopClipRect();
  c.PopClipRect();
  for (int x = 0; x < 10; ++x) EXPECT_EQ(t.GetPixel32(x, 5).r, (x >= 3 && x < 5) ? 255 : 0) << x;
  DrawOptions o;
  o.clip = Rect{8, 0, 2, 10};
  c.FillRect({0, 0, 10, 10}, Color::red(), o);
  EXPECT_EQ(t.GetPixel32(9, 0), Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(7, 0).g, 0);
}

TEST(RenderContext, StencilWriteThenInsideAndOutsideTests) {
  Texture2D t(10, 1, {0, 0, 0, 255});
  RenderContext c(t);
  DrawOptions w;
  w.stencilWrite = StencilWrite::Replace;
  c.FillRect({0, 0, 4, 1}, Color::white(), w);
  EXPECT_EQ(t.GetPixel32(0, 0).r, 0) << "stencil writes draw no colour";
  EXPECT_EQ(c.GetStencil(3, 0), 1);
  EXPECT_EQ(c.GetStencil(4, 0), 0);
  DrawOptions in;
  in.stencilTest = StencilTest::Inside;
  c.FillRect({0, 0, 10, 1}, Color::red(), in);
  DrawOptions out;
  out.stencilTest = StencilTest::Outside;
  c.FillRect({0, 0, 10, 1}, Color::blue(), out);
  EXPECT_EQ(t.GetPixel32(2, 0), Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(6, 0), Color32(0, 0, 255));
}

struct FillCase {
  ImageFill::Method method;
  int origin;
  bool clockwise;
  float u, v;
  bool covered;
};

TEST(RenderContext, ImageFillCoversTheRightPart) {
  using M = ImageFill::Method;
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0.2f, 0.5f, true},   {M::Horizontal, 0, true, 0.8f, 0.5f, false},
      {M::Horizontal, 1, true, 0.8f, 0.5f, true},   {M::Vertical, 0, true, 0.5f, 0.2f, true},
      {M::Vertical, 0, true, 0.5f, 0.8f, false},    {M::Vertical, 1, true, 0.5f, 0.8f, true},
      // Radial360 from the top, clockwise, 25%: the top-right quarter.
      {M::Radial360, 2, true, 0.7f, 0.9f, true},    {M::Radial360, 2, true, 0.3f, 0.9f, false},
      {M::Radial360, 2, false, 0.3f, 0.9f, true},   {M::Radial360, 2, true, 0.7f, 0.1f, false},
      // Radial90 at the bottom-left, clockwise from the top edge, 25%: near the left edge.
      {M::Radial90, 0, true, 0.1f, 0.9f, true},     {M::Radial90, 0, true, 0.9f, 0.1f, false},
      {M::Radial90, 0, false, 0.9f, 0.1f, true},
      // Radial180 on the bottom edge, clockwise from the left, 25%.
      {M::Radial180, 0, true, 0.1f, 0.3f, true},    {M::Radial180, 0, true, 0.9f, 0.3f, false},
  };
  for (auto& k : cases) {
    ImageFill f{k.method, 0.25f, k.origin, k.clockwise};
    EXPECT_EQ(f.Covers(k.u, k.v), k.covered) << "method " << static_cast<int>(k.method) << " origin " << k.origin
                                             << " cw " << k.clockwise << " at " << k.u << "," << k.v;
  }
  EXPECT_TRUE((ImageFill{M::Radial360, 1.f, 0, true}).Covers(0.5f, 0.01f));
  EXPECT_FALSE((ImageFill{M::Radial360, 0.f, 0, true}).Covers(0.9f, 0.9f));
}

TEST(RenderContext, TextureDrawFlipsAndTints) {
  Texture2D src(2, 1);
  src.SetPixel32(0, 0, {255, 0, 0});
  src.SetPixel32(1, 0, {0, 255, 0});
  Texture2D t(2, 1, {0, 0, 0, 255});
  RenderContext c(t);
  DrawOptions o;
  o.flipX = true;
  o.tint = Color(1, 1, 1, 1);
  c.DrawTexture(src, {}, {0, 0, 2, 1}, o);
  EXPECT_EQ(t.GetPixel32(0, 0), Color32(0, 255, 0));
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(255, 0, 0));
  o.flipX = false;
  o.tint = Color(0.5f, 1, 1, 1);
  c.DrawTexture(src, {}, {0, 0, 2, 1}, o);
  EXPECT_NEAR(t.GetPixel32(0, 0).r, 128, 1);
}

TEST(RenderContext, AlphaMaskRowsAreTopFirst) {
  Texture2D t(3, 2, {0, 0, 0, 255});
  RenderContext c(t);
  const uint8_t cov[] = {255, 0, 0,   // top row
                         0, 0, 128};  // bottom row
  c.BlendAlphaMask(0, 0, 3, 2, cov, Color::white());
  EXPECT_EQ(t.GetPixel32(0, 1).r, 255);
  EXPECT_EQ(t.GetPixel32(0, 0).r, 0);
  EXPECT_NEAR(t.GetPixel32(2, 0).r, 128, 1);
}

TEST(RenderContext, SlicedKeepsCornersAndStretchesCentre) {
  // 6x6 sprite: a 2-pixel red border and a green centre.
  auto tex = std::make_shared<Texture2D>(6, 6, Color32{255, 0, 0});
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) tex->SetPixel32(x, y, {0, 255, 0});
  auto s = Sprite::Create(tex, {}, {0.5f, 0.5f}, 1, {2, 2, 2, 2});
  Texture2D t(20, 10, {0, 0, 0, 255});
  RenderContext c(t);
  c.DrawSpriteSliced(*s, Matrix2D::Identity(), {0, 0, 20, 10}, 1);
  EXPECT_EQ(t.GetPixel32(1, 1), Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(18, 8), Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(10, 1), Color32(255, 0, 0));  // bottom edge stays 2 px thick
  EXPECT_EQ(t.GetPixel32(10, 5).g, 255);               // centre stretched
  EXPECT_EQ(t.GetPixel32(3, 5).g, 255);
}

TEST(RenderContext, PngRoundTripAndBadBytes) {
  Texture2D t(3, 2);
  t.SetPixel32(0, 0, {1, 2, 3, 4});
  t.SetPixel32(2, 1, {200, 100, 50, 255});
  Texture2D back;
  ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.pixels(), t.pixels());
  std::string err;
  EXPECT_FALSE(back.LoadImage("not a png", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(back.width(), 3) << "content kept on failure";
}

TEST(RenderContext, MatrixInverseUndoes) {
  Matrix2D m = Matrix2D::TRS({3, -2}, 30, {2, 0.5f});
  Vector2 p = m.Inverse().Apply(m.Apply({1.5f, 4}));
  EXPECT_NEAR(p.x, 1.5f, 1e-4f);
  EXPECT_NEAR(p.y, 4, 1e-4f);
}

// The texture draws take inlined row loops when there is no stencil; a full
// stencil with an Inside test sends the same draw through the general
// per-pixel path. Both must give the same pixels and the same count, for
// copies, near-unit scales, filtered rotations and tints, onto opaque and
// half-transparent targets; filtered rows also of source rectangles that
// end at the texture's last column and row, and of flat opaque areas.
TEST(RenderContext, TextureFastPathsMatchTheGeneralPath) {
  Texture2D mixed(13, 9), flat(13, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      mixed.SetPixel32(x, y, {static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 28), 200,
                              static_cast<uint8_t>((x + y) % 4 == 0 ? 0 : (x * 37 + y * 11) % 256)});
      // Blocks of one opaque colour, a clear corner and a soft column.
      uint8_t a = x < 3 && y < 3 ? 0 : x == 8 ? 128 : 255;
      flat.SetPixel32(x, y, {static_cast<uint8_t>(x < 6 ? 40 : 220), static_cast<uint8_t>(y < 4 ? 90 : 10), 150, a});
    }
  struct Case {
    const char* name;
    Matrix2D m;
    Color tint;
    Color32 background;
    Rect src = {};  // empty: the whole texture
    const Texture2D* tex = nullptr;  // null: the mixed one
  };
  const Case cases[] = {
      {"copy", Matrix2D::Translate(10.2f, 11.7f), Color::white(), {10, 20, 30, 255}},
      {"copy tinted", Matrix2D::Translate(10, 11), Color(1, 0.5f, 0.8f, 0.6f), {10, 20, 30, 255}},
      {"copy onto clear", Matrix2D::Translate(10, 11), Color::white(), {0, 0, 0, 0}},
      {"near unit scale", Matrix2D::TRS({9.5f, 10.5f}, 0, {1.01f, 0.99f}), Color::white(), {10, 20, 30, 255}},
      {"scaled", Matrix2D::TRS({8, 8}, 0, {2.3f, 1.7f}), Color(0.7f, 1, 1, 1), {10, 20, 30, 255}},
      {"rotated", Matrix2D::TRS({20, 18}, 33, {1, 1}), Color::white(), {10, 20, 30, 255}},
      {"rotated tinted", Matrix2D::TRS({20, 18}, 147, {1.4f, 1.4f}), Color(1, 1, 0.3f, 0.5f), {10, 20, 30, 255}},
      {"rotated onto half clear", Matrix2D::TRS({20, 18}, 71, {1, 1}), Color::white(), {90, 60, 30, 120}},
      {"rotated corner of the texture", Matrix2D::TRS({30, 26}, 200, {2.2f, 2.2f}), Color::white(), {10, 20, 30, 255},
       {7.5f, 4, 5.5f, 5}},
      {"rotated and shrunk", Matrix2D::TRS({20, 18}, 12, {0.9f, 0.7f}), Color(0.9f, 1, 1, 1), {10, 20, 30, 255}},
      {"rotated flat areas", Matrix2D::TRS({6, 4}, 25, {2.4f, 2.4f}), Color::white(), {10, 20, 30, 255}, {}, &flat},
      {"rotated flat areas tinted", Matrix2D::TRS({8, 30}, 300, {2.4f, 2.4f}), Color(0.5f, 1, 0.2f, 0.8f),
       {10, 20, 30, 255}, {}, &flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D fast(40, 36, c.background), general(40, 36, c.background);
    RenderContext cf(fast), cg(general);
    DrawOptions of;
    of.tint = c.tint;
    DrawOptions og = of;
    og.stencilTest = StencilTest::Inside;
    cg.ClearStencil(1);
    const Texture2D& tex = c.tex ? *c.tex : mixed;
    cf.DrawTexture(tex, c.src, c.m, {0, 0, 13, 9}, of);
    cg.DrawTexture(tex, c.src, c.m, {0, 0, 13, 9}, og);
    EXPECT_GT(cf.pixelsDrawn(), 50u);
    EXPECT_EQ(cf.pixelsDrawn(), cg.pixelsDrawn());
    int worst = 0;
    for (size_t i = 0; i < fast.pixels().size(); ++i) {
      Color32 a = fast.pixels()[i], b = general.pixels()[i];
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    }
    EXPECT_LE(worst, 1);
  }
}

}  // namespace
