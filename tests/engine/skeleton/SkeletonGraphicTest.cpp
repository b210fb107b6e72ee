// Interface skeletons inside canvases: hierarchy draw order, group alpha,
// colour and mask clips, advancing and callbacks, raycasts, templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Template.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"

namespace uitest {
namespace {

// A one-letter name keeps the caption small and centred, away from the
// sampled pixels.
const char* kData = R"({"name": "S", "animations": {"a": {"duration": 1}}})";

// The placeholder's fill: (0.55, 0.35, 0.75) at 0.85 alpha.
Color FillOver(Color under, float alpha) {
  // Source-over blend: alpha scales the fill's own 0.85, and what is left shows the colour
  // underneath. With alpha 0.5, a is 0.425, so the red over black comes out at 0.55 * 0.425, about
  // 0.23.
  float a = 0.85f * alpha;
  return {0.55f * a + under.r * (1 - a), 0.35f * a + under.g * (1 - a), 0.75f * a + under.b * (1 - a), 1};
}

// All boxes and sampled pixels in these tests share one 96 by 64 canvas space. SetUp writes the
// skeleton file first because Skel loads it by path.
class SkeletonGraphicTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetResolution(96, 64);
    WriteAsset("Spine/S.skeleton.json", kData);
    canvas = MakeCanvas();
  }
  // Both anchors sit at the parent's origin corner, so a box is given in its parent's space and
  // moves with it. Without a parent it hangs on the canvas.
  GameObject* Box(const std::string& name, Rect box, GameObject* parent = nullptr) {
    return MakeRect(name, parent ? parent : canvas, {0, 0}, {0, 0}, box.min(), box.size(), {0, 0});
  }
  Image* ImageBox(const std::string& name, Rect box, Color c, GameObject* parent = nullptr) {
    auto* img = Box(name, box, parent)->AddComponent<Image>();
    img->color = c;
    return img;
  }
  // The graphic comes back already active and loaded, so callers may use Skeleton() and
  // AnimationState() at once.
  SkeletonGraphic* Skel(Rect box, GameObject* parent = nullptr) {
    GameObject* go = Box("Skel", box, parent);
    go->SetActive(false);  // wake with the data set
    auto* sg = go->AddComponent<SkeletonGraphic>();
    sg->skeletonDataAsset = Resources::Load<spine::SkeletonData>("Spine/S");
    go->SetActive(true);
    return sg;
  }
  GameObject* canvas = nullptr;
};

TEST_F(SkeletonGraphicTest, DrawsBetweenSiblingImagesInHierarchyOrder) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  ImageBox("Back", {0, 0, 96, 64}, red);
  SkeletonGraphic* sg = Skel({8, 8, 48, 48});
  // The badge's box is relative to the skeleton's corner at (8, 8), so on the canvas it spans x 10
  // to 16 and y 28 to 34. That is why the pixel (12, 30) must be green.
  ImageBox("Badge", {2, 20, 6, 6}, Color(0, 1, 0, 1), sg->gameObject());  // a child draws over it
  // Starts at x = 40 while the skeleton reaches x = 56, so the pixel at x = 46 lies in both and
  // shows which one is drawn later.
  ImageBox("Front", {40, 0, 56, 64}, blue);
  Texture2D frame = Render();
  ExpectNear(frame.GetPixel32(20, 12), FillOver(red, 1));  // over the back image
  ExpectNear(frame.GetPixel32(46, 12), blue);              // under the front image
  ExpectNear(frame.GetPixel32(4, 4), red);                 // outside its rect
  ExpectNear(frame.GetPixel32(12, 30), Color(0, 1, 0, 1));
}

TEST_F(SkeletonGraphicTest, GroupAlphaColourAndSkeletonAlphaMultiply) {
  struct Case {
    float group, colorAlpha, skeletonA;
  } cases[] = {{1, 1, 1}, {0.5f, 1, 1}, {1, 0.5f, 1}, {0.5f, 0.5f, 1}, {1, 1, 0.5f}, {0, 1, 1}};
  // The three alphas must combine as one product: group 0.5 with colour 0.5 gives 0.25, for a fill
  // alpha of 0.85 * 0.25 = 0.2125. A group of 0 must leave the black background untouched.
  for (const Case& c : cases) {
    GameObject* panel = Box("Panel", {0, 0, 96, 64});
    panel->AddComponent<CanvasGroup>()->alpha = c.group;
    SkeletonGraphic* sg = Skel({8, 8, 48, 48}, panel);
    sg->color = Color(1, 1, 1, c.colorAlpha);
    sg->Skeleton()->A = c.skeletonA;
    SCOPED_TRACE(testing::Message() << "group " << c.group << " colour " << c.colorAlpha << " skeleton " << c.skeletonA);
    Texture2D frame = Render();
    ExpectNear(frame.GetPixel32(20, 12), FillOver(Color(0, 0, 0, 1), c.group * c.colorAlpha * c.skeletonA));
    // Removed at once, otherwise the next case would blend over this panel's box.
    Object::DestroyImmediate(panel);
  }
}

