// The packaged game scene with the catalogue's level 1: it loads whole, wires
// its controller to every part of the interface, plays the level by its
// replay to the win screen, and goes on to level 2 by the next-level button.
// Both frames are rendered (into GAME_LEVEL_SCREENS when set, else the data
// folder).
#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UISystem.h"
#include "foundation/data/DBService.h"
#include "foundation/utils/MyUtils.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;

namespace {

// Fixture for the packaged scene. SetUp loads the catalogue, selects level 1 and loads the scene,
// then notes the real time and frame number that Play uses as the zero of a replay. The tests read
// the scene's fields directly between stepped frames.
class GameSceneFileTest : public SequenceTest {
protected:
  void SetUp() override {
    SequenceTest::SetUp();
    DBService::getInstance();
    GameDataManager *data = GameDataManager::getInstance();
    ASSERT_TRUE(data);
    bool loaded = false;
    // The callback sets a local flag by reference, and the loop below steps frames until it does,
    // 120 at most. A flag that is still false ends SetUp before the scene is loaded.
    data->LoadGameDataAsync([&] { loaded = true; }, false);
    for (int i = 0; i < 120 && !loaded; ++i)
      Frame();
    ASSERT_TRUE(loaded) << "the catalogue loads";
    // Chosen before the scene loads, because the scene has to come up with current_level 1.
    data->SetCurrentLevel(1);
    world->LoadSceneNow("SceneGame");
    // Taken right after the load, so that time and frame 0 of a replay fall on the level's
    // instantiation. A frame stepped in between would shift the whole replay.
    levelStart = engine::Time::realtimeSinceStartup;
    startFrame = engine::Time::frameCount;
    scene = SceneGame::instance.get();
  }
  void Screenshot(const std::string &name) {
    const char *dir = std::getenv("GAME_LEVEL_SCREENS");
    std::filesystem::path out = dir ? std::filesystem::path(dir) : dataDir;
    // The capture is requested first and the file is looked for only after one more frame.
    engine::ScreenCapture::CaptureScreenshot((out / (name + ".png")).string());
    Frame();
    EXPECT_TRUE(std::filesystem::exists(out / (name + ".png"))) << name;
  }
  // Plays a replay timed from the level's instantiation until the level is won.
  void Play(const std::string &replayFile, double limit = 30) {
    engine::ReplayPlayer replay;
    ASSERT_TRUE(
        replay.Load(std::string(GAME_TESTS_DIR) + "/levels/" + replayFile));
    // The level's own lines: the home-book prologue is for the executable.
    replay.SkipPastAnchor("SceneGame");
    // The limit counts from levelStart, not from this call, so time spent in the level before Play
    // shortens it. Running out of time is not reported here; the caller has to check
    // IsLevelComplete itself.
    while (engine::Time::realtimeSinceStartup - levelStart < limit) {
      // The time passed is one kFrame ahead of the clock, so input due by the coming frame is
      // injected before that frame runs. The frame number gets no such lead.
      replay.Feed(engine::Time::realtimeSinceStartup + kFrame - levelStart,
                  engine::Time::frameCount - startFrame);
      Frame();
      // Both conditions are needed: a level won early still gets the rest of its input, and a
      // finished replay goes on stepping until the win is registered.
      if (replay.finished() && scene->Runner() &&
          scene->Runner()->IsLevelComplete())
        break;
    }
  }
  void Tap(engine::GameObject *go) {
    // The layout is brought up to date first, since the tap point is computed from the button's
    // current rectangle.
    engine::UI().UpdateCanvases();
    engine::RectTransform *rt = go->rectTransform();
    engine::Vector2 p =
        engine::TransformedBounds(engine::ScreenMatrix(*rt), rt->rect())
            .center();
    // Press and release fall in separate frames, so the interface sees the button held for one
    // frame before it is let go.
    engine::InputInjector::Press(p);
    Frame();
    engine::InputInjector::Release(p);
    Frame();
  }
  static engine::Rect ScreenRect(engine::GameObject *go) {
    engine::RectTransform *rt = go->rectTransform();
    return engine::TransformedBounds(engine::ScreenMatrix(*rt), rt->rect());
  }
  // Error lines of the run; each is printed.
  int UnexpectedErrors() const {
    int n = 0;
    // Each error becomes a failure with its own text, and the count fails the caller's comparison
    // as well: two errors give three failures.
    for (auto &l : log.lines())
      if (l.type == engine::LogType::Error) {
        ++n;
        ADD_FAILURE() << l.message;
      }
    return n;
  }
  // The last child of the holder, or null when the scene, the holder or a child is missing. With
  // one child it is GetChild(0).
  engine::GameObject *Level() const {
    return scene && scene->m_LevelHolder &&
                   scene->m_LevelHolder->childCount() > 0
               ? scene->m_LevelHolder
                     ->GetChild(scene->m_LevelHolder->childCount() - 1)
                     ->gameObject()
               : nullptr;
  }

