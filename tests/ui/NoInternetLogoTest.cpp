// The no-internet dialog with the connectivity watch, the logo animation,
// the reward icon image, and the covers rendered as the player sees them.
#include <cstdlib>
#include <filesystem>

#include "ui/UiTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "ui/common/CoinMoveFxImage.h"
#include "ui/common/SplashLoader.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"

using namespace game;

namespace {

// Drives the dialog and the connectivity watch by switching the reported reachability and letting
// time run, with the game clock stopped throughout.
class NoInternetTest : public CoverTest {
 protected:
  void SetUp() override {
    CoverTest::SetUp();
    // The dialog must work over a paused game. With the time scale at 0, a wait or animation tied
    // to game time would not advance, and the runs below would end with nothing changed.
    engine::Time::timeScale = 0;
  }
  static void Online(bool on) {
    engine::Application::SetInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
  }
  // All the signs must agree: the flag, the active object and its background. The object alone is
  // not enough, because a closed dialog can be told by its background being off.
  static bool DialogUp() {
    auto* p = PopupNoInternet::instance.get();
    return p && PopupNoInternet::IS_SHOW && p->gameObject()->activeInHierarchy() && p->popupBG->gameObject()->activeSelf();
  }
};

TEST_F(NoInternetTest, ANewDialogIsInactiveAnOpenOneStaysOpen) {
  auto* p = PopupNoInternet::getInstance();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->gameObject()->name(), "PopupNoInternet");
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_FALSE(PopupNoInternet::IS_SHOW);
  p->Show();
  // Asked for twice while open: neither call may build another dialog or put this one back to its
  // inactive starting state.
  EXPECT_EQ(PopupNoInternet::getInstance(), p);
  EXPECT_EQ(PopupNoInternet::getInstance(), p);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_TRUE(PopupNoInternet::IS_SHOW);
}

TEST_F(NoInternetTest, ContinueRetriesAndReopensWhileOffline) {
  Online(false);
  MyInternetManager::getInstance()->StartFlowCheckInternet();
  // The first check needs up to about six seconds before it gives up and opens the dialog.
  Run(6.1);
  ASSERT_TRUE(DialogUp());
  Run(1);
  PopupNoInternet::instance->m_BtnContinue->Press();
  // The flag drops within the press itself. The picture is checked a second later, when the
  // closing animation has had its time.
  EXPECT_FALSE(PopupNoInternet::IS_SHOW);
  Run(1);
  EXPECT_FALSE(DialogUp());
  // With the second already run this makes 6.2 s since the press, enough for the retry to fail and
  // open the dialog again.
  Run(5.2);
  EXPECT_TRUE(DialogUp());

  Online(true);
  PopupNoInternet::instance->m_BtnContinue->Press();
  // Longer than the 6.2 s after which the offline retry reopened the dialog, so a dialog still
  // closed now means that the retry found the connection.
  Run(7);
  EXPECT_FALSE(DialogUp());
}

TEST_F(NoInternetTest, PeriodicChecksOfAConnectedDeviceShowNothing) {
  Online(false);
  MyInternetManager::getInstance()->StartFlowCheckInternet();
  Run(6.5);
  ASSERT_TRUE(DialogUp());
  Online(true);
  // Starting the check again with the connection back is what closes the open dialog here; no
  // button is pressed.
  MyInternetManager::getInstance()->StartFlowCheckInternet();
  Run(1);
  ASSERT_FALSE(DialogUp());
  // Through the next periodic check the closed panel stays at scale 0.
  auto* panel = PopupNoInternet::instance->popup->transform();
  float largest = 0;
  // Measured on the real clock, because game time stands still in this fixture.
  double end = engine::Time::realtimeSinceStartup + 31;
  while (engine::Time::realtimeSinceStartup < end) {
    world->Step();
    // The largest scale over all the frames is kept. A panel that popped up briefly and closed
    // again would go unnoticed by a look at the end alone.
    largest = std::max(largest, panel->localScale().x);
  }
  EXPECT_EQ(largest, 0);
  EXPECT_FALSE(PopupNoInternet::instance->popupBG->gameObject()->activeSelf());
}

// ---- logo animation and reward icon ---------------------------------------------

class LogoTest : public CoverTest {
 protected:
  // Builds a logo whose animations have known lengths, 0.5 s for intro and 0.4 s for idle, which
  // the times in the tests rely on. The file must be written before it is loaded, and the graphic
  // needs its data before Initialize.
  void SetUp() override {
    CoverTest::SetUp();
    WriteAsset("Spine/Logo.skeleton.json",
               R"({"name": "Logo", "animations": {"intro": {"duration": 0.5}, "idle": {"duration": 0.4}}})");
    auto* go = engine::GameObject::CreateUI("Logo");
    graphic = go->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = engine::Resources::Load<engine::spine::SkeletonData>("Spine/Logo");
    graphic->Initialize(true);
    logo = go->AddComponent<LogoAnim>();
    logo->skelGraphic = graphic;
    world->Step();
  }
  engine::SkeletonGraphic* graphic = nullptr;
  LogoAnim* logo = nullptr;
};

TEST_F(LogoTest, FinishActionRunsOncePerPlay) {
  int finished = 0;
  logo->ShowAnim("intro", [&] { ++finished; });
  EXPECT_EQ(graphic->AnimationState()->GetCurrent(0)->AnimationName(), "intro");
  EXPECT_FALSE(graphic->AnimationState()->GetCurrent(0)->Loop);
  // 0.45 s is just short of the intro's 0.5 s, and the next 0.1 s passes its end, so the action
  // must run between the two checks.
  Run(0.45);
  EXPECT_EQ(finished, 0);
  Run(0.1);
  EXPECT_EQ(finished, 1);
  logo->SetRepeatAnim("idle");
  // Two seconds hold about five idle loops. The count stays at 1 because the action is gone after
  // its first run.
  Run(2);  // every loop completes; none finds an action
  EXPECT_EQ(finished, 1);
}

