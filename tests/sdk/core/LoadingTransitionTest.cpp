// The loading overlay around interstitials (fade, wait, follow-up, safety
// hide), the motion scripts and the no-internet panel.
#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/LoadingTransition.h"
#include "sdk/core/SdkFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

using sdk::LoadingTransition;

// Runs the overlay's routines as the ad manager does: on an object of its own.
class RoutineHost : public engine::Script {
  ENGINE_OBJECT(RoutineHost, engine::Script)
};
ENGINE_REGISTER_IN_PROGRAM(RoutineHost)

class LoadingTransitionTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The instance pointer is static, and Make relies on the new overlay registering itself there
    // when it wakes.
    LoadingTransition::Instance = nullptr;
  }
  void TearDown() override {
    LoadingTransition::Instance = nullptr;
    SdkTest::TearDown();
  }
  // Builds the overlay while it is inactive, because waking already uses the parts: it sets the
  // canvas order, takes the first child as the ad visual and hides the object. The references and
  // fade flags must therefore be in place before SetActive(true).
  void Make(bool fadeIn = true, bool fadeOut = false) {
    overlay = world->CreateGameObject("Overlay", nullptr, true);
    overlay->SetActive(false);
    canvas = overlay->AddComponent<engine::Canvas>();
    group = overlay->AddComponent<engine::CanvasGroup>();
    raycaster = overlay->AddComponent<engine::GraphicRaycaster>();
    visual = world->CreateGameObject("LoadingAds", overlay->transform(), true);
    visual->SetActive(false);
    lt = overlay->AddComponent<LoadingTransition>();
    lt->canvasGroup = group;
    lt->graphicRaycaster = raycaster;
    lt->fadeIn = fadeIn;
    lt->fadeOut = fadeOut;
    overlay->SetActive(true);  // wakes: registers and hides itself
    host = world->CreateGameObject("Host")->AddComponent<RoutineHost>();
  }
  // Steps of 0.02 s. The tests look a little before and a little after a deadline, since an event
  // can only fall on a step.
  void Run(double seconds) { world->StepSeconds(seconds, 0.02f); }

  engine::GameObject* overlay = nullptr;
  engine::GameObject* visual = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::GraphicRaycaster* raycaster = nullptr;
  LoadingTransition* lt = nullptr;
  RoutineHost* host = nullptr;
};

TEST_F(LoadingTransitionTest, WakingRegistersItAboveEveryCanvasAndHidesIt) {
  Make();
  EXPECT_EQ(LoadingTransition::Instance.get(), lt);
  EXPECT_EQ(canvas->sortingOrder, 999);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(lt->loadingAds.get(), visual) << "the first child is the ad visual";
  // Nothing here moved the overlay, so it sits in the persistent scene by its own doing or by the
  // way it was created.
  EXPECT_EQ(overlay->scene(), &world->PersistentScene());
  Run(5);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LoadingTransitionTest, LoadingInFadesOverAThirdOfASecondThenWaitsTheRemoteDelay) {
  engine::PlayerPrefs::SetFloat("delay_after_in_load_before_ads", 2);
  Make();
  engine::Time::timeScale = 0;  // real time throughout
  auto c = host->StartCoroutine(lt->LoadingIn(0));
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(visual->activeSelf());
  EXPECT_TRUE(raycaster->enabled());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Run(0.16);
  // 0.16 s into a fade of 0.3 s is an alpha of about 0.53. The wide bounds leave room for a step
  // more or less.
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.8f);
  Run(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Run(1.8);
  // 2.16 s have passed, short of the 2.3 s in total; the next 0.2 s lead past them.
  EXPECT_TRUE(c.IsRunning()) << "0.3 s of fade and 2 s of wait";
  Run(0.2);
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(overlay->activeSelf());
  // This comes to 4.76 s, just before the safety hide at 5 s, and the 0.3 s after it to 5.06 s.
  Run(2.4);
  EXPECT_TRUE(overlay->activeSelf());
  Run(0.3);
  EXPECT_FALSE(overlay->activeSelf()) << "the safety timer hides it 1 + 2 x 2 s after the show";
  engine::Time::timeScale = 1;
}

