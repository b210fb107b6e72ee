// Sprite loading: PNG files, procedural declarations, and the errors and
// placeholders for missing or broken assets.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Template.h"
#include "engine/render/LabelFont.h"
#include "engine/render/ProceduralSprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Writes asset files into the test's data folder, loads them by name without an extension through
// Resources, and checks the sprite, its pixels and the logged errors. The fixture adds nothing of
// its own: the folder, the log and WriteAsset are inherited. The declaration tests call
// ParseShapeSpec directly and need no world, and the label tests build sprites from a ShapeSpec
// with no file at all. A failed load still yields a sprite, marked as a placeholder, so the tests
// check that mark and the log and not for null.
class SpriteAssets : public rendertest::RenderTest {};

TEST_F(SpriteAssets, PngLoadsWithItsPixels) {
  Texture2D img(4, 2, {10, 20, 30, 255});
  // The last column and row, so an image flipped on either axis would put this pixel elsewhere.
  // Its red staying 255 at alpha 128 also shows that colour is not scaled by alpha.
  img.SetPixel32(3, 1, {255, 0, 0, 128});
  WriteAsset("Images/Level/bowl.png", img.EncodeToPNG());
  auto s = Resources::Load<Sprite>("Images/Level/bowl");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isPlaceholder);
  EXPECT_EQ(s->rect, Rect(0, 0, 4, 2));
  EXPECT_EQ(s->texture->GetPixel32(3, 1), Color32(255, 0, 0, 128));
  // Four pixels at the default 100 pixels per unit.
  EXPECT_FLOAT_EQ(s->worldSize().x, 0.04f);
}

TEST_F(SpriteAssets, ProceduralDeclarationLoads) {
  WriteAsset("Images/Level/plate.sprite.json",
             R"({"shape": "circle", "size": [40, 30], "color": "#FF0000FF", "pivot": [0.5, 0],
                 "pixelsPerUnit": 20, "outline": {"color": "#0000FFFF", "width": 3}})");
  auto s = Resources::Load<Sprite>("Images/Level/plate");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture->width(), 40);
  EXPECT_EQ(s->texture->GetPixel32(20, 15), Color32(255, 0, 0, 255));  // fill at the centre
  // One row in from the edge, within the 3-pixel outline. The fill has no blue, so this channel
  // tells the two apart.
  EXPECT_EQ(s->texture->GetPixel32(20, 1).b, 255);                     // outline at the edge
  EXPECT_EQ(s->texture->GetPixel32(0, 0).a, 0);                        // outside the circle
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 20);
  EXPECT_EQ(s->pivot, Vector2(0.5f, 0));
}

// One broken file and a piece of text that the log must contain after loading it.
struct BadCase {
  const char* file;
  std::string content;
  const char* mentions;  // besides the asset name
};

TEST_F(SpriteAssets, BrokenFilesGiveOneErrorAndAPlaceholder) {
  const BadCase cases[] = {
      {"Images/bad.png", "this is not an image", "does not decode"},
      {"Images/bad.sprite.json", "{\"shape\": \"blob\"}", "shape"},
      {"Images/bad.sprite.json", "{\"shape\": \"rect\", \"colour\": \"#FFF\"}", "colour"},
      {"Images/bad.sprite.json", "{\"shape\": \"rect\", \"size\": [0, 4]}", "size"},
      {"Images/bad.sprite.json", "{not json", "not valid JSON"},
      {"Images/bad.sprite.json", "[1, 2]", "not a JSON object"},
  };
  for (auto& k : cases) {
    // The PNG and the JSON cases share the asset name Images/bad, so a file left from an earlier
    // case could be loaded in place of this one.
    std::filesystem::remove_all(dataDir / "assets");
    WriteAsset(k.file, k.content);
    // The count below must cover this case alone. As the name is the same each time, a result held
    // over from the last case would log nothing and fail it.
    log.Clear();
    auto s = Resources::Load<Sprite>("Images/bad");
    ASSERT_TRUE(s) << k.content;
    EXPECT_TRUE(s->isPlaceholder) << k.content;
    EXPECT_EQ(log.Count(LogType::Error, "Images/bad"), 1) << k.content;
    EXPECT_TRUE(log.Contains(k.mentions)) << k.content;
  }
}

