// Filtered draws kept for reuse: a kept draw gives the pixels a fresh one
// gives, and a changed texture, transform, clip or tint is never answered
// from what was kept for another.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/render/ProceduralSprite.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ResampleCache.h"

using namespace engine;

namespace {

// Draws a small star sprite through RenderContext and compares whole pixel buffers between draws
// the resample cache may answer and the same draws with it switched off. Frame makes a draw and
// Fresh wraps it with the cache off, so both take the same path up to the cache. A draw is kept on
// its second sight, which is why the tests repeat draws in short loops. The cache, its switch and
// its counters outlive a frame, so the fixture resets them around each test.
std::shared_ptr<Sprite> SoftStar() {
  ShapeSpec s;
  s.shape = ShapeSpec::Shape::Star;
  s.width = 64;
  s.height = 48;
  s.color = Color(0.9f, 0.4f, 0.1f, 1);
  s.outlineWidth = 3;
  return MakeProceduralSprite(s);
}

// The defaults shrink the 64 x 48 star to about 46 x 35 at a fractional position, so it needs
// filtering and still lies wholly inside the 96 x 72 frame.
struct Draw {
  float degrees = 0;
  Vector2 scale{0.72f, 0.72f};
  Vector2 at{40.3f, 30.6f};
  Color tint = Color::white();
  std::optional<Rect> clip;
};

// The target is new on each call and starts from the same opaque background, so nothing of an
// earlier frame can reach the comparison.
Texture2D Frame(const Sprite& sprite, const Draw& d) {
  Texture2D target(96, 72, Color32(30, 60, 90, 255));
  RenderContext ctx(target);
  DrawOptions opt;
  opt.tint = d.tint;
  opt.clip = d.clip;
  // Centred on the origin, {-32, -24, 64, 48} for the star, so that d.at is where its middle lands
  // and it turns about that point.
  const Rect local{-sprite.rect.width / 2, -sprite.rect.height / 2, sprite.rect.width, sprite.rect.height};
  ctx.DrawSprite(sprite, Matrix2D::TRS(d.at, d.degrees, d.scale), local, opt);
  return target;
}

// The same draw without the cache.
Texture2D Fresh(const Sprite& sprite, const Draw& d) {
  detail::SetResampleCacheEnabled(false);
  Texture2D t = Frame(sprite, d);
  // Switches the cache on whatever it was before, so a test that needs it off must call Frame
  // instead.
  detail::SetResampleCacheEnabled(true);
  return t;
}

class ResampleCache : public ::testing::Test {
 protected:
  void SetUp() override {
    detail::SetResampleCacheEnabled(true);
    detail::ClearResampleCache();
  }
  void TearDown() override {
    detail::SetResampleCacheEnabled(true);
    detail::ClearResampleCache();
  }
};

TEST_F(ResampleCache, KeptDrawsGiveTheFreshPixels) {
  const struct {
    const char* name;
    Draw draw;
  } cases[] = {
      {"scaled down", {}},
      {"rotated", {.degrees = 30, .scale = {1, 1}, .clip = {}}},
      {"rotated and scaled", {.degrees = -70, .scale = {0.6f, 0.8f}, .clip = {}}},
      {"tinted and translucent", {.degrees = 12, .tint = Color(1, 0.5f, 0.8f, 0.7f), .clip = {}}},
      {"clipped", {0, {0.9f, 0.9f}, {40.3f, 30.6f}, Color::white(), Rect{30, 20, 25, 22}}},
      {"partly off the frame", {.degrees = 45, .scale = {1.3f, 1.3f}, .at = {90.f, 5.f}, .clip = {}}},
  };
  auto sprite = SoftStar();
  for (auto& k : cases) {
    // The counts below are exact for one case, so this has to reset the counters as well as drop
    // the kept draws.
    detail::ClearResampleCache();
    const Texture2D fresh = Fresh(*sprite, k.draw);
    // First sight, the draw that fills the cache, then kept draws.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Frame(*sprite, k.draw).pixels(), fresh.pixels()) << k.name << ", draw " << i;
    const auto stats = detail::GetResampleCacheStats();
    // Four draws make one first sight, one fill and two hits. The draw in Fresh must not count as
    // a sight, or the fill would come one draw earlier and the hits would be three.
    EXPECT_EQ(stats.fills, 1u) << k.name;
    EXPECT_EQ(stats.hits, 2u) << k.name;
    EXPECT_GT(stats.bytes, 0u) << k.name;
  }
}

TEST_F(ResampleCache, ADifferentDrawIsNotAnsweredFromAnother) {
  auto sprite = SoftStar();
  const Draw base;
  // Enough repeats for the base draw to be kept and used once, so a wrong match below would have
  // something to return.
  for (int i = 0; i < 3; ++i) Frame(*sprite, base);
  // Each differs from the kept draw in one thing only.
  Draw moved = base, turned = base, tinted = base, clipped = base;
  moved.at.x += 0.25f;
  turned.degrees = 0.5f;
  tinted.tint = Color(1, 1, 1, 0.99f);
  // Cuts at x = 50, inside the sprite's box of about 17 to 63, so a clip left out of the match
  // could show.
  clipped.clip = Rect{0, 0, 50, 72};
  // Three draws take each variant through its own first sight, fill and hit while the base draw is
  // kept.
  for (const Draw* d : {&moved, &turned, &tinted, &clipped})
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(*sprite, *d).pixels(), Fresh(*sprite, *d).pixels());
}