TEST_F(LoadingTransitionTest, WithoutFadeInItEndsAtOnceInvisibleButBlocking) {
  Make(false);
  auto c = host->StartCoroutine(lt->LoadingIn(0));
  // The routine runs to its end inside StartCoroutine, before any step of the world. The alpha
  // stays 0, yet the raycaster already takes the touches.
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_TRUE(raycaster->enabled());
}

TEST_F(LoadingTransitionTest, ASecondShowStartsNoSecondSafetyTimer) {
  Make(false);
  host->StartCoroutine(lt->LoadingIn(0));
  Run(1);
  host->StartCoroutine(lt->LoadingIn(0));
  // 2.9 s after the first show and 1.9 s after the second. A timer started anew would hide the
  // overlay only at 4 s, so the check at 3.1 s tells the two apart.
  Run(1.9);
  EXPECT_TRUE(overlay->activeSelf());
  Run(0.2);
  EXPECT_FALSE(overlay->activeSelf()) << "hidden 3 s after the first show";
}

TEST_F(LoadingTransitionTest, TurningOffTheForcedHideHoldsForOneShowing) {
  Make(false);
  lt->SetTurnOffForceHide(true);
  host->StartCoroutine(lt->LoadingIn(0));
  // Past the 3 s at which the safety timer would have hidden it.
  Run(4);
  EXPECT_TRUE(overlay->activeSelf());
  lt->Hide();
  // Hide clears the flag, so the next showing is guarded by the timer again.
  EXPECT_FALSE(lt->TurnOffForceHide());
  host->StartCoroutine(lt->LoadingIn(0));
  Run(3.1);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LoadingTransitionTest, LoadingOutRunsTheFollowUpOnceThenHides) {
  struct Row {
    bool fadeOut;
    double actionAt;  // real seconds after the call
    // The fade out takes 0.3 s and starts after the follow-up has run: 0.5 + 0.3 = 0.8.
    double hiddenAt;
  } rows[] = {{false, 0, 0}, {true, 0.5, 0.8}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.fadeOut);
    Make(true, r.fadeOut);
    host->StartCoroutine(lt->LoadingIn(0));
    Run(1.5);
    int ran = 0;
    // The negative start value would show that the follow-up never ran, as a real time after the
    // call cannot be below zero.
    double start = engine::Time::realtimeSinceStartup, ranAt = -1;
    host->StartCoroutine(lt->LoadingOut([&] {
      ++ran;
      ranAt = engine::Time::realtimeSinceStartup - start;
    }));
    if (!r.fadeOut) {
      world->Step(0.02f);
      EXPECT_EQ(ran, 1) << "at the end of the frame";
      EXPECT_FALSE(overlay->activeSelf());
    } else {
      // At 0.6 s the follow-up is done and the fade is about a third through; another 0.3 s leads
      // to 0.9 s, past its end.
      Run(0.6);
      EXPECT_EQ(ran, 1);
      EXPECT_NEAR(ranAt, r.actionAt, 0.05);
      EXPECT_TRUE(overlay->activeSelf()) << "fading out";
      EXPECT_LT(group->alpha, 1);
      // Touches go through to the game as soon as the fade begins, not only when the overlay is
      // gone.
      EXPECT_FALSE(raycaster->enabled());
      Run(0.3);
      EXPECT_FALSE(overlay->activeSelf());
    }
    Run(1);
    EXPECT_EQ(ran, 1);
    // The next row builds its own overlay and host, so these must go first, together with the
    // static pointer to the old one.
    world->DestroyImmediate(overlay);
    world->DestroyImmediate(host->gameObject());
    LoadingTransition::Instance = nullptr;
  }
}

