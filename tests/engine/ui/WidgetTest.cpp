// Buttons, toggles, sliders, input fields and scroll views driven by
// injected pointer input, frame by frame.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace uitest {
namespace {

class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // A widget of type T on an image covering the given screen box.
  template <typename T>
  T* Widget(const std::string& name, Rect box, GameObject* parent = nullptr) {
    // Anchors and pivot all lie at the lower-left corner, so the box is given directly in screen
    // pixels while the parent starts at the screen origin.
    GameObject* go = MakeRect(name, parent ? parent : canvas, {0, 0}, {0, 0}, box.min(), box.size(), {0, 0});
    // Gives the pointer something to hit, and is also the graphic that the colour tint test
    // expects the button to tint.
    go->AddComponent<Image>();
    return go->AddComponent<T>();
  }
  GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
  auto* button = Widget<Button>("Button", {10, 10, 80, 30});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Click({50, 25});
  EXPECT_EQ(clicks, 1);
  Click({150, 80});  // elsewhere
  EXPECT_EQ(clicks, 1);
  // The button spans x 10 to 90, so the pointer leaves it before the release and the press must
  // not count as a click.
  Press({50, 25});
  Move({150, 25});
  Release({150, 25});  // released off the button
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Click({50, 25});
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  // The group sits on the parent, and its setting overrides the button's own interactable, which
  // is true here.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Click({50, 25});
  EXPECT_EQ(clicks, 1);
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  Click({50, 25});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ColourTintFadesInUnscaledTimeWhilePaused) {
  auto* button = Widget<Button>("Button", {10, 10, 80, 30});
  button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  button->colors.fadeDuration = 0.1f;
  auto* img = button->GetComponent<Image>();
  Time::timeScale = 0;
  world->Step();
  EXPECT_EQ(img->tint(), Color::white());
  // Injected directly because the Press helper steps by the default frame length, while the next
  // check depends on a step of exactly 0.02.
  InputInjector::Press({50, 25});
  world->Step(0.02f);  // the press lands and the fade starts
  // 0.02 of the 0.1 second fade is 20 percent of the way from 1 to 0.5, which gives 0.9.
  EXPECT_NEAR(img->tint().r, 0.9f, 1e-3f);
  // Another 0.15 seconds is more than the 0.08 still left, so the fade has finished.
  world->StepFrames(3, 0.05f);
  EXPECT_NEAR(img->tint().r, 0.5f, 1e-4f);
  // Released, the button stays selected until a press lands elsewhere.
  button->colors.selectedColor = Color(0.8f, 0.8f, 0.8f, 1);
  InputInjector::Release({50, 25});
  world->StepFrames(4, 0.05f);
  EXPECT_NEAR(img->tint().r, 0.8f, 1e-4f);
  Click({150, 80});
  world->StepFrames(4, 0.05f);
  EXPECT_NEAR(img->tint().r, 1.f, 1e-4f);
  button->interactable = false;
  world->StepFrames(4, 0.05f);
  // Becoming non-interactable starts a fade too, although no pointer event took place.
  EXPECT_NEAR(img->tint().a, button->colors.disabledColor.a, 1e-4f);
}

TEST_F(WidgetTest, ToggleFlipsAndGroupKeepsOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  auto* a = Widget<Toggle>("A", {0, 0, 50, 50});
  auto* b = Widget<Toggle>("B", {100, 0, 50, 50});
  GameObject* check = Stretch("Check", b->gameObject());
  auto* mark = check->AddComponent<Image>();
  // Keeps the mark out of raycasts, so the click lands on B's own image.
  mark->raycastTarget = false;
  b->graphic = mark;
  b->isOn = false;
  a->SetGroup(group);
  b->SetGroup(group);
  std::vector<bool> aChanges, bChanges;
  // The listeners are added after both toggles have joined the group, so changes made while
  // joining are not recorded.
  a->onValueChanged.Add([&](bool v) { aChanges.push_back(v); });
  b->onValueChanged.Add([&](bool v) { bChanges.push_back(v); });
  world->Step();
  EXPECT_EQ(mark->crossFadeAlpha(), 0.f);

  Click({125, 25});
  EXPECT_TRUE(b->isOn);
  EXPECT_FALSE(a->isOn);
  EXPECT_EQ(bChanges, std::vector<bool>{true});
  // A was on before the click, and the group switches it off with one notification of its own.
  EXPECT_EQ(aChanges, std::vector<bool>{false});
  EXPECT_EQ(mark->crossFadeAlpha(), 1.f);

  Click({125, 25});  // the only one on stays on
  EXPECT_TRUE(b->isOn);
  group->allowSwitchOff = true;
  Click({125, 25});
  EXPECT_FALSE(b->isOn);
  // The click that was refused above left no entry, so only the real changes are listed.
  EXPECT_EQ(bChanges, (std::vector<bool>{true, false}));

  b->SetIsOnWithoutNotify(true);
  EXPECT_EQ(bChanges.size(), 2u);
}

