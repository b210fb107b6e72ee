// Whole screens built from templates, and bad assets in them.
#include "UiFixture.h"
#include "engine/core/FileIO.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace uitest {

// Stands in for a screen's own script: the template's onClick and onValueChanged entries reach it
// by type and method name.
class ClickRecorder : public Script {
  ENGINE_OBJECT(ClickRecorder, Script)
 public:
  int plays = 0;
  // Keeps every value in call order, so a test can tell the two listeners of one toggle apart.
  std::vector<bool> toggles;
  void OnClickPlay() { ++plays; }
  void OnSound(bool on) { toggles.push_back(on); }
  // The strings here are what the template's "method" entries are matched with, so renaming one
  // means changing kScreen too.
  static void Reflect(TypeBuilder<ClickRecorder>& t) {
    t.Method("OnClickPlay", &ClickRecorder::OnClickPlay).Method("OnSound", &ClickRecorder::OnSound);
  }
};
ENGINE_REGISTER_IN_PROGRAM(ClickRecorder)

namespace {

class TemplateTest : public UiTest {};

// On the 200x100 test screen the 400x200 reference gives a scale of 0.5, so every size below is
// halved in pixels. Play becomes 60x30 at x 140 to 200, Sound 30x30 at x 85 to 115, and Bar a
// strip at y 90 to 100. The sprite and font paths name assets the test never writes.
const char* kScreen = R"({
  "name": "Screen", "rect": {},
  "components": [
    {"type": "Canvas", "sortingOrder": 3},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 200]},
    {"type": "GraphicRaycaster"},
    {"type": "ClickRecorder"}],
  "children": [
    {"name": "Icon", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 40]},
     "components": [{"type": "Image", "sprite": "Images/UI/missing_icon"}]},
    {"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 20]},
     "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25,
                     "color": "#00FF00FF", "raycastTarget": false}]},
    {"name": "Label", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 40]},
     "components": [{"type": "Text", "text": "Play", "font": "Fonts/Missing", "fontSize": 20,
                     "alignment": "MiddleCenter", "raycastTarget": false}]},
    {"name": "Play", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [120, 60]},
     "components": [{"type": "Image"},
                    {"type": "Button", "interactable": true,
                     "onClick": [{"target": "", "type": "ClickRecorder", "method": "OnClickPlay"}]}]},
    {"name": "Sound", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [60, 60]},
     "components": [{"type": "Image"},
                    {"type": "Toggle", "isOn": false,
                     "onValueChanged": [{"target": "", "type": "ClickRecorder", "method": "OnSound", "arg": true},
                                        {"target": "", "type": "ClickRecorder", "method": "OnSound"}]}]}
  ]})";

TEST_F(TemplateTest, BuildsAWorkingScreenAndReportsMissingAssets) {
  // The asset has to be written before the load, since the prefab is found by its path without the
  // extension.
  WriteAsset("Prefabs/UI/Screen.json", kScreen);
  auto prefab = Resources::Load<Prefab>("Prefabs/UI/Screen");
  ASSERT_TRUE(prefab);
  GameObject* screen = Instantiate(prefab);
  ASSERT_TRUE(screen);
  // Each missing asset is reported once and neither stops the screen from being built.
  EXPECT_EQ(log.Count(LogType::Error, "Images/UI/missing_icon"), 1);
  EXPECT_EQ(log.Count(LogType::Error, "Fonts/Missing"), 1);

  auto* icon = screen->transform()->Find("Icon")->GetComponent<Image>();
  // The two kinds of missing asset are handled differently: the image receives a placeholder
  // sprite, while the text keeps an empty font and falls back to the default through activeFont.
  ASSERT_TRUE(icon->sprite);
  EXPECT_TRUE(icon->sprite->isPlaceholder);
  auto* label = screen->transform()->Find("Label")->GetComponent<Text>();
  EXPECT_FALSE(label->font);
  EXPECT_EQ(label->activeFont(), Font::Default().get());
  auto* bar = screen->transform()->Find("Bar")->GetComponent<Image>();
  EXPECT_EQ(bar->type, ImageType::Filled);
  // Read through the reflected field name, the same name the template uses. 0.25 has an exact
  // float value, so plain equality works.
  EXPECT_EQ(GetFieldValue<float>(*bar, "fillAmount"), 0.25f);

  auto* rec = screen->GetComponent<ClickRecorder>();
  // Gives the new screen one frame before the first click.
  world->Step();
  Click({190, 10});  // the bottom-right button (screen 200x100, canvas scale 0.5)
  EXPECT_EQ(rec->plays, 1);
  // Sound's box is x 85 to 115 and y 0 to 30, clear of Play, so plays is not affected.
  Click({100, 10});
  EXPECT_TRUE(screen->transform()->Find("Sound")->GetComponent<Toggle>()->isOn);
  // The fixed call gets its "arg", the call without one the toggle's state.
  EXPECT_EQ(rec->toggles, (std::vector<bool>{true, true}));
  // Switching off shows the difference between the listeners: the one with a fixed argument gets
  // true again, the other gets false. The two new entries come after the earlier pair.
  Click({100, 10});
  EXPECT_EQ(rec->toggles, (std::vector<bool>{true, true, true, false}));

  // It draws: the placeholder, the fill and the text, without errors.
  log.Clear();
  Texture2D frame = Render();
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // A fill of 0.25 colours x 0 to 50 of the 200-pixel bar. Pixel 10 is inside it and pixel 150
  // shows the black background; y 95 is the middle of the strip.
  Color32 barLeft = frame.GetPixel32(10, 95), barRight = frame.GetPixel32(150, 95);
  EXPECT_EQ(barLeft.g, 255);
  EXPECT_EQ(barRight.g, 0);
  int lit = 0;
  // Samples 60 by 20 pixels in the middle of the label, an area no other graphic of the screen
  // reaches. The threshold of 20 out of 1200 asks only for visible glyphs, not for an exact shape.
  for (int x = 70; x < 130; ++x)
    for (int y = 40; y < 60; ++y) lit += frame.GetPixel32(x, y).r > 128;
  EXPECT_GT(lit, 20) << "the label is drawn with the default font";
}

