// Screen fitting (safe area, canvas scaler, aspect fitter) and the small
// scene components: button add-ons, scrolling texture, greyscale, capture.
#include "foundation/sound/SoundConfig.h"
#include "foundation/FoundationFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "foundation/utils/ButtonFeedback.h"
#include "foundation/utils/GameUtils.h"
#include "foundation/utils/SceneEffects.h"
#include "foundation/utils/ScreenFitting.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using namespace game;

namespace {

// Sets a screen size and safe area by hand, adds the component under test to a fresh object and
// reads back what it did to its neighbours. Several components act as soon as they are added or
// woken, so screen values, starting scales and public fields have to be set first. Eased or
// scrolling effects are checked after stepping frames, and a time scale of 0 separates those that
// use real time from those that use game time.
class ScreenComponentsTest : public FoundationTest {
 protected:
  void TearDown() override {
    // The screen values are static and would otherwise carry over into the next test.
    engine::Screen::Reset();
    FoundationTest::TearDown();
  }
  // Changes the size alone; a test that depends on the safe area sets that separately afterwards.
  static void SetScreen(int w, int h) {
    engine::Screen::width = w;
    engine::Screen::height = h;
  }
};

TEST_F(ScreenComponentsTest, CanvasScalerMatchesWidthOnTallScreensAndHeightOtherwise) {
  struct Case {
    int w, h;
    // The dividing line is the reference shape, 640 / 1136 = 0.5634. A 1080 x 1920 screen gives
    // 0.5625 and matches width, 1200 x 1920 gives 0.625 and matches height, and the reference size
    // itself counts as width.
    float match;
  } cases[] = {{1080, 2340, 0}, {1080, 1920, 0}, {640, 1136, 0}, {1200, 1920, 1}, {1536, 2048, 1}};
  for (const auto& c : cases) {
    SetScreen(c.w, c.h);
    auto* go = engine::GameObject::CreateUI("Canvas");
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    // Starts at a value that is neither expected result, so both 0 and 1 prove that the component
    // wrote it.
    scaler->matchWidthOrHeight = 0.5f;
    auto* mine = go->AddComponent<MyCanvasScaler>();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    EXPECT_EQ(scaler->referenceResolution.x, 640);
    EXPECT_EQ(scaler->referenceResolution.y, 1136);
    EXPECT_NEAR(mine->ratio, static_cast<float>(c.w) / c.h, 1e-6);
  }
}

TEST_F(ScreenComponentsTest, CanvasScalerWithoutAScreenChangesNothing) {
  // A zero height would make the ratio meaningless, so the scaler must keep the 0.5 it was given.
  SetScreen(0, 0);
  auto* go = engine::GameObject::CreateUI("Canvas");
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<MyCanvasScaler>();
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
}

TEST_F(ScreenComponentsTest, SafeAreaAnchorsForBothDetectors) {
  struct Case {
    int w, h;
    engine::Rect safe;
    engine::Vector2 min, max, unsafeMax;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}, {1, 1}},
      // A notch of 100 px at the top and a 60 px bar at the bottom.
      {1080, 2340, {0, 60, 1080, 2180}, {0, 60.f / 2340}, {1, 2240.f / 2340}, {1, 2340.f / 2240}},
  };
  for (const auto& c : cases) {
    SetScreen(c.w, c.h);
    engine::Screen::SetSafeArea(c.safe);
    auto* safe = engine::GameObject::CreateUI("Safe")->AddComponent<MySafeAreaDetector>();
    auto* unsafe = engine::GameObject::CreateUI("Unsafe")->AddComponent<MyUnSafeAreaDetector>();
    // The casts give both pointers the base type, which the braced list needs. The checks in the
    // loop are those on which the two detectors agree; the top anchor differs and is tested after
    // it.
    for (auto* d : {static_cast<MySafeAreaDetector*>(safe), static_cast<MySafeAreaDetector*>(unsafe)}) {
      EXPECT_TRUE(d->m_AppliedSafeArea);
      EXPECT_NEAR(d->m_RectTransform->anchorMin.x, c.min.x, 1e-6);
      EXPECT_NEAR(d->m_RectTransform->anchorMin.y, c.min.y, 1e-6);
      EXPECT_NEAR(d->m_RectTransform->anchorMax.x, c.max.x, 1e-6);
    }
    EXPECT_NEAR(safe->m_RectTransform->anchorMax.y, c.max.y, 1e-6);
    EXPECT_NEAR(unsafe->m_RectTransform->anchorMax.y, c.unsafeMax.y, 1e-6);
  }
}

