// Drawn skeletons: shapes as attachments, slot keys posing them over an
// animation's time, skins recolouring them, and the file's errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ProceduralSprite.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::spine;

namespace {

// A lamp: a blue base at the bottom, a bulb hidden in the setup pose that
// "on" shows and slides from left to right, "dim" half fades, and the "red"
// skin recolours.
const char* kLamp = R"({
  "name": "Lamp", "size": [100, 100],
  "slots": [{"name": "base", "attachment": "base"},
            {"name": "bulb", "attachment": "bulb", "visible": false}],
  "shapes": {"base": {"shape": "rect", "size": [100, 20], "color": "#0000FFFF", "y": -40},
             "bulb": {"shape": "rect", "size": [20, 20], "color": "#FFFFFFFF"},
             "bulb_red": {"shape": "rect", "size": [20, 20], "color": "#FF0000FF"}},
  "skins": {"red": {"bulb": "bulb_red"}},
  "animations": {
    "on": {"duration": 1, "slots": {"bulb": [{"time": 0, "visible": true, "x": -30},
                                              {"time": 0.5, "visible": false},
                                              {"time": 0.75, "visible": true},
                                              {"time": 1, "x": 30}]}},
    "dim": {"duration": 1, "slots": {"bulb": [{"time": 0, "alpha": 0.5, "scale": 2}],
                                      "base": [{"time": 0, "scale": 0.5}]}},
    "up": {"duration": 1, "slots": {"bulb": [{"time": 0, "y": 30, "visible": true}]}}
  }})";

class SkeletonShapesTest : public testsupport::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    data = SkeletonData::Parse(kLamp, "lamp.skeleton.json");
    ASSERT_TRUE(data);
    auto* go = world->CreateGameObject("Lamp");
    lamp = go->AddComponent<SkeletonAnimation>();
    lamp->skeletonDataAsset = data;
    lamp->size = {1, 1};
    lamp->Initialize(true);
  }
  // The lamp at the origin drawn over black, one world unit = 100 pixels.
  Texture2D Draw() {
    Texture2D target(100, 100, Color32(0, 0, 0, 255));
    RenderContext ctx(target);
    ctx.worldToPixels = Matrix2D::Translate(50, 50) * Matrix2D::Scale(100, 100);
    lamp->Draw(ctx);
    return target;
  }
  // Plays `anim` on track 0 and shows it `time` seconds in.
  void Show(const char* anim, float time, int track = 0) {
    lamp->AnimationState()->SetAnimation(track, anim, false);
    lamp->Update(time);
  }
  const SlotPose& Bulb() { return lamp->Skeleton()->FindSlot("bulb")->Pose; }

  std::shared_ptr<SkeletonData> data;
  SkeletonAnimation* lamp = nullptr;
};

const Color32 kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kBlue(0, 0, 255, 255), kRed(255, 0, 0, 255);

TEST_F(SkeletonShapesTest, KeysPoseTheSlotOverTheAnimationsTime) {
  struct Case {
    float time;
    float x;
    bool visible;
  } cases[] = {
      {0, -30, true},  {0.25f, -15, true}, {0.5f, 0, false}, {0.6f, 6, false},
      {0.75f, 15, true}, {1, 30, true},   {3, 30, true},  // a finished animation holds its last pose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    lamp->ClearState();
    Show("on", c.time);
    EXPECT_NEAR(Bulb().X, c.x, 1e-4f);
    EXPECT_EQ(Bulb().Visible, c.visible);
    EXPECT_FLOAT_EQ(Bulb().ScaleX, 1);  // not keyed by "on"
  }
}

TEST_F(SkeletonShapesTest, SlotsKeepWhatTheLastAnimationSetUntilTheSetupPose) {
  Show("on", 1);
  Show("dim", 0);  // keys alpha and scale only
  EXPECT_FLOAT_EQ(Bulb().X, 30);
  EXPECT_TRUE(Bulb().Visible);
  EXPECT_FLOAT_EQ(Bulb().Alpha, 0.5f);
  EXPECT_FLOAT_EQ(Bulb().ScaleX, 2);
  EXPECT_FLOAT_EQ(Bulb().ScaleY, 2);
  lamp->ClearState();
  EXPECT_FLOAT_EQ(Bulb().X, 0);
  EXPECT_FALSE(Bulb().Visible);
  EXPECT_FLOAT_EQ(Bulb().Alpha, 1);
  EXPECT_FLOAT_EQ(Bulb().ScaleX, 1);
}

TEST_F(SkeletonShapesTest, AHigherTrackWinsWhereBothKeyASlot) {
  lamp->AnimationState()->SetAnimation(1, "on", false);
  lamp->AnimationState()->SetAnimation(0, "up", false);
  lamp->Update(0);
  EXPECT_FLOAT_EQ(Bulb().Y, 30);   // only track 0 keys y
  EXPECT_FLOAT_EQ(Bulb().X, -30);  // track 1's x
  EXPECT_TRUE(Bulb().Visible);
}

