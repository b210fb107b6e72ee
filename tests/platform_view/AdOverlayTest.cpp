// The ad overlay headless: what it draws for a showing ad and banners, that
// it takes the pointer from the game while a full-screen ad shows, and that
// its presses reach the ad stand-in.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "platform/Platform.h"
#include "platform_view/AdOverlay.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace platform;

namespace {

// Stands in for the game: counts the presses that get through to an object in the world.
class PressCounter : public Script {
  ENGINE_OBJECT(PressCounter, Script)
 public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};
ENGINE_REGISTER_IN_PROGRAM(PressCounter)

class AdOverlayTest : public testsupport::WorldTest {
 protected:
  // The world has to exist before the camera and overlay are made. An orthographic size of 4.8
  // shows 9.6 units over 960 pixels, so one unit is 100 pixels. The overlay's three hooks are
  // pointed at the fixture, so the tests using them set the ad state directly and count presses
  // without a running ad.
  void SetUp() override {
    WorldTest::SetUp();
    platform::ResetAll();
    Screen::SetResolution(540, 960);
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;
    overlay = AdOverlay::Install();
    // Hands out a copy of the fake at each call, so a change made to it between two frames shows
    // in the next one.
    overlay->screen = [this] { return fake; };
    overlay->pressClose = [this] { ++closes; };
    overlay->pressAd = [this] { ++clicks; };
  }
  // Undoes SetUp in reverse: the platform is reset while the world still exists.
  void TearDown() override {
    platform::ResetAll();
    WorldTest::TearDown();
  }
  // Draws through the main camera into a texture of the same size as the screen, so pixel
  // positions match the overlay's rectangles without scaling.
  Texture2D Frame() {
    Texture2D t(540, 960);
    world->GetSystem<RenderSystem>().RenderCamera(Camera::main(), t, true);
    return t;
  }
  // The step between press and release lets the world process the press by itself, and the second
  // step does the same for the release.
  void Press(Vector2 p) {
    InputInjector::Press(p);
    world->Step(0.016f);
    InputInjector::Release(p);
    world->Step(0.016f);
  }
  // Changes only the full-screen part, so banner settings already in the fake stay as they are.
  void ShowInterstitial(double secondsLeft, bool canClose) {
    fake.fullScreen.showing = true;
    fake.fullScreen.format = AdFormat::Interstitial;
    fake.fullScreen.networkName = "TestNet";
    fake.fullScreen.secondsLeft = secondsLeft;
    fake.fullScreen.canClose = canClose;
  }
  AdOverlay* overlay = nullptr;
  AdScreen fake;
  int closes = 0, clicks = 0;
};

// Bright yellow countdown text pixels inside the countdown box.
int CountdownPixels(const Texture2D& t) {
  // The box is asked of the overlay, not written out here, so the count follows if the layout
  // moves.
  Rect r = AdOverlay::CountdownRect(540, 960);
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      Color32 p = t.GetPixel32(x, y);
      // Strong red and green with little blue counts as yellow. The limits are loose so that
      // softened glyph edges still count in part.
      if (p.r > 180 && p.g > 130 && p.b < 90) ++n;
    }
  return n;
}

TEST_F(AdOverlayTest, FullScreenAdCoversTheGameWithCountdownAndCloseButton) {
  // The centre pixel of the bare game, kept for two comparisons: it must differ under the ad and
  // return exactly once the ad is gone.
  Color32 game = Frame().GetPixel32(270, 480);
  ShowInterstitial(2.4, false);
  Texture2D shown = Frame();
  EXPECT_NE(shown.GetPixel32(270, 480), game) << "the panel covers the game";
  int three = CountdownPixels(shown);
  EXPECT_GT(three, 20) << "the countdown shows its seconds";
  fake.fullScreen.secondsLeft = 0.3;
  Texture2D later = Frame();
  int one = CountdownPixels(later);
  EXPECT_GT(one, 20);
  // Compares amounts of lit pixels, not the text itself, so the two times must give digits that
  // cover different numbers of pixels.
  EXPECT_NE(three, one) << "the countdown text changes with the seconds left";

  // The close button's face: grey while it does not work, white once it does.
  Rect cb = AdOverlay::CloseButtonRect(540, 960);
  // Samples 3 pixels in from the left edge at half height, which is on the button's face but clear
  // of the cross in its middle.
  int fx = static_cast<int>(cb.x + 3), fy = static_cast<int>(cb.center().y);
  Color32 off = later.GetPixel32(fx, fy);
  EXPECT_LT(off.r, 140);
  fake.fullScreen.canClose = true;
  Color32 on = Frame().GetPixel32(fx, fy);
  EXPECT_GT(on.r, 230);
  EXPECT_GT(on.g, 230);
  // Its cross is dark on the white face.
  EXPECT_LT(Frame().GetPixel32(static_cast<int>(cb.center().x), static_cast<int>(cb.center().y)).r, 80);

  // A default AdScreen shows nothing, so this ends the ad.
  fake = {};
  EXPECT_EQ(Frame().GetPixel32(270, 480), game) << "nothing is drawn once the ad is gone";
}