TEST_F(SdkTest, TheSnapSpinnerStepsAndTheSmoothOneTurnsOnRealTime) {
  auto* go = world->CreateGameObject("Spinner");
  auto* snap = go->AddComponent<sdk::RotateScriptSnap>();
  (void)snap;
  auto* go2 = world->CreateGameObject("Smooth");
  go2->AddComponent<sdk::RotateScriptSmooth>();
  // With game time halted, any turning must come from real time.
  engine::Time::timeScale = 0;
  world->StepSeconds(0.41, 0.01f);
  // Four steps of -45 degrees, whatever the angle's normal form.
  EXPECT_NEAR(std::fmod(go->transform()->localEulerAngles().z + 720.0, 360.0), 180, 0.01);
  // The total is 0.81 s, just past the eighth step, and 8 x 45 is a full turn. The extra 0.01 s
  // keeps the reading off the moment of the step itself.
  world->StepSeconds(0.4, 0.01f);
  EXPECT_NEAR(std::fmod(go->transform()->localEulerAngles().z + 720.0, 360.0), 0, 0.01) << "a full turn in 0.8 s";
  EXPECT_GT(std::fabs(go2->transform()->localEulerAngles().z), 1);
  engine::Time::timeScale = 1;
}

TEST_F(SdkTest, TheFadeScriptPulsesBetweenItsBoundsWithHolds) {
  auto* go = world->CreateGameObject("Pulse", nullptr, true);
  go->SetActive(false);
  auto* img = go->AddComponent<engine::Image>();
  auto* fade = go->AddComponent<sdk::FadeScript>();
  fade->img = img;
  go->SetActive(true);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  world->StepSeconds(0.5, 0.01f);
  // Halfway through a rise of one second from 0.1 to 1, which gives 0.55.
  EXPECT_NEAR(img->color.a, 0.1f + 0.5f * 0.9f, 0.03f);
  world->StepSeconds(0.6, 0.01f);  // past the top: holding at 0.2 s
  float held = img->color.a;
  EXPECT_GT(held, 0.9f);
  // 1.7 s in all: the rise of 1 s and the hold are over.
  world->StepSeconds(0.6, 0.01f);  // falling
  EXPECT_LT(img->color.a, held);
  engine::Time::timeScale = 0;
  float frozen = img->color.a;
  world->StepSeconds(1, 0.01f);
  EXPECT_FLOAT_EQ(img->color.a, frozen) << "the pulse runs on the game clock";
  engine::Time::timeScale = 1;
}

TEST_F(SdkTest, TheNoInternetPanelPausesTheGameAndItsContinueRearmsTheWatch) {
  MakeKernelWithAnalytics();
  // Gives the kernel time to finish loading before the watch on the connection is used.
  world->StepSeconds(2, 0.05f);
  auto* root = world->CreateGameObject("NoInternet", nullptr, true);
  auto* popup = world->CreateGameObject("Popup", root->transform(), true);
  auto* button = world->CreateGameObject("Continue", popup->transform(), true)->AddComponent<engine::Button>();
  auto* panel = root->AddComponent<sdk::NoInternetPanel>();
  panel->popup = popup;
  panel->continueButton = button;
  std::vector<bool> pauses;
  sdk::Kernel::NeedPauseGame.Add([&](bool p) { pauses.push_back(p); });
  // The panel hides its popup by itself once it has started.
  world->Step();
  EXPECT_FALSE(popup->activeSelf());
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  sdk::Kernel::StartCheckConnectInternet();
  EXPECT_TRUE(popup->activeSelf());
  button->Press();
  EXPECT_FALSE(popup->activeSelf());
  // Showing the panel asks for a pause, and the continue button takes it back, one call each.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  // Still offline: the next check after the gap shows it again.
  world->StepSeconds(31, 0.1f);
  EXPECT_TRUE(popup->activeSelf());
  // Back online and back in the app: it goes by itself.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::Application::SetFocus(false);
  // Regaining focus triggers the check; the return of the connection alone is not what this test
  // relies on.
  engine::Application::SetFocus(true);
  EXPECT_FALSE(popup->activeSelf());
  // Only the last entry counts here, because the second showing has added entries of its own.
  EXPECT_EQ(pauses.back(), false);
}