TEST_F(TemplateTest, FontsLoadByPathAndBadFontFilesAreReported) {
  std::string bytes;
  // Needs the DejaVu fonts installed at this path; the test stops here when the file cannot be
  // read.
  ASSERT_TRUE(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", bytes));
  WriteAsset("Fonts/Bold.ttf", bytes);
  WriteAsset("Fonts/Broken.ttf", "not a font at all");
  auto bold = Resources::Load<Font>("Fonts/Bold");
  ASSERT_TRUE(bold);
  // A loose lower bound: it shows that the loaded font gives usable glyph widths without fixing an
  // exact number.
  EXPECT_GT(bold->Advance('W', 20), Font::Default()->Advance('W', 20) * 0.9f);
  EXPECT_FALSE(Resources::Load<Font>("Fonts/Broken"));
  EXPECT_TRUE(log.Contains("Fonts/Broken"));
}

// The field names screens are written with.
TEST_F(TemplateTest, WidgetTypesDeclareTheirTemplateFields) {
  // Each entry pairs a registered type name with field names that must exist on it. Fields missing
  // from this table do not fail the test, so a new field has to be added here to be covered.
  const std::pair<const char*, std::vector<const char*>> types[] = {
      {"Canvas", {"renderMode", "sortingOrder", "overrideSorting", "worldCamera"}},
      {"CanvasScaler", {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
      {"Image", {"sprite", "color", "raycastTarget", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                 "fillClockwise", "preserveAspect"}},
      {"RawImage", {"texture", "uvRect", "color"}},
      {"Text", {"text", "font", "fontSize", "alignment", "horizontalOverflow", "verticalOverflow", "color"}},
      {"TextMeshProUGUI", {"text", "fontSize", "color"}},
      {"Button", {"interactable", "onClick", "targetGraphic", "colors"}},
      {"Toggle", {"isOn", "onValueChanged", "group", "graphic", "interactable"}},
      {"ToggleGroup", {"allowSwitchOff"}},
      {"Slider", {"value", "minValue", "maxValue", "wholeNumbers", "fillRect", "handleRect", "onValueChanged"}},
      {"InputField", {"text", "characterLimit", "textComponent", "placeholder", "onValueChanged", "onEndEdit"}},
      {"ScrollRect", {"content", "viewport", "horizontal", "vertical", "movementType", "inertia", "elasticity"}},
      {"Mask", {"showMaskGraphic"}},
      {"HorizontalLayoutGroup", {"padding", "spacing", "childAlignment", "childControlWidth",
                                 "childForceExpandHeight"}},
      {"VerticalLayoutGroup", {"padding", "spacing", "childAlignment", "childControlHeight"}},
      {"GridLayoutGroup", {"cellSize", "spacing", "constraint", "constraintCount"}},
      {"ContentSizeFitter", {"horizontalFit", "verticalFit"}},
      {"LayoutElement", {"ignoreLayout", "minWidth", "preferredHeight", "flexibleWidth"}},
      {"AspectRatioFitter", {"aspectMode", "aspectRatio"}},
  };
  for (auto& [type, fields] : types) {
    const TypeInfo* info = TypeRegistry::Find(type);
    // Has to be an ASSERT, because the next lines dereference info.
    ASSERT_TRUE(info) << type;
    EXPECT_TRUE(info->isComponent) << type;
    for (const char* f : fields) EXPECT_TRUE(info->FindField(f)) << type << "." << f;
  }
  // These types are checked for registration only.
  for (const char* t : {"RectMask2D", "GraphicRaycaster", "SafeAreaFitter", "TMP_Text"})
    EXPECT_TRUE(TypeRegistry::Find(t)) << t;
  // IsA works on the registered names, so the base type has to be registered with the derived one
  // for these to hold.
  EXPECT_TRUE(TypeRegistry::IsA("TextMeshProUGUI", "Text"));
  EXPECT_TRUE(TypeRegistry::IsA("Button", "Selectable"));
}

// A misspelt key must fail the whole object and not be skipped, or the slider would silently keep
// its default maximum. The spelling "maxValeu" is deliberate.
TEST_F(TemplateTest, UnknownWidgetFieldFailsWithItsName) {
  WriteAsset("Prefabs/Bad.json",
             R"({"name": "Bad", "rect": {}, "components": [{"type": "Slider", "maxValeu": 3}]})");
  auto prefab = Resources::Load<Prefab>("Prefabs/Bad");
  // Accepts a failure at either stage, loading or instantiating, as long as no object comes out
  // and the log names the field.
  GameObject* go = prefab ? Instantiate(prefab) : nullptr;
  EXPECT_FALSE(go);
  EXPECT_TRUE(log.Contains("maxValeu"));
}

}  // namespace
}  // namespace uitest
