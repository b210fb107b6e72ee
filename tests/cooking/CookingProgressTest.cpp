// The progress value and its two followers: the clamp, the fade's alpha
// between its two ends, the slice along each axis and its ACTIVE switch.
#include "cooking/CookingProgress.h"
#include "cooking/FadeSpriteByCookingProgress.h"
#include "cooking/SpriteSliceByCookingProgress.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;

namespace {

// Checks the stored progress value and the components that carry it over to sprites. The fade and
// slice tests wire a fresh object for each case, set the progress, let 0.05 s of physics steps
// pass and read the renderers back. The object is destroyed before the next case, so no follower
// from an earlier case keeps running.
class CookingProgressTest : public SequenceTest {};

TEST_F(CookingProgressTest, StoresTheValueClampedToZeroToOne) {
  auto* p = Add<CookingProgress>(Obj("Pot"), "Progress");
  // The last case is not a number. Comparisons with it are false, so a plain clamp would hand it
  // back unchanged; the stored value must be 0 instead.
  struct Case {
    float in, stored;
  } cases[] = {{0.4f, 0.4f}, {1.7f, 1}, {-0.2f, 0}, {1, 1}, {0, 0}, {std::nanf(""), 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.in);
    p->SetProgress(c.in);
    EXPECT_FLOAT_EQ(p->GetProgress(), c.stored);
  }
}

TEST_F(CookingProgressTest, FadeGivesWhiteWithTheAlphaBetweenItsEnds) {
  // The expected alpha is start + (end - start) * progress: from 0.2 to 0.6 at 0.5 it is 0.2 + 0.4
  // * 0.5 = 0.4, and from 1 to 0 at 0.25 it is 0.75.
  struct Case {
    float start, end, progress, alpha;
  } cases[] = {
      {0, 1, 0, 0}, {0, 1, 1, 1}, {0, 1, 0.25f, 0.25f}, {1, 0, 0.25f, 0.75f}, {1, 0, 1, 0}, {0.2f, 0.6f, 0.5f, 0.4f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end << " at " << c.progress);
    auto* go = Obj("Soup");
    auto* progress = go->AddComponent<CookingProgress>();
    auto* a = Add<engine::SpriteRenderer>(go, "A");
    auto* b = Add<engine::SpriteRenderer>(go, "B");
    // The starting alpha of 0.9 equals none of the expected values, so a fade that did nothing
    // would fail in every case.
    a->color = b->color = engine::Color{0.2f, 0.5f, 0.1f, 0.9f};
    auto* fade = go->AddComponent<FadeSpriteByCookingProgress>();
    fade->m_Progress = progress;
    fade->m_ListSpriteRenderer = {a, b};
    fade->m_StartAlpha = c.start;
    fade->m_EndAlpha = c.end;
    progress->SetProgress(c.progress);
    Seconds(0.05);  // physics steps
    for (auto* r : {a, b}) {
      EXPECT_FLOAT_EQ(r->color.r, 1) << "the tint is overwritten";
      EXPECT_FLOAT_EQ(r->color.g, 1);
      EXPECT_FLOAT_EQ(r->color.b, 1);
      EXPECT_NEAR(r->color.a, c.alpha, 1e-5f);
    }
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(CookingProgressTest, FadeWithoutItsProgressSaysSo) {
  auto* go = Obj("Soup");
  auto* r = Add<engine::SpriteRenderer>(go, "A");
  r->color = engine::Color{0.5f, 0.5f, 0.5f, 0.5f};
  auto* fade = go->AddComponent<FadeSpriteByCookingProgress>();
  fade->m_ListSpriteRenderer = {r};
  Seconds(0.05);
  // Several physics steps have passed, yet the missing reference is reported once and not at each
  // step.
  EXPECT_EQ(ErrorCount("m_Progress"), 1);
  EXPECT_FLOAT_EQ(r->color.a, 0.5f) << "untouched";
}

TEST_F(CookingProgressTest, SliceFollowsTheProgressAlongItsAxisWhileActive) {
  // The full size is 2 by 3 and one axis is scaled: half of 2 gives 1, a quarter of 3 gives 0.75.
  // The inactive case keeps the 2 although its progress is 0.5.
  struct Case {
    const char* name;
    SliceAxis axis;
    bool active;
    float progress;
    engine::Vector2 size;
  } cases[] = {
      {"horizontal, half", SliceAxis::Horizon, true, 0.5f, {1, 3}},
      {"horizontal, none", SliceAxis::Horizon, true, 0, {0, 3}},
      {"vertical, a quarter", SliceAxis::Vertical, true, 0.25f, {2, 0.75f}},
      {"inactive: full length", SliceAxis::Horizon, false, 0.5f, {2, 3}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = Obj("Bar");
    // The object stays inactive until its fields are set, because the slice takes its full length
    // from the renderer's size when it wakes. Woken earlier, it would have no renderer to read.
    go->SetActive(false);
    auto* progress = go->AddComponent<CookingProgress>();
    auto* r = Add<engine::SpriteRenderer>(go, "Fill");
    r->sprite = engine::Sprite::Placeholder("fill", 100, 100);
    r->drawMode = engine::SpriteDrawMode::Sliced;
    r->size = {2, 3};
    auto* slice = go->AddComponent<SpriteSliceByCookingProgress>();
    slice->m_Progress = progress;
    slice->m_SpriteRenderer = r;
    slice->m_SliceAxis = c.axis;
    slice->ACTIVE = c.active;
    go->SetActive(true);
    // No frame has run since the activation, so the length must be taken during SetActive itself,
    // before the progress first shortens the sprite.
    EXPECT_FLOAT_EQ(slice->m_StartSliceLength, c.axis == SliceAxis::Horizon ? 2 : 3);
    progress->SetProgress(c.progress);
    Seconds(0.05);
    EXPECT_NEAR(r->size.x, c.size.x, 1e-5f);
    EXPECT_NEAR(r->size.y, c.size.y, 1e-5f);
    engine::Object::DestroyImmediate(go);
  }
}

}  // namespace
