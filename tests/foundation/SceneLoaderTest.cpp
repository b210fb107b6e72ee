// The scene loader: which covers a change goes under, when the interstitial
// is asked for, when the player's row is written, and the progress load.
#include <optional>

#include "foundation/SceneFixture.h"
#include "foundation/data/DBService.h"

using namespace game;

namespace {

// Replaces the cover hooks with recorders and lets a test decide when the transition has appeared,
// by calling the action it was handed. A scene change then runs in stages: cover, optional
// interstitial, row write, load, cover removed, with checks between them. The cached level is
// changed without saving, so a matching stored level proves that the loader wrote the row. The
// base fixture saves the hooks before they are replaced here and restores them afterwards.
class SceneLoaderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    auto& hooks = InterfaceHooks::Get();
    hooks.ShowScreenTransition = [this](float timeWait, std::function<void()> onAppear, std::function<void()> onHide,
                                        bool autoHide) {
      ++transitionShows;
      showArgs = {timeWait, autoHide, static_cast<bool>(onHide)};
      pendingAppear = std::move(onAppear);
    };
    hooks.HideScreenTransition = [this](float delay) { hideDelays.push_back(delay); };
    hooks.HideLoading = [this] { ++loadingHides; };
  }
  // The row as stored in the file (not the cached copy).
  int StoredLevel() {
    // Matches on the player's uid, as the list may hold other rows. With no such row the result is
    // -1, which none of the levels used here equals.
    for (auto& row : DBService::getInstance()->GetList<DBGameData>())
      if (row->uid == DBHelper::GetGameData()->uid) return row->level;
    return -1;
  }
  // The cached row changed without saving it.
  void ChangeCachedLevel(int level) { DBHelper::GetGameData()->level = level; }

  struct ShowArgs {
    float timeWait;
    bool autoHide;
    bool hasOnHide;
  };
  int transitionShows = 0, loadingHides = 0;
  // Empty until the transition is first asked for, so reading the arguments has to be guarded.
  std::optional<ShowArgs> showArgs;
  std::function<void()> pendingAppear;
  std::vector<float> hideDelays;
};

TEST_F(SceneLoaderTest, CoversInterstitialAndRowWriteByMode) {
  struct Case {
    bool showLoading, showInter;
    bool transition;     // the change runs behind the transition
    bool interstitial;   // an interstitial is asked for
  } cases[] = {
      {true, true, true, true},
      {true, false, true, false},
      {false, true, false, false},  // without the transition the interstitial flag is ignored
      {false, false, false, false},
  };
  // Raised before each load, giving 11 to 14, so a level stored by an earlier case cannot pass for
  // a new write.
  int level = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "showLoading " << c.showLoading << " showInter " << c.showInter);
    // Alternates between the two scenes, so the target's marker is absent when the case begins and
    // its appearance means a real load.
    const char* target = SceneActive("HomeMarker") ? "SceneGame" : "SceneHome";
    const char* marker = std::string(target) == "SceneHome" ? "HomeMarker" : "GameMarker";
    transitionShows = loadingHides = 0;
    hideDelays.clear();
    std::vector<std::string> placements;
    std::function<void()> adClosed;
    // The action is kept instead of called, which holds the ad open until the test closes it. The
    // lambda refers to locals of this case and is replaced in the next one.
    MySceneManager::s_ShowInterstitial = [&](const std::string& placement, std::function<void()> action,
                                             bool adBreak) {
      placements.push_back(placement);
      EXPECT_FALSE(adBreak);
      adClosed = std::move(action);
    };
    int before = StoredLevel();
    ChangeCachedLevel(++level);
    // The loader must set the scale back to 1 itself, whichever covers are used.
    engine::Time::timeScale = 0;  // a paused game

    MySceneManager::LoadScene(target, c.showLoading, c.showInter, "");
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(transitionShows, c.transition ? 1 : 0);
    if (c.transition) {
      ASSERT_TRUE(showArgs);
      EXPECT_EQ(showArgs->timeWait, 1);
      EXPECT_FALSE(showArgs->autoHide);
      EXPECT_FALSE(showArgs->hasOnHide);
      // Nothing loads or is written before the transition has appeared.
      EXPECT_EQ(StoredLevel(), before);
      // Half a second of frames shows that the change really waits for the action and is not just
      // slow.
      Run(0.5);
      EXPECT_FALSE(SceneActive(marker));
      ASSERT_TRUE(pendingAppear);
      // Taken out of the member before it is called, so the action could ask for another
      // transition without overwriting the function that is running.
      auto appear = std::move(pendingAppear);
      appear();
      if (c.interstitial) {
        EXPECT_EQ(placements, std::vector<std::string>{""});
        EXPECT_EQ(StoredLevel(), before);  // the ad is still up
        Run(0.5);
        EXPECT_FALSE(SceneActive(marker));
        ASSERT_TRUE(adClosed);
        adClosed();
      }
    }
    // No frame has run since the action that released the load, so the write has to happen within
    // that call.
    EXPECT_EQ(StoredLevel(), level);  // written as the load starts
    EXPECT_TRUE(RunUntil([&] { return SceneActive(marker); }));
    EXPECT_EQ(MySceneManager::GetCurScene(), target);
    if (!c.interstitial) {
      EXPECT_TRUE(placements.empty());
    }
    // The cover goes away shortly after the scene is in. A change behind the transition hides it
    // once with a delay of 0.5; any other change hides the loading cover once instead.
    Run(0.1);
    EXPECT_EQ(hideDelays, c.transition ? std::vector<float>{0.5f} : std::vector<float>{});
    EXPECT_EQ(loadingHides, c.transition ? 0 : 1);
  }
}