TEST_F(AdOverlayTest, BannersAndMrecsDrawAtTheirPositions) {
  fake.banner.visible = true;
  fake.banner.position = AdViewPosition::BottomCenter;
  fake.banner.width = 320;
  fake.banner.height = 50;
  fake.banner.background = {1, 0, 0, 1};
  fake.mrec.visible = true;
  fake.mrec.atPoint = true;
  fake.mrec.x = 10;
  fake.mrec.y = 20;
  fake.mrec.width = 100;
  fake.mrec.height = 80;
  fake.mrec.background = {0, 0, 1, 1};
  // View sizes and points are given in density-independent units. The expected rectangles multiply
  // them by this factor: a banner height of 50 becomes 50 * d pixels.
  float d = MaxSdk::GetScreenDensity();
  Rect banner = AdOverlay::ViewRect(fake.banner, 540, 960, d);
  // Rectangles count y upwards from the bottom, so a bottom banner starts at 0. The MREC's point
  // counts down from the top, which is why its upper edge is expected at 960 - 20 * d.
  EXPECT_FLOAT_EQ(banner.y, 0);
  EXPECT_FLOAT_EQ(banner.height, 50 * d);
  Rect mrec = AdOverlay::ViewRect(fake.mrec, 540, 960, d);
  EXPECT_FLOAT_EQ(mrec.x, 10 * d);
  EXPECT_FLOAT_EQ(mrec.yMax(), 960 - 20 * d) << "MREC points are from the top-left corner";
  Texture2D t = Frame();
  EXPECT_EQ(t.GetPixel32(static_cast<int>(banner.x + 4), 5), Color32(255, 0, 0));
  // Three pixels above the banner's top edge must not be red, which shows that the drawing stops
  // at the rectangle.
  EXPECT_NE(t.GetPixel32(static_cast<int>(banner.x + 4), static_cast<int>(banner.yMax() + 3)), Color32(255, 0, 0));
  EXPECT_EQ(t.GetPixel32(static_cast<int>(mrec.x + 3), static_cast<int>(mrec.y + 3)), Color32(0, 0, 255));
}

TEST_F(AdOverlayTest, PressesGoToTheAdAndNotToTheGameBelow) {
  auto* target = GameObject::Create("Target");
  // The camera sees 5.4 by 9.6 units, so a 10 by 10 box at the origin lies under the whole screen
  // and would catch each press made here.
  target->AddComponent<BoxCollider2D>()->size = {10, 10};
  auto* counter = target->AddComponent<PressCounter>();
  Rect cb = AdOverlay::CloseButtonRect(540, 960);
  Press({270, 480});
  ASSERT_EQ(counter->downs, 1) << "without an ad the game gets the press";

  struct Case {
    const char* name;
    bool canClose;
    Vector2 at;
    int closes, clicks;
  };
  const Case cases[] = {
      {"close button that works", true, cb.center(), 1, 0},
      {"close button not yet working", false, cb.center(), 0, 0},
      {"elsewhere on the ad", true, {270, 300}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the press counts start again for each case. The game's count is left running, so the
    // final check covers the three presses together.
    closes = clicks = 0;
    ShowInterstitial(1, c.canClose);
    Press(c.at);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(clicks, c.clicks);
  }
  EXPECT_EQ(counter->downs, 1) << "the game got no press while the ad showed";
}

TEST_F(AdOverlayTest, CloseButtonClosesTheStandInsAdInTheWindow) {
  overlay->screen = &MaxSdk::Screen;
  overlay->pressClose = &MaxSdk::PressClose;
  overlay->pressAd = &MaxSdk::PressAd;
  ServicesConfig c;
  c.ads.initLatency = 0.05;
  c.ads.showLatency = 0.05;
  c.ads.rewarded.loadLatency = 0.05;
  // At 30 seconds the ad is far longer than the fraction of a second stepped below, so it cannot
  // end by itself and earn the reward.
  c.ads.rewarded.adLength = 30;
  c.ads.rewarded.networkName = "OverlayNet";
  Services::Set(c);
  MaxSdk::SetHeadless(false);
  std::vector<std::string> events;
  MaxSdkCallbacks::Rewarded.OnAdHiddenEvent.Add([&](const std::string&, const AdInfo&) { events.push_back("hidden"); });
  MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent.Add(
      [&](const std::string&, const Reward&, const AdInfo&) { events.push_back("reward"); });
  MaxSdk::SetSdkKey("key-from-the-settings-file-0001");
  MaxSdk::InitializeSdk();
  // Ten steps of 0.02 make 0.2 seconds, enough for a latency of 0.05. Loading and showing each get
  // the same wait, because each has to finish before the next call.
  for (int i = 0; i < 10; ++i) world->Step(0.02f);
  MaxSdk::LoadRewardedAd("rewarded");
  for (int i = 0; i < 10; ++i) world->Step(0.02f);
  ASSERT_TRUE(MaxSdk::IsRewardedAdReady("rewarded"));
  MaxSdk::ShowRewardedAd("rewarded");
  for (int i = 0; i < 10; ++i) world->Step(0.02f);
  AdScreen s = MaxSdk::Screen();
  ASSERT_TRUE(s.fullScreen.showing);
  EXPECT_EQ(s.fullScreen.networkName, "OverlayNet");
  EXPECT_TRUE(s.fullScreen.canClose) << "a rewarded ad may be closed early";
  Press(AdOverlay::CloseButtonRect(540, 960).center());
  for (int i = 0; i < 5; ++i) world->Step(0.02f);
  EXPECT_FALSE(MaxSdk::Screen().fullScreen.showing);
  // Comparing the whole list checks two things: the hidden event came exactly once, and no reward
  // came before or after it.
  EXPECT_EQ(events, std::vector<std::string>{"hidden"}) << "closed early: no reward";
}

}  // namespace