TEST_F(LogoTest, FirstAnimationThenTheSecondLoopsWithoutBlend) {
  logo->ShowAnimAndRepeat("intro", "idle");
  // The intro ends at 0.5 s, so at 0.6 s the idle animation has just taken over.
  Run(0.6);
  auto* entry = graphic->AnimationState()->GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->AnimationName(), "idle");
  EXPECT_TRUE(entry->Loop);
  // No blending time: the idle pose replaces the last intro pose at once.
  EXPECT_EQ(entry->MixDuration, 0);
  // The action that made the switch must be cleared, or each finished idle loop would set it off
  // again. The further second below covers at least two such loops.
  EXPECT_FALSE(logo->OnAnimFinish);
  Run(1);
  EXPECT_EQ(graphic->AnimationState()->GetCurrent(0)->AnimationName(), "idle");
}

TEST_F(LogoTest, RewardIconFromPathOrSprite) {
  WriteAsset("Images/UI/Icon/coin.sprite.json", R"({"shape": "circle", "size": [32, 32], "color": "#FFD700FF"})");
  auto* go = engine::GameObject::CreateUI("Coin");
  auto* icon = go->AddComponent<CoinMoveFxImage>();
  icon->imgIcon = go->AddComponent<engine::Image>();
  icon->LoadImage("coin", "Images/UI/Icon/coin");
  ASSERT_TRUE(icon->imgIcon->sprite);
  EXPECT_EQ(icon->imgIcon->sprite->path, "Images/UI/Icon/coin");
  // The second overload takes a ready sprite, so the image must hold this very object and not a
  // copy or one loaded from a path.
  auto other = std::make_shared<engine::Sprite>();
  icon->LoadImage(other);
  EXPECT_EQ(icon->imgIcon->sprite, other);
}

// ---- the covers as drawn ----------------------------------------------------------

class CoverRenderTest : public CoverTest {
 protected:
  void SetUp() override {
    CoverTest::SetUp();
    engine::Screen::SetResolution(540, 960);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // The background is light, with red at 0.96 or about 245 of 255. The dark pixels expected in
    // the tests can then come from the covers and not from an empty scene.
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.96f, 0.9f, 0.78f, 1};
    world->GetSystem<engine::RenderSystem>().AttachSurface();
  }
  void TearDown() override {
    engine::Screen::Reset();
    CoverTest::TearDown();
  }
  // The frame as PNG in the data folder, copied to $GAME_SCREENSHOT_DIR
  // when that is set (for a person to look at).
  const engine::Texture2D& Capture(const std::string& name) {
    // The screenshot is requested first and taken by the step that follows, so the file exists by
    // the time it is copied.
    engine::ScreenCapture::CaptureScreenshot(name);
    world->Step();
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR"))
      std::filesystem::copy_file(dataDir / name, std::filesystem::path(dir) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    // A reference to the render system's own last frame, not a copy. Read the pixels wanted before
    // stepping the world again.
    return world->GetSystem<engine::RenderSystem>().lastFrame();
  }
  // Takes the point as fractions of the width and height, both below 1: on a frame 540 wide, 0.5
  // gives column 270, while 1 would give 540, one past the last column.
  static engine::Color32 At(const engine::Texture2D& t, float fx, float fy) {
    return t.GetPixel32(static_cast<int>(fx * t.width()), static_cast<int>(fy * t.height()));
  }
};

TEST_F(CoverRenderTest, NoInternetDialogAndTransitionAsDrawn) {
  PopupNoInternet::getInstance()->Show();
  Run(0.6, 0.1f);
  const auto& dialog = Capture("no_internet.png");
  ASSERT_EQ(dialog.width(), 540);
  auto corner = At(dialog, 0.02f, 0.02f);  // the dimmed game behind
  // The bare background would have a red of about 245 here, so a value under 160 shows that the
  // dialog dims what lies behind it.
  EXPECT_LT(corner.r, 160);
  auto panel = At(dialog, 0.5f, 0.52f);  // the dialog's light panel
  EXPECT_GT(panel.r, 230);
  EXPECT_GT(panel.g, 220);
  // Closed and given time to go, so that the next picture shows the transition without the dialog.
  PopupNoInternet::instance->Hide();
  Run(0.6, 0.1f);

  PopupScreenTransition::getInstance()->Show(1, nullptr, nullptr, false);
  Run(1.2, 0.1f);
  const auto& cover = Capture("transition.png");
  auto bg = At(cover, 0.05f, 0.95f);  // the dark cover over everything
  EXPECT_LT(bg.r, 80);
  EXPECT_LT(bg.b, 40);
  auto page = At(cover, 0.42f, 0.635f);  // the open book above the message
  EXPECT_GT(page.r, 220);
  EXPECT_GT(page.g, 200);
}

TEST_F(CoverRenderTest, LoadingScreenAsDrawn) {
  auto* s = ScreenLoading::getInstance();
  ASSERT_TRUE(s);
  s->AnimShow(true);
  // The two samples below lie on either side of the end of a bar filled to 0.6: columns 162 and
  // 405 of 540, both in row 110, which is 220 / 1920 of the height 960.
  s->UpdateProgress(0.6f);
  Run(0.1, 0.1f);
  const auto& frame = Capture("loading_screen.png");
  auto filled = At(frame, 0.3f, 220.f / 1920.f);   // the bar's filled part
  auto empty = At(frame, 0.75f, 220.f / 1920.f);   // and the rest
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(empty.r, 160);
}

}  // namespace