// Each malformed declaration names the file and the field at fault.
TEST(SpriteDeclaration, MalformedFieldsAreNamedWithTheFile) {
  struct Case {
    std::string text;
    const char* field;    // the field as the error names it
    const char* message;  // what it says about the value
  };
  // Sizes are tried on both sides of the allowed range, 0 and 5000 against 1..4096. Fields inside
  // an object are named with a dotted path, as in outline.width, and a misspelt field is an error
  // at either level instead of being ignored.
  const Case cases[] = {
      {R"({"shape": "blob"})", "field 'shape'", "unknown value \"blob\""},
      {R"({"shape": 3})", "field 'shape'", "expected an enum name"},
      {R"({"size": [0, 4]})", "field 'size'", "1..4096"},
      {R"({"size": [10, 5000]})", "field 'size'", "1..4096"},
      {R"({"size": [10]})", "field 'size'", ""},
      {R"({"color": "#GG0000"})", "field 'color'", "colour"},
      {R"({"radius": "big"})", "field 'radius'", "expected a number"},
      {R"({"outline": 4})", "field 'outline'", "expected {"},
      {R"({"outline": {"width": "wide"}})", "field 'outline.width'", "expected a number"},
      {R"({"outline": {"colour": "#000"}})", "field 'outline.colour'", "unknown field"},
      {R"({"label": 7})", "field 'label'", "expected a text or"},
      {R"({"label": {"text": 7}})", "field 'label.text'", "expected a string"},
      {R"({"label": {"color": [1]}})", "field 'label.color'", ""},
      {R"({"label": {"font": "x"}})", "field 'label.font'", "unknown field"},
      {R"({"points": 4.5})", "field 'points'", "expected an integer"},
      {R"({"pivot": "middle"})", "field 'pivot'", ""},
      {R"({"pixelsPerUnit": 0})", "field 'pixelsPerUnit'", "must be positive"},
      {R"({"border": [1, 2, 3]})", "field 'border'", ""},
      {R"({"colour": "#FFFFFF"})", "field 'colour'", "unknown field"},
  };
  for (auto& k : cases) {
    ShapeSpec spec;
    // A width that no case asks for, so a half-applied read shows. In [10, 5000] the width is
    // valid and the height is not, and the 10 must not reach spec.
    spec.width = 7;
    std::string error;
    EXPECT_FALSE(ParseShapeSpec(k.text, "Images/odd.sprite.json", spec, error)) << k.text;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the file name.
    EXPECT_EQ(error.rfind("Images/odd.sprite.json: ", 0), 0u) << k.text << " -> " << error;
    EXPECT_NE(error.find(k.field), std::string::npos) << k.text << " -> " << error;
    EXPECT_NE(error.find(k.message), std::string::npos) << k.text << " -> " << error;
    EXPECT_EQ(spec.width, 7) << "a failed read leaves the output as it was: " << k.text;
  }
}

TEST(SpriteDeclaration, FieldsReachTheShape) {
  ShapeSpec s;
  std::string error;
  ASSERT_TRUE(ParseShapeSpec(R"({"shape": "star", "size": [40.4, 30.6], "color": [0, 1, 0], "radius": 5,
                                 "outline": {"color": "#0000FFFF"}, "label": {"text": "Go", "size": 12},
                                 "points": 7, "innerRatio": 0.3, "pivot": [0.5, 0], "pixelsPerUnit": 50,
                                 "border": [1, 2, 3, 4]})",
                             "a.sprite.json", s, error))
      << error;
  EXPECT_EQ(s.shape, ShapeSpec::Shape::Star);
  // Fractional sizes go to the nearest whole pixel: 40.4 gives 40 and 30.6 gives 31.
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.height, 31);
  // A colour of three numbers gets an alpha of 1.
  EXPECT_EQ(s.color, Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(s.radius, 5);
  EXPECT_EQ(s.outlineColor, Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(s.outlineWidth, 3) << "an outline without a width";
  EXPECT_EQ(s.label, "Go");
  // The label gave a text and a size but no colour. The flag keeps that apart from a colour that
  // was given, as in the next declaration.
  EXPECT_FALSE(s.labelColorSet);
  EXPECT_FLOAT_EQ(s.labelSize, 12);
  EXPECT_EQ(s.points, 7);
  EXPECT_FLOAT_EQ(s.innerRatio, 0.3f);
  EXPECT_EQ(s.pivot, Vector2(0.5f, 0));
  EXPECT_FLOAT_EQ(s.pixelsPerUnit, 50);
  EXPECT_EQ(s.border, Vector4(1, 2, 3, 4));

  ShapeSpec t;
  ASSERT_TRUE(ParseShapeSpec(R"({"label": {"text": "Hi", "color": "#FF0000FF"}})", "b.sprite.json", t, error));
  EXPECT_TRUE(t.labelColorSet);
  EXPECT_EQ(t.labelColor, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(t.outlineWidth, 0) << "no outline unless one is given";
  // Parsed into the same spec on purpose: the label colour set by the last read must not survive a
  // declaration without one.
  ASSERT_TRUE(ParseShapeSpec(R"({"label": "Plain"})", "c.sprite.json", t, error));
  EXPECT_EQ(t.label, "Plain");
  EXPECT_FALSE(t.labelColorSet);
}

TEST_F(SpriteAssets, MissingSpriteInTemplateDrawsAPlaceholder) {
  WriteAsset("Prefabs/Thing.json",
             R"({"name": "Thing", "components": [{"type": "SpriteRenderer", "sprite": "Images/Level/none",
                 "sortingOrder": 2}]})");
  auto prefab = Resources::Load<Prefab>("Prefabs/Thing");
  ASSERT_TRUE(prefab);
  // A missing sprite must not stop the prefab from loading or its object from being made, and the
  // component's other fields must still be applied.
  GameObject* go = Instantiate(*prefab);
  ASSERT_TRUE(go);
  auto* sr = go->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sprite);
  EXPECT_TRUE(sr->sprite->isPlaceholder);
  EXPECT_EQ(sr->sortingOrder, 2);
  // Checked after both the load and Instantiate, so it holds whichever of the two looks the sprite
  // up.
  EXPECT_TRUE(log.Contains("Images/Level/none"));
  // Magenta and black checker.
  auto p = sr->sprite->texture->GetPixel32(2, 2);
  EXPECT_EQ(p, Color32(255, 0, 255));
}

TEST_F(SpriteAssets, MissingFontDrawsBoxesAfterOneError) {
  // The font file is a setting shared by all labels, so it is put back below before the first
  // check, and a failed check cannot leave it changed for later tests.
  LabelFont::SetFontFile((dataDir / "nofont.ttf").string());
  ShapeSpec spec;
  spec.width = 80;
  spec.height = 40;
  spec.color = Color::white();
  spec.label = "AB";
  auto s = MakeProceduralSprite(spec);
  // The second sprite meets the same missing font, so the count of one shows that the error is not
  // repeated for each label.
  auto s2 = MakeProceduralSprite(spec);
  LabelFont::SetFontFile(LabelFont::kDefaultFile);
  EXPECT_EQ(log.Count(LogType::Error, "nofont.ttf"), 1);
  int dark = 0;
  // The comparison adds 0 or 1 for each pixel. The white fill has a red of 255 and is not counted.
  for (auto& p : s->texture->pixels()) dark += p.r < 100;
  EXPECT_GT(dark, 20) << "the boxes stand in for the text";
}

TEST_F(SpriteAssets, LabelIsDrawnInContrastingColour) {
  ShapeSpec spec;
  spec.shape = ShapeSpec::Shape::RoundedRect;
  spec.width = 120;
  spec.height = 50;
  spec.color = Color(0.1f, 0.1f, 0.4f, 1);
  // No label colour is set, so the drawing has to choose one that stands out from the fill.
  spec.label = "Play";
  auto s = MakeProceduralSprite(spec);
  int light = 0;
  // The fill's red and green are about 26, far below 200, so its pixels do not count as light.
  for (auto& p : s->texture->pixels()) light += p.r > 200 && p.g > 200;
  EXPECT_GT(light, 60) << "white text on a dark fill";
  // Needs the default font, so it would also fail if an earlier test had left another file set.
  EXPECT_TRUE(LabelFont::Available());
  EXPECT_GT(LabelFont::MeasureWidth("Play", 20), LabelFont::MeasureWidth("P", 20));
}

}  // namespace