TEST_F(SkeletonGraphicTest, ColourTintsTheBox) {
  SkeletonGraphic* sg = Skel({8, 8, 48, 48});
  sg->color = Color(0, 1, 1, 1);
  Color32 p = Render().GetPixel32(20, 12);
  EXPECT_EQ(p.r, 0);
  // The tint multiplies per channel: red times 0 vanishes, and green stays at 0.35 * 0.85 * 255,
  // about 75 over black. The tolerance of 2 absorbs rounding.
  EXPECT_NEAR(p.g, static_cast<int>(0.35f * 0.85f * 255), 2);
}

TEST_F(SkeletonGraphicTest, MaskClipsTheBoxAndItsCaption) {
  GameObject* window = Box("Window", {0, 0, 32, 64});
  window->AddComponent<RectMask2D>();
  Skel({8, 8, 48, 48}, window);  // the caption is centred on x = 32, across the mask's edge
  Texture2D frame = Render();
  // Shows that the box is drawn inside the mask, so a count of zero outside it means clipping and
  // not an empty frame.
  ExpectNear(frame.GetPixel32(20, 12), FillOver(Color(0, 0, 0, 1), 1));
  // Scans the whole area right of the mask, so stray caption pixels are found wherever the text
  // falls.
  int outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 32; x < 96; ++x)
      if (frame.GetPixel32(x, y) != Color32(0, 0, 0, 255)) ++outside;
  EXPECT_EQ(outside, 0);
}

TEST_F(SkeletonGraphicTest, AdvancesInTheAnimatePhaseAndFiresCallbacks) {
  SkeletonGraphic* sg = Skel({8, 8, 48, 48});
  int completes = 0;
  auto entry = sg->AnimationState()->SetAnimation(0, "a", false);
  entry->Complete.Add([&](spine::TrackEntry*) { ++completes; });
  // Three steps reach 0.75 s, short of the one second length; the next two reach 1.25 s and pass
  // the end once.
  world->StepFrames(3, 0.25f);
  EXPECT_FLOAT_EQ(entry->TrackTime, 0.75f);
  EXPECT_EQ(completes, 0);
  world->StepFrames(2, 0.25f);
  EXPECT_EQ(completes, 1);
  // Disabled, it holds still.
  sg->SetEnabled(false);
  // Taken after disabling, so the check doesn't depend on how far the entry had run.
  float t = entry->TrackTime;
  world->StepFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(entry->TrackTime, t);
}

TEST_F(SkeletonGraphicTest, RaycastHitsItOnlyAsARaycastTarget) {
  ImageBox("Back", {0, 0, 96, 64}, Color::white());
  SkeletonGraphic* sg = Skel({8, 8, 48, 48});
  // Names the frontmost hit at a point inside both boxes, or gives an empty string when nothing is
  // hit, so a miss fails the comparison instead of reading an empty list.
  auto top = [&] {
    auto hits = UI().Raycast({20, 20});
    return hits.empty() ? std::string() : hits.front().gameObject->name();
  };
  EXPECT_TRUE(sg->raycastTarget);  // a target by default, like other graphics
  EXPECT_EQ(top(), "Skel");
  sg->raycastTarget = false;
  // The ray passes through to the image behind, although the skeleton is still drawn in front.
  EXPECT_EQ(top(), "Back");
}

TEST_F(SkeletonGraphicTest, TemplateSetsGraphicAndSkeletonFields) {
  WriteAsset("Prefabs/Reward.json", R"({
    "name": "Reward", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [40, 40]},
    "components": [{"type": "SkeletonGraphic", "skeletonDataAsset": "Spine/S", "startingAnimation": "a",
                    "startingLoop": true, "color": "#FF000080", "raycastTarget": false}]})");
  auto prefab = Resources::Load<Prefab>("Prefabs/Reward");
  ASSERT_TRUE(prefab);
  GameObject* go = Instantiate(prefab, canvas->transform());
  auto* sg = go->GetComponent<SkeletonGraphic>();
  ASSERT_TRUE(sg);
  EXPECT_FALSE(sg->raycastTarget);
  // The last two hex digits, 80, are 128 of 255, about 0.502.
  EXPECT_NEAR(sg->color.a, 128 / 255.f, 1e-3f);
  // The second line shows that startingAnimation was playing on track 0 right after instantiation,
  // with no frame stepped.
  EXPECT_EQ(sg->PlaceholderLabel(), "S\n0: a");
}

}  // namespace
}  // namespace uitest