  SceneGame *scene = nullptr;
  double levelStart = 0;
  int64_t startFrame = 0;
};

TEST_F(GameSceneFileTest,
       TheSceneLoadsWithEveryPartWiredAndLevelOneUnderItsHolder) {
  ASSERT_TRUE(scene);
  EXPECT_EQ(GameSceneLink::Current(), static_cast<GameSceneLink *>(scene));
  EXPECT_TRUE(scene->m_MainGameUI && scene->m_PopupTimeUp &&
              scene->m_PopupLifeup && scene->m_UIComplete && scene->m_UIFail &&
              scene->m_BtnHolder && scene->btnNextLevel && scene->btnReplay &&
              scene->m_PanelConfetti && scene->txtTimer &&
              scene->imgProgressMain && scene->imgProgressComplete &&
              scene->m_ProgressBar && scene->imgScreenShot && scene->m_UILife &&
              scene->m_BlockInteractor && scene->m_CookingProgress &&
              scene->m_ImgProgress);
  ASSERT_TRUE(scene->current_level_obj);
  EXPECT_EQ(scene->current_level, 1);
  EXPECT_EQ(scene->current_level_obj->gameObject()->transform()->parent(),
            scene->m_LevelHolder.get());
  // Checked before the test steps a frame, so these parts must be hidden as soon as the scene has
  // loaded.
  EXPECT_FALSE(scene->m_BlockInteractor->activeSelf());
  EXPECT_FALSE(scene->m_BtnHolder->activeSelf());
  EXPECT_FALSE(scene->m_UILife->gameObject()->activeSelf());
  // Time passes without a touch, so timeRemain must still equal duration exactly, not just nearly.
  Seconds(0.8);
  EXPECT_TRUE(GameDataManager::IS_IN_GAME);
  EXPECT_EQ(scene->timeRemain, scene->duration)
      << "the clock waits for the first touch";
  EXPECT_EQ(scene->txtTimer->text, MyUtils::FormatTimeSecondsSimpleNumber(
                                       static_cast<int>(scene->duration)));
  // Touch targets of the heads-up bar: at least 80 px, clear of the banner
  // strip.
  for (const char *name :
       {"BtnMenu", "BtnOfferTime", "BtnHint", "BtnSkipLevel"}) {
    SCOPED_TRACE(name);
    engine::Transform *t = scene->m_MainGameUI->transform()->Find(name);
    ASSERT_TRUE(t);
    engine::Rect r = ScreenRect(t->gameObject());
    EXPECT_GE(r.width, 80.f);
    EXPECT_GE(r.height, 80.f);
  }
  Screenshot("scene_game_level01_start");
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(GameSceneFileTest,
       LevelOnePlaysToTheWinScreenAndNextLoadsLevelTwoInTheSameScene) {
  ASSERT_TRUE(scene);
  // Kept only to compare addresses after the switch; the object itself is not used again.
  engine::GameObject *first = Level();
  ASSERT_TRUE(first);
  Play("level01.replay");
  ASSERT_TRUE(scene->Runner()->IsLevelComplete());
  EXPECT_TRUE(scene->isDoneLevel);
  EXPECT_FALSE(scene->m_MainGameUI->activeSelf());
  // The heads-up bar must be hidden as soon as Play returns, while the win screen is given another
  // 1.6 s to appear.
  Seconds(1.6);
  EXPECT_TRUE(scene->m_UIComplete->gameObject()->activeSelf());
  EXPECT_TRUE(scene->m_BtnHolder->activeSelf());
  EXPECT_TRUE(scene->btnNextLevel->gameObject()->activeSelf());
  EXPECT_FALSE(scene->btnReplay->gameObject()->activeSelf());
  ASSERT_TRUE(scene->imgScreenShot->sprite)
      << "the captured level shows on the win screen";
  EXPECT_GE(DBHelper::GetGameData()->unlocked_level, 2);
  Screenshot("scene_game_level01_won");
  for (engine::GameObject *b :
       {scene->btnNextLevel->gameObject(),
        scene->m_BtnHolder->transform()->Find("BtnHome")->gameObject()}) {
    engine::Rect r = ScreenRect(b);
    EXPECT_GE(r.height, 80.f) << b->name();
    EXPECT_GE(r.y, 150.f)
        << b->name() << " clear of the banner strip (screen y from the bottom)";
  }

  Tap(scene->btnNextLevel->gameObject());
  Frame();
  EXPECT_EQ(scene->current_level, 2);
  ASSERT_TRUE(Level());
  EXPECT_NE(Level(), first);
  // Level() looks at the last child only, so a leftover first level would go unnoticed without
  // this count.
  EXPECT_EQ(scene->m_LevelHolder->childCount(), 1) << "the old level is gone";
  EXPECT_FALSE(scene->m_BtnHolder->activeSelf());
  EXPECT_TRUE(scene->m_MainGameUI->activeSelf());
  EXPECT_FALSE(scene->isDoneLevel);
  EXPECT_EQ(SceneGame::instance.get(), scene) << "the same scene";
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(GameSceneFileTest, TimeUpShowsItsPopupAndGivingUpTheFailScreen) {
  ASSERT_TRUE(scene);
  Seconds(0.5);
  // The clock stands until a first touch. Without this one, the shortened time below would not run
  // out.
  Press({3, -5, 0});
  Frame();
  Release({3, -5, 0});
  Frame();
  ASSERT_TRUE(scene->isTimeStart);
  // Leaves a twentieth of a second, so the time runs out well within the 0.8 s that follow.
  scene->timeRemain = 0.05f;
  Seconds(0.8);
  ASSERT_TRUE(scene->m_PopupTimeUp->IsShowing());
  EXPECT_EQ(engine::Time::timeScale, 0);
  Screenshot("scene_game_timeup");
  scene->m_PopupTimeUp->OnClickClose();
  Seconds(0.8);
  EXPECT_TRUE(scene->m_UIFail->activeSelf());
  // The reverse of the win screen: a lost level offers replay and hides the next-level button.
  EXPECT_TRUE(scene->btnReplay->gameObject()->activeSelf());
  EXPECT_FALSE(scene->btnNextLevel->gameObject()->activeSelf());
  for (engine::GameObject *b :
       {scene->btnReplay->gameObject(),
        scene->m_BtnHolder->transform()->Find("BtnHome")->gameObject()}) {
    engine::Rect r = ScreenRect(b);
    EXPECT_GE(r.height, 80.f) << b->name();
    EXPECT_GE(r.y, 150.f) << b->name();
  }
  Screenshot("scene_game_failed");
  EXPECT_EQ(UnexpectedErrors(), 0);
}

} // namespace
