// The interface shortcuts: graphics, fill, canvas groups and sliders.
#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.UI.h"

namespace tweentest {
namespace {

using engine::Color;
using namespace engine::tween;

// Starts each UI shortcut on a widget and reads back the field it should move. The fixture's
// helper makes a fresh object with the wanted component, the shortcut returns a tween whose ease
// or clock the test then adjusts, and the world is advanced by hand. A null widget is covered too:
// it gives an inactive tween and one logged error.
class UIShortcutTest : public TweenTest {
 protected:
  template <typename T> T* Widget(const char* name) {
    return world->CreateGameObject(name, nullptr, true)->AddComponent<T>();
  }
};

TEST_F(UIShortcutTest, GraphicColourAndFade) {
  auto* image = Widget<engine::Image>("Dim");
  image->color = Color(0, 0, 0, 0);
  DOColor(image, Color(0, 0, 0, 0.6f), 0.5f).SetEase(Ease::Linear);
  auto* text = Widget<engine::Text>("Toast");
  text->color = Color(1, 1, 1, 0);
  DOFade(text, 1, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(image->color.a, 0.3f);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(text->color.r, 1);
  // Nothing here calls SetTarget, so finding one tween shows that the shortcut made the widget its
  // target.
  EXPECT_EQ(Tweens::Kill(text), 1);
}

TEST_F(UIShortcutTest, FillAmountStaysWithinZeroAndOne) {
  auto* bar = Widget<engine::Image>("Bar");
  bar->fillAmount = 0.8f;
  // OutBack with overshoot 4 shoots past its end value, so from 0.8 to 1 it would exceed 1 unless
  // the written amount is clamped.
  DOFillAmount(bar, 1, 0.5f).SetEase(Ease::OutBack, 4);
  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    world->Step(0.025f);
    highest = std::max(highest, bar->fillAmount);
  }
  EXPECT_FLOAT_EQ(highest, 1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
}

TEST_F(UIShortcutTest, CanvasGroupFadeRunsUnscaledWhilePaused) {
  engine::Time::timeScale = 0;
  auto* group = Widget<engine::CanvasGroup>("Popup");
  group->alpha = 0;
  DOFade(group, 1, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST_F(UIShortcutTest, SliderValueNotifiesListeners) {
  auto* slider = Widget<engine::Slider>("Loading");
  slider->minValue = 0;
  slider->maxValue = 10;
  int heard = 0;
  float last = -1;
  slider->onValueChanged.Add([&](float v) {
    ++heard;
    last = v;
  });
  // The last argument snaps to whole numbers: four frames give 3, 5, 8 and 10, each a change that
  // is heard once.
  DOValue(slider, 10, 1, true).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 3);  // 2.5 snapped
  EXPECT_EQ(heard, 1);
  Frames(3);
  EXPECT_FLOAT_EQ(last, 10);
  EXPECT_EQ(heard, 4);
}

TEST_F(UIShortcutTest, NullWidgetLogsAnError) {
  EXPECT_FALSE(DOFillAmount(nullptr, 1, 1).IsActive());
  EXPECT_EQ(log.Count(engine::LogType::Error, "DOFillAmount"), 1);
}

}  // namespace
}  // namespace tweentest