TEST_F(ScreenComponentsTest, SafeAreaAppliesOnceAScreenExistsAndThenStays) {
  SetScreen(0, 0);
  auto* d = engine::GameObject::CreateUI("Safe")->AddComponent<MySafeAreaDetector>();
  // A frame without a screen must leave the detector waiting, to try again in a later one.
  world->Step();
  EXPECT_FALSE(d->m_AppliedSafeArea);
  // Dividing 0 by 0 would store NaN in the anchors.
  EXPECT_FALSE(std::isnan(d->m_RectTransform->anchorMax.x));
  SetScreen(1000, 2000);
  engine::Screen::SetSafeArea({0, 100, 1000, 1800});
  world->Step();
  EXPECT_TRUE(d->m_AppliedSafeArea);
  // The top edge is (100 + 1800) / 2000 = 0.95.
  EXPECT_NEAR(d->m_RectTransform->anchorMax.y, 0.95f, 1e-6);
  engine::Screen::SetSafeArea({0, 0, 1000, 2000});  // a later change is not followed
  world->Step();
  EXPECT_NEAR(d->m_RectTransform->anchorMax.y, 0.95f, 1e-6);
}

TEST_F(ScreenComponentsTest, AspectScalerEnvelopesTheParent) {
  auto* go = engine::GameObject::CreateUI("Fit");
  auto* fitter = go->AddComponent<engine::AspectRatioFitter>();
  go->AddComponent<MyAspectRatioScaler>();
  EXPECT_EQ(fitter->aspectMode, engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  // The shape is that of the 640 x 1136 reference, set on adding the component, without a frame.
  EXPECT_NEAR(fitter->aspectRatio, 640.f / 1136.f, 1e-6);
}

TEST_F(ScreenComponentsTest, MyButtonPlaysTheCueAndReportsNameAndPlacement) {
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  // The click cue is the sound configuration's, played on a pooled source.
  auto clicksPlaying = [] {
    int n = 0;
    for (auto* src : engine::World::Current().FindObjectsOfType<engine::AudioSource>())
      if (src->isPlaying() && src->clip && src->clip == SoundConfig::getInstance()->sfx_click) ++n;
    return n;
  };
  struct Case {
    const char* placement;
    // An empty placement is reported as "Home"; a placement that was set is reported unchanged.
    const char* reported;
  } cases[] = {{"", "Home"}, {"Ingame", "Ingame"}};
  for (const auto& c : cases) {
    auto* go = engine::GameObject::CreateUI("BtnSetting");
    auto* button = go->AddComponent<engine::Button>();
    go->SetActive(false);  // fields set before it wakes, as a template does
    auto* my = go->AddComponent<MyButton>();
    my->m_Placement = c.placement;
    go->SetActive(true);
    // Drops earlier lines so that the report found below belongs to this press.
    log.Clear();
    // The cue of the previous case may still be sounding, so the test looks for one more source
    // and not for exactly one.
    int before = clicksPlaying();
    button->Press();
    EXPECT_EQ(clicksPlaying(), before + 1) << c.placement;
    EXPECT_TRUE(log.Contains(std::string("icon:BtnSetting|placement:") + c.reported + "|")) << c.placement;
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(ScreenComponentsTest, PressFeedbackOnlyForEnabledButtonsReleaseAlways) {
  auto* go = engine::GameObject::CreateUI("Btn");
  // Set before the feedback component is added, because that is when it records the scale to
  // return to.
  go->transform()->SetLocalScale({2, 2, 1});
  auto* button = go->AddComponent<engine::Button>();
  auto* tween = go->AddComponent<Utils::TweenButton>();
  EXPECT_EQ(tween->firstScale.x, 2);
  engine::Time::timeScale = 0;  // real time by default
  engine::PointerEventData e;

  button->SetEnabled(false);
  tween->OnPointerDown(e);
  // Enough frames for an ease to end, so an unchanged scale means that none was started.
  world->StepFrames(20);
  EXPECT_EQ(go->transform()->localScale().x, 2);  // no press feedback

  button->SetEnabled(true);
  tween->OnPointerDown(e);
  world->StepFrames(20);
  // The press scales the recorded size by 0.9, so 2 becomes 1.8.
  EXPECT_NEAR(go->transform()->localScale().x, 1.8f, 1e-4);
  EXPECT_NEAR(go->transform()->localScale().y, 1.8f, 1e-4);
  EXPECT_EQ(go->transform()->localScale().z, 1);  // depth kept

  button->SetEnabled(false);
  tween->OnPointerUp(e);  // a disabled button still eases back
  world->StepFrames(20);
  EXPECT_NEAR(go->transform()->localScale().x, 2, 1e-4);

  tween->tweenType = Utils::TweenButtonType::BigXSmallY;
  button->SetEnabled(true);
  tween->OnPointerDown(e);
  world->StepFrames(20);
  // This type widens x by a tenth and shrinks y by a tenth: 2 becomes 2.2 and 1.8. The release
  // above had brought the scale back to 2 first.
  EXPECT_NEAR(go->transform()->localScale().x, 2.2f, 1e-4);
  EXPECT_NEAR(go->transform()->localScale().y, 1.8f, 1e-4);
}

TEST_F(ScreenComponentsTest, RotateFeedbackTurnsAndReturns) {
  auto* go = engine::GameObject::CreateUI("Btn");
  go->transform()->SetLocalEulerAngles({0, 0, -30});
  go->AddComponent<engine::Button>();
  auto* tween = go->AddComponent<Utils::TweenRotateButton>();
  // Angles are read back in the range from 0 to 360, so -30 is recorded as 330. The later checks
  // normalise the angle to compare it with negative values.
  EXPECT_NEAR(tween->firstRotate.z, 330, 1e-3);
  engine::PointerEventData e;
  tween->OnPointerDown(e);
  world->StepFrames(20);
  EXPECT_NEAR(GameUtils::NormalizeDegree(go->transform()->localEulerAngles().z), -90, 1e-2);
  // Rotation feedback must leave the scale alone.
  EXPECT_EQ(go->transform()->localScale().x, 1);
  tween->OnPointerUp(e);
  world->StepFrames(20);
  EXPECT_NEAR(GameUtils::NormalizeDegree(go->transform()->localEulerAngles().z), -30, 1e-2);
}

TEST_F(ScreenComponentsTest, TextureOffsetScrollsInScaledTimeAndWraps) {
  auto* go = engine::GameObject::CreateUI("Scroll");
  auto* raw = go->AddComponent<engine::RawImage>();
  auto* mover = go->AddComponent<MovingTextureOffset>();
  mover->m_TextureType = TextureType::Image;
  mover->m_TextureMoveSpeedX = 0.5f;
  mover->m_TextureMoveSpeedY = -0.25f;
  // Ten steps of 0.1 add up to one second, so x moves by 0.5 and y by -0.25, which wraps to 0.75.
  world->StepSeconds(1.0, 0.1f);
  EXPECT_NEAR(mover->m_Offset.x, 0.5f, 1e-3);
  EXPECT_NEAR(raw->uvRect.x, mover->m_Offset.x, 1e-6);
  EXPECT_NEAR(mover->m_Offset.y, 0.75f, 1e-3);  // wrapped into [0, 1)
  world->StepSeconds(10.0, 0.1f);
  // Rounding builds up over a hundred steps, so the range is checked here and not an exact offset.
  EXPECT_GE(mover->m_Offset.x, 0);
  EXPECT_LT(mover->m_Offset.x, 1);
  float x = mover->m_Offset.x;
  engine::Time::timeScale = 0;
  // With game time stopped the offset must stay exactly the same, hence the comparison without a
  // tolerance.
  world->StepSeconds(1.0, 0.1f);
  EXPECT_EQ(mover->m_Offset.x, x);
}

TEST_F(ScreenComponentsTest, GreyscaleAndCapture) {
  auto* go = engine::GameObject::Create("Grey");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  // Kept inactive while the amount is set, so that waking applies 0.75 and not the default.
  go->SetActive(false);
  auto* grey = go->AddComponent<GrayscaleSprite>();
  grey->Value = 0.75f;
  go->SetActive(true);
  EXPECT_EQ(sr->GetFloat("Greyscale"), 0.75f);
  grey->ENABLE = false;
  grey->Value = 0.2f;
  // Called by hand because changing the fields in code does not trigger it. It passes on the new
  // amount and also takes the component's enabled state from ENABLE.
  grey->OnValidate();  // switched off: the amount follows once more
  EXPECT_FALSE(grey->enabled());
  EXPECT_EQ(sr->GetFloat("Greyscale"), 0.2f);

  SetScreen(64, 32);
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  // A plain blue background with nothing in front makes the colour of a captured pixel
  // predictable.
  cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0, 0, 1, 1};
  auto shot = ScreenShot::GetScreenShotTexture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 32);
  // Picks a pixel well inside the 64 x 32 picture; full blue shows that the camera's view was
  // captured and not an empty texture.
  EXPECT_EQ(shot->GetPixel32(10, 10).b, 255);
}

}  // namespace