TEST_F(WidgetTest, SliderFollowsPressAndDrag) {
  auto* slider = Widget<Slider>("Slider", {0, 40, 200, 20});
  GameObject* fillArea = Stretch("Fill Area", slider->gameObject());
  // Has no width of its own: the slider sets its anchors from the value.
  GameObject* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1});
  fill->AddComponent<Image>()->raycastTarget = false;
  slider->fillRect = fill->rectTransform();
  GameObject* handle = MakeRect("Handle", fillArea, {0, 0}, {0, 1}, {}, {10, 0});
  slider->handleRect = handle->rectTransform();
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  Press({50, 50});
  // 200 pixels for a range of 10 make 20 pixels per unit, so x 50 gives 2.5 on the press itself,
  // before any drag.
  EXPECT_NEAR(slider->value, 2.5f, 1e-4f);
  Move({80, 50});  // under the drag threshold: still a press
  // Only x matters for a horizontal slider: 150 / 20 is 7.5, and the change in y has no effect.
  Move({150, 55});
  EXPECT_NEAR(slider->value, 7.5f, 1e-4f);
  Move({400, 50});  // past the end clamps
  EXPECT_NEAR(slider->value, 10.f, 1e-4f);
  Release({400, 50});
  EXPECT_EQ(values.back(), 10.f);
  EXPECT_NEAR(fill->rectTransform()->anchorMax.x, 1.f, 1e-4f);

  slider->wholeNumbers = true;
  // Rounds to 3, and the fill then covers 3 / 10 of 200 pixels, which is 60.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value, 3.f);
  EXPECT_NEAR(ScreenRect(fill).width, 60, 0.01f);
  size_t n = values.size();
  // Skips the listeners but still moves the fill and the handle: 8 / 10 of 200 is 160.
  slider->SetValueWithoutNotify(8);
  EXPECT_EQ(values.size(), n);
  EXPECT_NEAR(ScreenRect(fill).width, 160, 0.01f);
  EXPECT_NEAR(ScreenRect(handle).center().x, 160, 0.01f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhenFocused) {
  auto* field = Widget<InputField>("Field", {10, 10, 180, 30});
  GameObject* label = Stretch("Text", field->gameObject());
  auto* text = label->AddComponent<Text>();
  text->raycastTarget = false;
  field->textComponent = text;
  field->characterLimit = 4;
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add([&](std::string s) { changes.push_back(s); });
  field->onEndEdit.Add([&](std::string s) { ends.push_back(s); });

  // TypeText is static and goes to whichever field has focus. Without one the text is dropped, and
  // no change is recorded for it either.
  InputField::TypeText("ignored");  // nothing focused
  EXPECT_EQ(field->text, "");
  Click({50, 25});
  ASSERT_TRUE(field->isFocused());
  InputField::TypeText("ab");
  InputField::TypeText("cdef");  // cut at 4 characters
  InputField::TypeText("\b");
  EXPECT_EQ(field->text, "abc");
  // The text component is checked only after a frame, while the field's own text changes at once.
  world->Step();
  EXPECT_EQ(text->text, "abc");
  // The limit counts characters and not bytes, so the two-byte one still fits as the fourth. The
  // newline ends the edit and is not stored.
  InputField::TypeText("\xC3\xA9\n");  // a two-byte character, then submit
  EXPECT_EQ(field->text, "abc\xC3\xA9");
  EXPECT_FALSE(field->isFocused());
  // One entry per TypeText call that changed something, not one per character.
  EXPECT_EQ(changes, (std::vector<std::string>{"a" "b", "abcd", "abc", "abc\xC3\xA9"}));
  EXPECT_EQ(ends, std::vector<std::string>{"abc\xC3\xA9"});
}