// An interstitial is asked for but this test installs none, so the load must follow straight from
// the transition's action.
TEST_F(SceneLoaderTest, WithoutAnInterstitialFrontTheChangeGoesOn) {
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, true, true, "");
  ASSERT_TRUE(pendingAppear);
  pendingAppear();
  EXPECT_TRUE(RunUntil([] { return SceneActive("HomeMarker"); }));
}

TEST_F(SceneLoaderTest, WithoutATransitionTheSceneStillChanges) {
  // With no hook there is nobody to report that the cover has appeared. The loader must log this
  // and load anyway, or the change would wait for ever.
  InterfaceHooks::Get().ShowScreenTransition = nullptr;
  MySceneManager::LoadScene(SceneConfig::SCENE_GAME, true, false, "");
  EXPECT_TRUE(log.Contains("no screen transition"));
  EXPECT_TRUE(RunUntil([] { return SceneActive("GameMarker"); }));
}

TEST_F(SceneLoaderTest, UnknownSceneStillTakesTheTransitionAway) {
  // Puts a known scene in place first, so the failed change below has something to leave standing.
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, false, false, "");
  ASSERT_TRUE(RunUntil([] { return SceneActive("HomeMarker"); }));
  MySceneManager::LoadScene("SceneNowhere", true, false, "");
  pendingAppear();
  Run(0.5);
  // The cover is hidden even though nothing was loaded; otherwise the player would be stuck behind
  // it.
  EXPECT_EQ(hideDelays, std::vector<float>{0.5f});
  EXPECT_TRUE(log.Contains("SceneNowhere"));
  EXPECT_TRUE(SceneActive("HomeMarker"));
}

TEST_F(SceneLoaderTest, ProgressLoadRunsWhilePausedAndEndsAtOne) {
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  std::vector<float> reports;
  std::string sceneAtFinish;
  int finishes = 0;
  MySceneManager* loader = MySceneManager::getInstance();
  // Set beforehand so that the check after the finish can see the load clear the flag.
  loader->SetContinueRequest(true);
  ChangeCachedLevel(42);
  engine::Time::timeScale = 0;  // the fake phase counts real time
  loader->LoadSceneAsync(
      SceneConfig::SCENE_GAME, [&](float p) { reports.push_back(p); },
      [&] {
        ++finishes;
        sceneAtFinish = MySceneManager::GetCurScene();
      });
  // Checked before any frame is stepped: the row is written in the call, ahead of the progress
  // phase.
  EXPECT_EQ(StoredLevel(), 42);
  ASSERT_TRUE(RunUntil([&] { return finishes > 0; }, 2));
  // More frames after the finish would reveal a finish action that is called twice.
  Run(0.5);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(sceneAtFinish, "SceneGame");  // the finish action runs in the new scene
  EXPECT_FALSE(loader->m_ContinueRequestExist);
  // Stops the test here if there are too few reports, because the lines below index into the list.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front(), 0);
  EXPECT_EQ(reports.back(), 1);
  EXPECT_GT(reports[1], 0);  // the fake phase moved the bar
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]) << i;
  // Progress stays below 0.9 while loading and then jumps to exactly 1, so a value in between is
  // an error.
  for (float p : reports) EXPECT_TRUE(p < 0.9f || p == 1.f) << p;
  EXPECT_TRUE(log.Contains("<color=cyan>Loading Scene: progress 10</color>"));
  EXPECT_TRUE(log.Contains("load done"));
}

TEST_F(SceneLoaderTest, LoadingScreenEntryWritesTheRow) {
  std::vector<std::string> screens;
  // Stands in for the loading screen and loads nothing, so the stored level can only come from the
  // entry point itself.
  InterfaceHooks::Get().LoadSceneWithLoadingScreen = [&](const std::string& scene, bool autoHide, bool) {
    EXPECT_TRUE(autoHide);
    screens.push_back(scene);
  };
  ChangeCachedLevel(7);
  MySceneManager::LoadSceneWithLoadingScreen(SceneConfig::SCENE_HOME, true, false);
  EXPECT_EQ(screens, std::vector<std::string>{"SceneHome"});
  EXPECT_EQ(StoredLevel(), 7);
}

}  // namespace
