// The screen transition over the scene loader's changes, its real-time
// timeline and repeated shows, and the loading screen.
#include <nlohmann/json.hpp>

#include "ui/UiTestSupport.h"

using namespace game;

namespace {

class TransitionTest : public CoverTest {
 protected:
  PopupScreenTransition* T() { return PopupScreenTransition::instance.get(); }
  bool Covering() { return T() && T()->bgTransparent && T()->bgTransparent->activeSelf(); }
  bool Hiding() { return T() && T()->hideTask.IsRunning(); }
};

TEST_F(TransitionTest, SceneChangeTimelineInRealTime) {
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, true, true, "");
  engine::Time::timeScale = 0;  // the game pauses meanwhile: nothing here waits for it
  ASSERT_TRUE(T());
  EXPECT_EQ(T()->gameObject()->name(), "PopupScreenTransition");
  EXPECT_EQ(T()->m_Anim->AnimationState()->GetCurrent(0)->AnimationName(), "Appear");
  EXPECT_TRUE(Covering());
  Run(1);
  EXPECT_NEAR(T()->m_ImgBG->color.a, 1, 1e-4);
  EXPECT_EQ(T()->m_Anim->AnimationState()->GetCurrent(0)->AnimationName(), "Idle");
  Run(1.45);
  EXPECT_FALSE(SceneActive("HomeMarker"));  // 2.45 s: not yet appeared
  ASSERT_TRUE(RunUntil([] { return SceneActive("HomeMarker"); }, 1));
  double loaded = engine::Time::realtimeSinceStartup;
  EXPECT_LT(loaded, 2.7);
  EXPECT_TRUE(Covering());
  RunUntil([&] { return Hiding(); }, 1);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup - loaded, 0.5, 0.04);  // hides 0.5 s after the load
  EXPECT_EQ(T()->m_Anim->AnimationState()->GetCurrent(0)->AnimationName(), "Disappear");
  double hideStart = engine::Time::realtimeSinceStartup;
  RunUntil([&] { return !Covering(); }, 2);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup - hideStart, 1, 0.04);  // input free 1 s later
  EXPECT_NEAR(T()->m_ImgBG->color.a, 0, 1e-4);
  EXPECT_TRUE(T()->gameObject()->activeSelf());  // the overlay itself stays

  EXPECT_FALSE(EventLine("loading_start").empty());
  std::string complete = EventLine("loading_complete");
  ASSERT_FALSE(complete.empty());
  auto j = nlohmann::json::parse(complete);
  std::string seconds = j.dump();
  EXPECT_NE(seconds.find("\"time_loading\":\"3\""), std::string::npos) << seconds;
}

TEST_F(TransitionTest, InterstitialRunsBetweenAppearAndLoad) {
  std::vector<std::string> placements;
  std::function<void()> adClosed;
  MySceneManager::s_ShowInterstitial = [&](const std::string& placement, std::function<void()> action, bool) {
    placements.push_back(placement);
    adClosed = std::move(action);
  };
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, true, true, "");
  Run(2.55);
  EXPECT_EQ(placements, std::vector<std::string>{""});
  Run(3);  // the ad is up: the overlay waits behind it
  EXPECT_FALSE(SceneActive("HomeMarker"));
  EXPECT_TRUE(Covering());
  adClosed();
  EXPECT_TRUE(RunUntil([] { return SceneActive("HomeMarker"); }, 1));
  EXPECT_TRUE(RunUntil([&] { return !Covering(); }, 2));

  placements.clear();
  MySceneManager::LoadScene(SceneConfig::SCENE_GAME, true, false, "");  // the level choice: no interstitial
  EXPECT_TRUE(RunUntil([] { return SceneActive("GameMarker"); }, 3));
  EXPECT_TRUE(placements.empty());
}

TEST_F(TransitionTest, AutoHideStartsAfterWaitPlusHalfASecond) {
  auto* t = PopupScreenTransition::getInstance();
  int appears = 0, hides = 0;
  t->Show(1, [&] { ++appears; }, [&] { ++hides; }, true);
  Run(3.95);
  EXPECT_EQ(appears, 1);
  EXPECT_EQ(hides, 0);
  Run(0.1);  // 2.5 + 1 + 0.5
  EXPECT_EQ(hides, 1);
}

TEST_F(TransitionTest, EachShowCallsBackOnceAndKeepsTheCoverUp) {
  auto* t = PopupScreenTransition::getInstance();
  int first = 0, second = 0;
  t->Show(1, [&] { ++first; }, nullptr, false);
  Run(1);
  t->Show(1, [&] { ++second; }, nullptr, false);  // a second change asked for meanwhile
  Run(1.6);
  EXPECT_EQ(first + second, 0);
  Run(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  Run(3);
  EXPECT_EQ(second, 1);

  // A hide still waiting for its delay does not take the next change's cover away.
  t->HidePopup(0.5f);
  Run(0.2);
  t->Show(1, nullptr, nullptr, false);
  Run(2);
  EXPECT_FALSE(Hiding());
  EXPECT_TRUE(Covering());

  // A Show during the hide routine stops it.
  t->HidePopup(0);
  RunUntil([&] { return Hiding(); }, 1);
  Run(0.3);
  t->Show(1, nullptr, nullptr, false);
  EXPECT_FALSE(Hiding());
  Run(1.5);
  EXPECT_TRUE(Covering());
}

TEST_F(TransitionTest, LoadingScreenBarFollowsTheLoadAndHides) {
  MySceneManager::LoadSceneWithLoadingScreen(SceneConfig::SCENE_GAME, true, false);
  auto* s = ScreenLoading::instance.get();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->m_Root->activeSelf());
  EXPECT_TRUE(s->m_PanelLoadingImg->activeSelf());
  EXPECT_TRUE(ScreenLoading::IS_SHOWING_LOADING_IMG);
  EXPECT_EQ(s->m_PrgBar->value, 0);
  EXPECT_TRUE(s->m_PrgBar->gameObject()->activeSelf());
  engine::Time::timeScale = 0;
  Run(1.7);
  EXPECT_FALSE(SceneActive("GameMarker"));
  ASSERT_TRUE(RunUntil([] { return SceneActive("GameMarker"); }, 1));
  world->Step();  // the load reports its end in the frame after the scene came in
  EXPECT_EQ(s->m_PrgBar->value, 1);
  EXPECT_FALSE(s->m_PrgBar->gameObject()->activeSelf());  // past 0.95
  Run(0.45);
  EXPECT_TRUE(s->m_Root->activeSelf());
  Run(0.1);
  EXPECT_FALSE(s->m_Root->activeSelf());
  EXPECT_FALSE(ScreenLoading::IS_SHOWING_LOADING_IMG);

  s->UpdateProgress(0.95f);
  EXPECT_TRUE(s->m_PrgBar->gameObject()->activeSelf());
  s->UpdateProgress(0.951f);
  EXPECT_FALSE(s->m_PrgBar->gameObject()->activeSelf());
}

}  // namespace
