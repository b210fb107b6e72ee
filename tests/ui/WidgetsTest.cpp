// Show animations, the delayed skeleton, the scrolling background, the value
// bar, the version label and the floating button.
#include "PopupFixture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameSetting.h"
#include "ui/widgets/AnimShowUI.h"
#include "ui/widgets/AppVersionLabel.h"
#include "ui/widgets/AutoLoopAnim.h"
#include "ui/widgets/DragableUI.h"
#include "ui/widgets/FillBar.h"
#include "ui/widgets/LoopIconBG.h"
#include "engine/input/InputInjector.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"

using namespace game;
using engine::Vector2;

namespace uitest {
namespace {

// Builds small interface elements in code and checks where they are, what they show and how they
// change over time. Elements hang under one canvas per test, made on first use. The components act
// when they are enabled or on their first frame, so fields are set beforehand and a frame or a
// wait follows. Several tests stop the game clock, which separates widgets that run on real time
// from those that would stand still. Expected positions are in local units with the origin at the
// parent's centre.
class WidgetsTest : public PopupTest {
 protected:
  // Created on the first call and shared afterwards, with a raycaster so that taps and drags can
  // reach the elements.
  engine::GameObject* Canvas() {
    if (!m_Canvas) {
      auto* go = engine::GameObject::CreateUI("Canvas");
      go->AddComponent<engine::Canvas>();
      go->AddComponent<engine::GraphicRaycaster>();
      m_Canvas = go;
    }
    return m_Canvas;
  }
  // A 100 x 100 element resting at (10, 20), built inactive with `T`.
  template <typename T>
  T* Element(AnimType type) {
    auto* go = engine::GameObject::CreateUI("Element", Canvas()->transform());
    // Enabling starts the animation, so the object is switched off until size, place and type are
    // set; callers switch it on themselves.
    go->SetActive(false);
    go->rectTransform()->SetSizeDelta({100, 100});
    go->rectTransform()->SetAnchoredPosition({10, 20});
    go->AddComponent<engine::Image>();
    auto* a = go->AddComponent<T>();
    a->m_AnimType = type;
    return a;
  }
  static Vector2 Pos(engine::Component* c) {
    auto p = c->transform()->localPosition();
    return {p.x, p.y};
  }
  engine::Ref<engine::GameObject> m_Canvas;
};

TEST_F(WidgetsTest, ShowAnimationsStartAwayFromTheirPlaceAndArriveInRealTime) {
  engine::Time::timeScale = 0;
  // A slide starts 120 units away, on the side opposite to its direction: MoveLeft begins at 10 +
  // 120 = 130 and travels left, MoveUp begins at 20 - 120 = -100 and travels up. Scale stays in
  // place and grows from zero.
  struct Case {
    AnimType type;
    Vector2 start;  // local position when shown (resting at (10, 20))
    bool scaledToZero;
  } cases[] = {{AnimType::Scale, {10, 20}, true},      {AnimType::MoveLeft, {130, 20}, false},
               {AnimType::MoveRight, {-110, 20}, false}, {AnimType::MoveUp, {10, -100}, false},
               {AnimType::MoveDown, {10, 140}, false}};
  for (auto& c : cases) {
    auto* a = Element<AnimShowUI>(c.type);
    a->gameObject()->SetActive(true);
    // Checked without a frame in between: the element must already be away from its place when it
    // is enabled, or it would be seen there for a moment.
    EXPECT_NEAR(Pos(a).x, c.start.x, 1e-3) << static_cast<int>(c.type);
    EXPECT_NEAR(Pos(a).y, c.start.y, 1e-3) << static_cast<int>(c.type);
    EXPECT_EQ(a->transform()->localScale().x == 0, c.scaledToZero) << static_cast<int>(c.type);
    Seconds(0.5f);
    EXPECT_NEAR(Pos(a).x, 10, 1e-3) << static_cast<int>(c.type);
    EXPECT_NEAR(Pos(a).y, 20, 1e-3) << static_cast<int>(c.type);
    EXPECT_NEAR(a->transform()->localScale().x, 1, 1e-4) << static_cast<int>(c.type);
    engine::Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(WidgetsTest, ShowAnimationsThatMustNotRun) {
  auto* a = Element<AnimShowUI>(AnimType::MoveLeft);
  a->gameObject()->SetActive(true);
  Seconds(1);  // resting
  engine::Time::timeScale = 0;
  a->StartAnim(false);  // paused and not time-scale independent
  EXPECT_EQ(Pos(a), Vector2(10, 20));
  engine::Time::timeScale = 1;
  // With interface animations turned off in the settings, enabling must leave the element at full
  // scale straight away instead of at zero.
  GameSetting::getInstance()->SaveSetting_AnimUI(false);
  auto* b = Element<AnimShowUI>(AnimType::Scale);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(b->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_FALSE(b->IsAnimRunning());
}

TEST_F(WidgetsTest, StaticScaleShowsOnlyTheFirstTime) {
  auto* a = Element<AnimShowUI_Static>(AnimType::Scale);
  a->gameObject()->SetActive(true);
  Frames(1);  // takes its resting data when it starts
  EXPECT_EQ(a->transform()->localScale().x, 0);
  Seconds(0.5f);
  EXPECT_NEAR(a->transform()->localScale().x, 1, 1e-4);
  a->gameObject()->SetActive(false);
  // The second enabling must not set the scale back to zero, unlike the first.
  a->gameObject()->SetActive(true);
  EXPECT_NEAR(a->transform()->localScale().x, 1, 1e-4);
}

TEST_F(WidgetsTest, StaticSlideKeepsItsFirstRestingPlace) {
  auto* a = Element<AnimShowUI_Static>(AnimType::MoveUp);
  // The distance is counted in element sizes: 2 x 100 puts the start at 20 - 200 = -180.
  a->m_DeltaNum = 2;
  a->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_NEAR(Pos(a).y, 20 - 200, 1e-3);
  // Stops partway, where the element is not at rest. If enabling took the current position as the
  // resting place, the slide would end too low instead of at 20.
  Seconds(0.2f);
  a->gameObject()->SetActive(false);  // mid-slide
  a->gameObject()->SetActive(true);   // still running: refused
  Seconds(1);
  EXPECT_NEAR(Pos(a).y, 20, 1e-3);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);   // after the slide: slides in again to the same place
  EXPECT_NEAR(Pos(a).y, 20 - 200, 1e-3);
  Seconds(1);
  EXPECT_NEAR(Pos(a).y, 20, 1e-3);
}

TEST_F(WidgetsTest, FillBarValues) {
  auto* go = engine::GameObject::CreateUI("Bar", Canvas()->transform());
  auto* bar = go->AddComponent<FillBar>();
  bar->slider = go->AddComponent<engine::Slider>();
  bar->displayText = engine::GameObject::CreateUI("Text", go->transform())->AddComponent<engine::Text>();
  bar->suffix = " pts";
  struct Case {
    // A maximum of 0 gives a full bar instead of a division by zero, while the text still reads
    // "3/0 pts".
    int current, max;
    float value;
    std::string text;
  } cases[] = {{3, 0, 1, "3/0 pts"}, {1, 4, 0.25f, "1/4 pts"}, {5, 5, 1, "5/5 pts"}, {0, 3, 0, "0/3 pts"}};
  for (auto& c : cases) {
    bar->SetValue(c.current, c.max);
    EXPECT_FLOAT_EQ(bar->slider->value, c.value);
    EXPECT_EQ(bar->displayText->text, c.text);
  }
  // The form with its own text shows just that text, without numbers or suffix; the bar is still
  // 1.5 / 3 = 0.5.
  bar->SetValue(1.5f, 3.f, "half");
  EXPECT_FLOAT_EQ(bar->slider->value, 0.5f);
  EXPECT_EQ(bar->displayText->text, "half");
}

TEST_F(WidgetsTest, FloatingButtonDocksToTheNearestEdge) {
  // The parent's edges lie at x = -270 and 270, y = -480 and 480. With half a size of 40 the
  // docked centre can reach 230 and 440. For (-240, 400) the left edge is 30 away and the top 80,
  // so x becomes -230 and y stays at 400.
  const Vector2 parent{540, 960}, half{40, 40};
  struct Case {
    Vector2 pos, want;
  } cases[] = {
      {{-240, 400}, {-230, 400}},  // near the top-left corner, nearer the left edge: left, same height
      {{-260, 470}, {-230, 440}},  // nearer the left edge, clamped inside at the top
      {{100, 450}, {100, 440}},    // nearer the top
      {{0, -470}, {0, -440}},      // the bottom
      {{200, 0}, {230, 0}},        // the right
      {{0, 210}, {0, 440}},        // the nearer distances equal: top or bottom; then the top
      {{0, 0}, {230, 0}},          // left and right equal: the right
      {{-270, -480}, {-230, -440}},
  };
  for (auto& c : cases) {
    Vector2 got = DragableUI::DockPosition(parent, c.pos, half);
    EXPECT_NEAR(got.x, c.want.x, 1e-3) << c.pos.x << "," << c.pos.y;
    EXPECT_NEAR(got.y, c.want.y, 1e-3) << c.pos.x << "," << c.pos.y;
  }
}

TEST_F(WidgetsTest, DraggedButtonDocksAndATapClicks) {
  auto* go = engine::GameObject::CreateUI("Float", Canvas()->transform());
  go->rectTransform()->SetSizeDelta({80, 80});
  go->AddComponent<engine::Image>();
  auto* d = go->AddComponent<DragableUI>();
  int clicks = 0;
  d->m_OnClick = [&] { ++clicks; };
  Frames(1);
  Tap(go);
  EXPECT_EQ(clicks, 1);
  // Drag to near the left edge, low on the screen (screen pixels: origin bottom-left).
  Vector2 from = Centre(go);
  engine::InputInjector::Press(from);
  Frames(1);
  // Five moves, one per frame, each a fifth of the way, so the button sees a real drag and not a
  // jump.
  for (int i = 1; i <= 5; ++i) {
    engine::InputInjector::Move(from + (Vector2{60, 300} - from) * (i / 5.f));
    Frames(1);
  }
  engine::InputInjector::Release(Vector2{60, 300});
  Frames(1);
  EXPECT_EQ(clicks, 1);  // the drag is no tap
  Seconds(0.3f);
  // The release at screen x 60 is 60 from the left edge, nearer than any other, so the button
  // docks there at -270 + 40 = -230. The height is kept: 300 - 480 = -180.
  EXPECT_NEAR(go->rectTransform()->anchoredPosition().x, -270 + 40, 1e-3);
  EXPECT_NEAR(go->rectTransform()->anchoredPosition().y, 300 - 480, 1.5f);
}

TEST_F(WidgetsTest, VersionLabelByEnvironment) {
  auto* text = engine::GameObject::CreateUI("Version", Canvas()->transform())->AddComponent<engine::Text>();
  text->text = "placeholder";
  auto* label = text->gameObject()->AddComponent<AppVersionLabel>();
  Frames(1);
  EXPECT_EQ(text->text, "");  // emptied when it starts
  // The label fills itself in a moment after its start, so the text is read only after this wait.
  Seconds(0.3f);
  EXPECT_EQ(text->text, engine::Application::version + "-Product");
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  // Builds the text again for the new environment. The Test form adds the configuration number and
  // a date, which is expected as fixed text and not as the current day.
  label->UpdateVersionInfo();
  EXPECT_EQ(text->text, "Version Test-" + engine::Application::version + "." +
                            std::to_string(BuildConfigs::NullableInstance()->CONFIG_VERSION) +
                            " Date:7/25/2025 6:59:12 PM");
}

TEST_F(WidgetsTest, DelayedSkeletonPlaysItsStartThenItsLoop) {
  auto* go = engine::GameObject::CreateUI("Mascot", Canvas()->transform());
  auto* skel = go->AddComponent<engine::SkeletonGraphic>();
  skel->skeletonDataAsset = engine::Resources::Load<engine::spine::SkeletonData>("Spine/UI/WinMascot");
  skel->Initialize(true);
  auto* anim = go->AddComponent<AutoLoopAnim>();
  anim->skeletonGraphic = skel;
  anim->anim_start = "happy";
  anim->anim_loop = "idle";
  // Set before the first frame, in which the component switches its own object off until the delay
  // has passed.
  anim->delayShowAnim = 0.5f;
  engine::Time::timeScale = 0;  // the delay runs in real time
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
  Seconds(0.6f);
  ASSERT_TRUE(go->activeSelf());
  auto* entry = skel->AnimationState()->GetCurrent(0);
  // Stops the test if no animation is playing, since the entry is dereferenced next.
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->AnimationName(), "happy");
  // The loop is already queued behind the start animation, so it can be checked without waiting
  // for "happy" to end.
  ASSERT_TRUE(entry->Next());
  EXPECT_EQ(entry->Next()->AnimationName(), "idle");
}

TEST_F(WidgetsTest, PatternBackgroundScrollsWhilePaused) {
  auto* go = engine::GameObject::CreateUI("Pattern", Canvas()->transform());
  auto* raw = go->AddComponent<engine::RawImage>();
  raw->texture = std::make_shared<engine::Texture2D>(8, 8, engine::Color32(255, 255, 255, 255));
  auto* bg = go->AddComponent<LoopIconBG>();
  engine::Time::timeScale = 0;
  Frames(1);
  // Scrolling moves the texture rectangle past the edge of the image, so the texture has to
  // repeat; the component turns that on itself.
  EXPECT_TRUE(raw->texture->repeat);
  EXPECT_NEAR(raw->color.a, 0.06f, 1e-4);
  // The first frame may already have scrolled a little, so the distance is measured from here and
  // not from zero.
  float x0 = raw->uvRect.x;
  Seconds(0.5f);
  EXPECT_NEAR(raw->uvRect.x - x0, 0.25f, 0.03f);  // (0.5, 0.5) x speed 1 x 0.5 s
  EXPECT_NEAR(raw->uvRect.y, raw->uvRect.x, 1e-4);
  bg->m_UpdateEffect = false;
  float x1 = raw->uvRect.x;
  Seconds(0.5f);
  // Compared exactly: with the effect switched off the rectangle must not move at all.
  EXPECT_EQ(raw->uvRect.x, x1);
}

}  // namespace
}  // namespace uitest