TEST_F(ResampleCache, ChangedTexturesAreFilteredAgain) {
  const Draw d;
  // SetPixel32 and Fill write inside the texture's own methods. The other two write through access
  // the texture handed out, so the write itself passes through none of them.
  const struct {
    const char* name;
    std::function<void(Texture2D&)> change;
  } cases[] = {
      {"SetPixel32", [](Texture2D& t) { t.SetPixel32(32, 24, Color32(0, 255, 0, 255)); }},
      {"pixels()", [](Texture2D& t) { t.pixels()[24 * 64 + 32] = Color32(0, 0, 255, 255); }},
      {"PixelPtr()", [](Texture2D& t) { *t.PixelPtr(30, 20) = Color32(255, 255, 255, 255); }},
      {"Fill", [](Texture2D& t) { t.Fill(Color32(200, 10, 10, 128)); }},
  };
  for (auto& k : cases) {
    // A new sprite for each case, so the changes do not add up.
    auto sprite = SoftStar();
    for (int i = 0; i < 3; ++i) Frame(*sprite, d);
    const Texture2D before = Fresh(*sprite, d);
    k.change(*sprite->texture);
    // Taken with the cache off, like the one before the change, so the assertion below proves that
    // a stale kept draw would be noticed.
    const Texture2D after = Fresh(*sprite, d);
    ASSERT_NE(after.pixels(), before.pixels()) << k.name << ": the change shows in the frame";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(*sprite, d).pixels(), after.pixels()) << k.name << ", draw " << i;
  }
}

// Filtered afresh each time, a changed texture is not drawn with the block
// map kept for its old pixels.
TEST_F(ResampleCache, BlockMapsFollowTheTexture) {
  detail::SetResampleCacheEnabled(false);
  auto sprite = SoftStar();
  const Draw turned{.degrees = 30, .scale = {1, 1}, .clip = {}};
  // Lets the sampler keep a block map of the unchanged texture before the first change.
  for (int i = 0; i < 2; ++i) Frame(*sprite, turned);
  // A texel inside the star's one-colour middle, then a whole new colour.
  const std::function<void(Texture2D&)> changes[] = {
      [](Texture2D& t) { t.SetPixel32(32, 22, Color32(0, 255, 0, 255)); },
      [](Texture2D& t) { t.Fill(Color32(10, 200, 10, 255)); },
  };
  // The changes run on one texture, so the second also follows a map made after the first.
  for (auto& change : changes) {
    change(*sprite->texture);
    // The row-by-row sampler, which maps no blocks, gives the same pixels.
    detail::LimitSpanSampler(detail::SpanSamplerKind::Avx2);
    const Texture2D rowByRow = Frame(*sprite, turned);
    // The fixture does not reset this limit, so it has to be lifted here for the next draw and for
    // later tests.
    detail::LimitSpanSampler(detail::SpanSamplerKind::Best);
    EXPECT_EQ(Frame(*sprite, turned).pixels(), rowByRow.pixels());
  }
}

TEST_F(ResampleCache, ACopyKeepsItsStampUntilEitherChanges) {
  Texture2D a(8, 8, Color32(1, 2, 3, 255));
  const uint64_t sa = a.contentStamp();
  EXPECT_EQ(a.contentStamp(), sa) << "no change, same stamp";
  Texture2D b = a;
  EXPECT_EQ(b.contentStamp(), sa);
  b.SetPixel32(1, 1, Color32(9, 9, 9, 255));
  EXPECT_NE(b.contentStamp(), sa);
  EXPECT_EQ(a.contentStamp(), sa) << "the original is unchanged";
  a.SetPixel32(2, 2, Color32(9, 9, 9, 255));
  EXPECT_NE(a.contentStamp(), sa);
  // Each has had one change since the copy, so a plain count of changes in each texture would be
  // equal here.
  EXPECT_NE(a.contentStamp(), b.contentStamp()) << "changed apart, the two differ";
}

TEST_F(ResampleCache, SwitchedOffKeepsNothing) {
  auto sprite = SoftStar();
  detail::SetResampleCacheEnabled(false);
  // With the cache on, the second of these draws would have filled it.
  for (int i = 0; i < 3; ++i) Frame(*sprite, {});
  const auto stats = detail::GetResampleCacheStats();
  EXPECT_EQ(stats.fills, 0u);
  EXPECT_EQ(stats.entries, 0u);
}

}  // namespace