TEST_F(WidgetTest, InputFieldTakesKeysPressedWhileFocused) {
  auto* field = Widget<InputField>("Field", {10, 10, 180, 30});
  std::vector<std::string> ends;
  field->onEndEdit.Add([&](std::string s) { ends.push_back(s); });
  // Down and up each get a frame of their own, so repeated taps are seen as separate key presses.
  auto tap = [&](KeyCode k) {
    InputInjector::KeyDown(k);
    world->Step();
    InputInjector::KeyUp(k);
    world->Step();
  };
  tap(KeyCode::A);  // not focused yet
  EXPECT_EQ(field->text, "");
  Click({50, 25});
  // Shift is held without a step and takes effect in the frame of H. It is released before I,
  // which gives "Hi"; the 2 is then typed and erased again.
  InputInjector::KeyDown(KeyCode::LeftShift);
  tap(KeyCode::H);
  InputInjector::KeyUp(KeyCode::LeftShift);
  tap(KeyCode::I);
  tap(KeyCode::Alpha2);
  tap(KeyCode::Backspace);
  tap(KeyCode::Space);
  EXPECT_EQ(field->text, "Hi ");
  tap(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"Hi "});
}

class ScrollTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A 100x80 view at (50, 10) over a 100x300 column of content.
    GameObject* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {50, 10}, {100, 80}, {0, 0});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Hangs from the top edge with its pivot there, so y 0 shows the top and a larger y moves the
    // content up. The full travel is 300 - 80 = 220.
    content = MakeRect("Content", view, {0, 1}, {1, 1}, {}, {0, 300}, {0.5f, 1});
    scroll->content = content->rectTransform();
    world->Step();
  }
  float ContentY() { return content->rectTransform()->anchoredPosition().y; }
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
};

TEST_F(ScrollTest, DragScrollsAndNormalizedPositionTracksIt) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // top shown
  Press({100, 20});
  Move({100, 40});
  Move({100, 80});
  // The drag began at y 40 (past the threshold): the content follows from there.
  EXPECT_NEAR(ContentY(), 40, 1e-3f);
  Release({100, 80});
  // Clears the speed left over from the drag, which would otherwise shift the content during the
  // step further down.
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(0);
  // The normalized value runs from 1 at the top to 0 at the bottom, so y is (1 - value) * 220: 0
  // gives 220 and 0.5 gives 110.
  EXPECT_NEAR(ContentY(), 220, 1e-3f);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(ContentY(), 110, 1e-3f);
  std::vector<Vector2> seen;
  scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v); });
  scroll->SetVerticalNormalizedPosition(0.25f);
  world->Step();
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back().y, 0.25f, 1e-4f);
}

TEST_F(ScrollTest, ReleasedPastTheEndSpringsBackAndInertiaCoasts) {
  Time::timeScale = 0;  // scrolling runs on unscaled time
  Press({100, 60});
  Move({100, 50});
  Move({100, 20});  // pulls the top end down past the view
  EXPECT_LT(ContentY(), 0);
  Release({100, 20});
  // The overshoot must spring back within 60 frames even though the time scale is 0.
  world->StepFrames(60);
  EXPECT_NEAR(ContentY(), 0, 0.5f);

  Press({100, 20});
  for (int y = 40; y <= 80; y += 20) Move({100, static_cast<float>(y)});
  // Read before Release, because that helper steps a frame and the coasting would already have
  // begun.
  float atRelease = ContentY();
  Release({100, 80});
  world->StepFrames(10);
  EXPECT_GT(ContentY(), atRelease + 5) << "keeps moving after release";
  world->StepFrames(300);
  // Coasting may not carry the content past its 220 units of travel, with half a unit of
  // tolerance.
  EXPECT_LE(ContentY(), 220.5f);
  // Exactly zero, so the movement has truly ended and is not just too slow to notice.
  EXPECT_EQ(scroll->velocity, Vector2{});
}

}  // namespace
}  // namespace uitest