TEST_F(SkeletonShapesTest, DrawsTheShapesInsteadOfThePlaceholder) {
  Texture2D setup = Draw();
  EXPECT_EQ(setup.GetPixel32(50, 50), kBlack);  // the bulb is hidden; no placeholder box or caption
  EXPECT_EQ(setup.GetPixel32(5, 50), kBlack);
  // The base sits 40 design pixels below the centre, as a sprite placed 0.4 units down does.
  auto* marker = world->CreateGameObject("Marker")->AddComponent<SpriteRenderer>();
  ShapeSpec dot;
  dot.width = dot.height = 4;
  marker->sprite = MakeProceduralSprite(dot);
  marker->transform()->SetPosition({0.2f, -0.4f, 0});
  Texture2D withMarker(100, 100, Color32(0, 0, 0, 255));
  RenderContext ctx(withMarker);
  ctx.worldToPixels = Matrix2D::Translate(50, 50) * Matrix2D::Scale(100, 100);
  marker->Draw(ctx);
  int markerRow = -1;
  for (int y = 0; y < 100; ++y)
    if (withMarker.GetPixel32(70, y) == kWhite) markerRow = y;
  ASSERT_GE(markerRow, 0);
  EXPECT_EQ(setup.GetPixel32(70, markerRow), kBlue);
  EXPECT_EQ(setup.GetPixel32(70, 100 - markerRow), kBlack);  // not mirrored to the top

  Show("on", 0);
  Texture2D left = Draw();
  EXPECT_EQ(left.GetPixel32(20, 50), kWhite);  // 30 design pixels left of the centre
  EXPECT_EQ(left.GetPixel32(50, 50), kBlack);
  Show("on", 1);
  EXPECT_EQ(Draw().GetPixel32(80, 50), kWhite);
  lamp->Skeleton()->SetSkin("red");
  EXPECT_EQ(Draw().GetPixel32(80, 50), kRed);
}

TEST_F(SkeletonShapesTest, AlphaScaleAndTheSkeletonsFadeMultiply) {
  Show("on", 1);
  Show("dim", 0);  // half alpha, twice the size: 40 design pixels wide around x = 30
  Texture2D dim = Draw();
  EXPECT_NEAR(dim.GetPixel32(80, 50).r, 128, 2);
  EXPECT_NEAR(dim.GetPixel32(62, 50).r, 128, 2);  // inside only at twice the size
  // The base shrinks about its own place, 40 design pixels below the centre.
  EXPECT_EQ(dim.GetPixel32(50, 10), kBlue);
  EXPECT_EQ(dim.GetPixel32(20, 10), kBlack);
  lamp->Skeleton()->A = 0.5f;
  EXPECT_NEAR(Draw().GetPixel32(80, 50).r, 64, 2);
  lamp->Skeleton()->A = 0;
  EXPECT_EQ(Draw().GetPixel32(50, 10), kBlack);  // faded out: not even the base
}

TEST_F(SkeletonShapesTest, TheDesignAreaIsFittedIntoTheBoxKeepingItsShape) {
  lamp->size = {0.5f, 1};  // half as wide: the lamp draws at half size
  Texture2D half = Draw();
  EXPECT_EQ(half.GetPixel32(50, 30), kBlue);  // base: 20 design pixels below the centre now
  EXPECT_EQ(half.GetPixel32(20, 30), kBlack);  // and 50 design pixels wide
  EXPECT_EQ(half.GetPixel32(30, 30), kBlue);
}

TEST_F(SkeletonShapesTest, MalformedShapesAndKeysNameFileAndField) {
  struct Bad {
    const char* json;
    const char* needle;
  } cases[] = {
      {R"({"slots": [{"name": "a", "attachment": "a"}], "shapes": {"a": {"shape": "rect"}}})",
       "size: the design area"},
      {R"({"size": [10, 10], "shapes": {"a": {"shape": "blob"}}})", "shapes.a: field 'shape'"},
      {R"({"size": [10, 10], "shapes": {"a": {"x": "left"}}})", "shapes.a.x: expected a number"},
      {R"({"size": [10, 10], "shapes": {"a": 3}})", "shapes.a: expected a shape declaration"},
      {R"({"size": [10, 10], "slots": [{"name": "s"}], "shapes": {"a": {}}, "skins": {"k": {"s": "b"}}})",
       "skins.k.s: attachment 'b' has no shape"},
      {R"({"slots": [{"name": "s"}], "animations": {"x": {"duration": 1, "slots": {"s": [{"x": 1}]}}}})",
       "animations.x.slots.s[0].time: missing"},
      {R"({"slots": [{"name": "s"}], "animations": {"x": {"duration": 1, "slots": {"s": [{"time": 2}]}}}})",
       "animations.x.slots.s[0].time: outside"},
      {R"({"slots": [{"name": "s"}],
           "animations": {"x": {"duration": 1, "slots": {"s": [{"time": 0.5}, {"time": 0.25}]}}}})",
       "animations.x.slots.s[1].time: keys must be in time order"},
      {R"({"slots": [{"name": "s"}],
           "animations": {"x": {"duration": 1, "slots": {"s": [{"time": 0, "color": "red"}]}}}})",
       "animations.x.slots.s[0].color: expected a colour"},
      {R"({"slots": [{"name": "s"}],
           "animations": {"x": {"duration": 1, "slots": {"s": [{"time": 0, "visible": 1}]}}}})",
       "animations.x.slots.s[0].visible: expected true or false"},
      {R"({"animations": {"x": {"duration": 1, "slots": {"nobody": []}}}})", "animations.x.slots.nobody: no slot"},
      {R"({"slots": [{"name": "s", "scale": "big"}]})", "scale"},
  };
  for (auto& c : cases) {
    log.Clear();
    EXPECT_EQ(SkeletonData::Parse(c.json, "Spine/bad.skeleton.json"), nullptr) << c.json;
    EXPECT_EQ(log.Count(LogType::Error, "Spine/bad.skeleton.json"), 1) << c.json;
    std::string logged;
    for (const auto& line : log.lines()) logged += line.message + "\n";
    EXPECT_TRUE(log.Contains(c.needle)) << c.json << "\n" << logged;
  }
}

}  // namespace
