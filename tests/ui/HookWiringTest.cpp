// The hooks the interface's registration connects, as the test program's
// registration left them: each reaches its service. The popups' links reach
// the ads front (through to the ad manager's stand-in adapter), the sound
// cues and the scene loader; the ads front's and the foundation's hooks show
// the interface's loading blocker, countdown and toast; the home book opens
// the level card; the SDK's forced update and no-internet pause reach the
// update popup and the game scene.
#include <nlohmann/json.hpp>

#include "PopupFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/GameUtils.h"
#include "sdk/ads/AdsFixture.h"
#include "sdk/core/ForceUpdate.h"
#include "sdk/core/LoadingTransition.h"
#include "tracking/KravelAdsManager.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/Toast.h"
#include "ui/home/LevelBookFixture.h"
#include "ui/level/PopupInfoLevel.h"

// The ad stand-in with a medium rectangle that is always ready.
class MrecAdapter : public FakeAdapter {
  ENGINE_OBJECT(MrecAdapter, FakeAdapter)
 public:
  // Counting the calls lets a test tell a request that reached the adapter from one stopped on the
  // way: the number simply stays where it was.
  int mrecShows = 0, mrecHides = 0;
  void ShowMrecBanner() override { ++mrecShows; }
  void HideMrecBanner() override { ++mrecHides; }
  bool IsMrecBannerReady() override { return true; }
  static void Reflect(engine::TypeBuilder<MrecAdapter>&) {}
};
ENGINE_REGISTER_IN_PROGRAM(FakeAdapter)
ENGINE_REGISTER_IN_PROGRAM(MrecAdapter)

using namespace game;
using tracking::KravelAdsManager;

namespace {

// The tests call a hook at one end and look at the real receiver at the other. SetUp therefore
// replaces no interface hook; it changes just the SDK state and the platform services' delays.
class HookWiringTest : public LevelBookTest {
 protected:
  void SetUp() override {
    LevelBookTest::SetUp();
    ResetSdkKeepingPauseHook();
    // The services are copied, changed and set back as a whole, so everything but the two
    // latencies stays as it was configured before.
    auto c = *platform::Services::Get();
    c.latency = 0.05;
    c.remoteConfig.fetchLatency = 0.1;
    platform::Services::Set(c);
    // The version is a static that the forced-update test overwrites. Without this copy, later
    // tests in the same process would run as version 1.0.0.
    savedVersion = engine::Application::version;
  }
  void TearDown() override {
    // Undoes this fixture's own changes before the base class takes down what they were built on,
    // the reverse of the order in SetUp.
    engine::Application::version = savedVersion;
    ResetSdkKeepingPauseHook();
    // Static pointers outlive a test, so they are cleared here; otherwise the next test could find
    // a sound manager or config belonging to this one.
    SoundManager::instance = nullptr;
    SoundConfig::instance = nullptr;
    LevelBookTest::TearDown();
  }

  // A kernel whose ad manager has one stand-in adapter, stepped until the
  // adapter is ready.
  MrecAdapter* MakeAds() { return MakeKernelWithAdapter<MrecAdapter>(*world); }

  // Reads the static instance instead of calling getInstance, so that asking does not itself bring
  // a popup into being. A popup that does not exist, or has no blocker object, counts as not
  // blocking, and so does one under an inactive parent.
  static bool LoadingBlocks() {
    auto* p = PopupLoading::instance.get();
    return p && p->bgTransparent && p->bgTransparent->activeInHierarchy();
  }
  // An empty string means that no toast can be seen: there is none, it has no label, or it is
  // inactive. Text left in the label of a hidden toast is therefore not reported.
  static std::string ToastText() {
    auto* t = Toast::instance.get();
    return t && t->txt && t->gameObject()->activeInHierarchy() ? t->txt->text : "";
  }

  std::string savedVersion;
};

// With a video ready, the answer must wait for the adapter's reward. Without one, the request
// itself answers false and raises the toast, and the adapter is not asked to show anything.
TEST_F(HookWiringTest, ARewardedRequestOfThePopupsReachesTheAdManagerAndItsAnswerComesBack) {
  struct Case {
    const char* name;
    bool videoReady;
    std::vector<bool> answers;
    const char* toast;
  } cases[] = {
      {"a ready video, watched to the reward", true, {true}, ""},
      {"no video", false, {false}, "No videos available!"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world is destroyed before the new one is built. Assigning alone would construct the
    // second world while the first still existed.
    world.reset();
    world = std::make_unique<engine::World>();
    ResetSdkKeepingPauseHook();
    MrecAdapter* fake = MakeAds();
    // Set before the request, because the request decides on it whether to show a video or refuse.
    fake->videoReady = c.videoReady;
    // A list rather than a single flag, so that a repeated answer fails too: {true, true} is not
    // {true}.
    std::vector<bool> answers;
    UiLinks::ShowAd_RewardedVideo("show_hint", "hint", "hint_lv_icecream_0", [&](bool ok) { answers.push_back(ok); });
    if (c.videoReady) {
      EXPECT_EQ(fake->videoShows, 1);
      EXPECT_TRUE(LoadingBlocks()) << "the ads front's loading blocker is up while the video shows";
      EXPECT_TRUE(answers.empty()) << "no answer before the reward";
      fake->Reward();
    } else {
      EXPECT_EQ(fake->videoShows, 0);
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(ToastText(), c.toast);
    // The answer may arrive while the blocker is still closing, so its end is checked after some
    // time has passed.
    Run(1.5);
    EXPECT_FALSE(LoadingBlocks());
  }
}

TEST_F(HookWiringTest, ThePopupsMediumRectangleReachesTheAdManager) {
  MrecAdapter* fake = MakeAds();
  UiLinks::ShowAd_MRECBanner();
  EXPECT_EQ(fake->mrecShows, 1);
  UiLinks::HideAd_MRECBanner();
  EXPECT_EQ(fake->mrecHides, 1);
  ApplicationConfig::SKIP_ADS = true;  // the front's switch applies on the way
  UiLinks::ShowAd_MRECBanner();
  // Still 1: the second show request stopped before the adapter, so the hook goes through the ads
  // front and does not bypass its switch.
  EXPECT_EQ(fake->mrecShows, 1);
}

TEST_F(HookWiringTest, TheInterfaceSoundCuesPlayTheSoundConfigsClips) {
  struct Case {
    UiSound cue;
    const char* clip;
    bool music;
  } cases[] = {
      {UiSound::Click, "Audio/sfx/click", false},
      {UiSound::Popup, "Audio/sfx/popup", false},
      {UiSound::Close, "Audio/sfx/close", false},
      {UiSound::MusicHome, "Audio/music/home", true},
      {UiSound::CoinCollect, "Audio/sfx/coin_collect", false},
  };
  // Both switches are on, so a cue that stays silent points to the wiring and not to a muted
  // manager.
  SoundManager::isSoundOn = SoundManager::isMusicOn = true;
  SoundManager* m = SoundManager::getInstance();
  for (auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // An effect gets a source of its own, appended to the list, so the list must grow by one and
    // its last entry is the one to inspect. Music plays on the single shared source and must leave
    // the list as it was. The size is taken afresh for each cue because earlier effects stay
    // counted.
    size_t before = m->UnloopAudioSources.size();
    UiLinks::PlaySound(c.cue);
    engine::AudioSource* src = nullptr;
    if (c.music) {
      EXPECT_EQ(m->UnloopAudioSources.size(), before);
      src = m->audiosource.get();
    } else {
      ASSERT_EQ(m->UnloopAudioSources.size(), before + 1);
      src = m->UnloopAudioSources.back().get();
    }
    // Stops the test here when the source or its clip is missing, since the checks below
    // dereference both.
    ASSERT_TRUE(src && src->clip);
    EXPECT_EQ(src->clip->path, c.clip);
    EXPECT_TRUE(src->isPlaying());
  }
}

TEST_F(HookWiringTest, TheSettingsPopupsPauseAndSetUpTheSounds) {
  SoundManager::isSoundOn = SoundManager::isMusicOn = true;
  SoundManager* m = SoundManager::getInstance();
  // 22050 samples at 22050 per second make one second of sound. It loops, so it cannot end by
  // itself, and a stop seen below comes from the pause hook.
  auto* loop = m->PlaySound(engine::AudioClip::Create("tone", 22050, 1, 22050), true);
  ASSERT_TRUE(loop);
  UiLinks::PauseSounds();
  EXPECT_FALSE(loop->isPlaying());
  UiLinks::UnpauseSounds();
  EXPECT_TRUE(loop->isPlaying());
  GameSetting::getInstance()->SaveSetting_Music(false);
  EXPECT_TRUE(SoundManager::isMusicOn) << "the setting alone does not reach the manager";
  // This call carries the saved setting into the manager's static switch. The flag was still true
  // one line earlier and is false right after.
  UiLinks::UpdateSoundMusicSetup();
  EXPECT_FALSE(SoundManager::isMusicOn);
}

TEST_F(HookWiringTest, ASceneLoadOfThePopupsLoadsTheScene) {
  MrecAdapter* fake = MakeAds();
  // Without the transition: at once.
  UiLinks::LoadScene(SceneConfig::SCENE_GAME, false, false, "");
  ASSERT_TRUE(RunUntil([] { return SceneActive("GameMarker"); }, 3));
  // The third argument of LoadScene was false, so no interstitial may have been asked for,
  // although the adapter is ready.
  EXPECT_EQ(fake->interShows, 0);
  // The settings popups' way home: the transition, then the interstitial of
  // the ads front, then the load once the ad has closed.
  UiLinks::LoadScene(SceneConfig::SCENE_HOME, true, true, "");
  ASSERT_TRUE(RunUntil([&] { return fake->interShows == 1; }, 4)) << "the scene loader asks the ads front";
  // The first load finished without an ad in the way. Half a second more gives a load that wrongly
  // ignores the open interstitial time to show itself.
  Run(0.5);
  EXPECT_FALSE(SceneActive("HomeMarker")) << "the load waits for the ad";
  // The ad is reported as displayed and then closed, the order in which a shown ad goes. The home
  // scene may come up after that.
  fake->Display();
  fake->Close();
  EXPECT_TRUE(RunUntil([] { return SceneActive("HomeMarker"); }, 3));
}

TEST_F(HookWiringTest, TheAdsFrontsCountdownAndLoadingBlockerAreTheInterfacesPopups) {
  MrecAdapter* fake = MakeAds();
  int ran = 0;
  // With true as the last argument the countdown popup comes first: it starts at 3 and the adapter
  // hears nothing until it has run out.
  KravelAdsManager::ShowAd_Interstitial("StepInter", [&] { ++ran; }, true);
  auto* adBreak = PopupAdBreak::instance.get();
  ASSERT_TRUE(adBreak) << "the countdown popup opened";
  EXPECT_TRUE(adBreak->IsCounting());
  EXPECT_EQ(adBreak->m_LbCurTimer->text, "3");
  EXPECT_EQ(fake->interShows, 0);
  // Three steps of one second, with 0.2 s to spare.
  Run(3.2);
  EXPECT_EQ(fake->interShows, 1) << "the interstitial follows the countdown";
  fake->Display();
  fake->Close();
  Run(0.5);
  EXPECT_EQ(ran, 1);

  // The app-open request's blocker hides itself a second later, with or
  // without an ad.
  KravelAdsManager::ShowAd_AppOpen("SceneSplash", [&] { ++ran; });
  // The count goes from 1 to 2 inside the call itself, so the app-open callback does not wait for
  // the blocker, which is still up on the next line.
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(LoadingBlocks());
  Run(1.5);
  EXPECT_FALSE(LoadingBlocks());
}

TEST_F(HookWiringTest, TheFoundationsLoadingHooksShowAndHideTheLoadingPopup) {
  auto& hooks = InterfaceHooks::Get();
  // An unset hook cannot be called, so the test ends here with a plain failure instead of going on
  // to the calls.
  ASSERT_TRUE(hooks.ShowLoading && hooks.HideLoading);
  hooks.ShowLoading("Loading");
  EXPECT_TRUE(LoadingBlocks());
  EXPECT_EQ(PopupLoading::instance->m_LbMsg->text, "Loading");
  hooks.HideLoading();
  // Hiding is not required to be instant; the popup gets 0.4 s to close.
  Run(0.4);
  EXPECT_FALSE(LoadingBlocks());
}

TEST_F(HookWiringTest, TheHomeBooksTilesOpenTheLevelCardOrAToast) {
  // The level's namecode is lv_ramen but its prefab names the lv_skincare picture. The two differ
  // on purpose: a card showing lv_skincare proves that the icon came from the prefab and not from
  // the namecode.
  WriteAsset("Levels/Own.json",
             R"({"name": "Own", "components": [{"type": "LevelModel", "namecode": "lv_ramen",
                 "m_LevelIcon": "Images/Level/lv_skincare"}]})");
  auto own = std::make_shared<LevelTemplate>();
  own->namecode = "lv_ramen";
  own->prefab = engine::Resources::Load<engine::Prefab>("Levels/Own");
  ASSERT_TRUE(own->prefab);
  // Without a prefab there is no icon to read, so this level's card must fall back to the icon
  // found by namecode.
  auto plain = std::make_shared<LevelTemplate>();
  plain->namecode = "lv_icecream";
  // The third tile reuses the second template, because that tile matters just for its lock.
  SetCatalogue({own, plain, plain});
  // Level 2 is the highest unlocked and level 1 was won with three stars. So the first card shows
  // no grey star, the second, not yet done, shows three, and level 3 stays locked.
  SetProgress(2, {{1, 3}});
  Open();
  auto tiles = Tiles(0);

  // Tiles count from 0 and levels from 1: tile 1 opens the card of level 2, hence the + 1 in the
  // check below.
  struct Case {
    int tile;
    const char* name;
    std::shared_ptr<engine::Sprite> icon;
    std::vector<bool> grey;
  } cases[] = {
      {0, "Lights On", engine::Resources::Load<engine::Sprite>("Images/Level/lv_skincare"), {false, false, false}},
      {1, "Breakfast", GameUtils::LoadLevelIconByNamecode("lv_icecream"), {true, true, true}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(CentreOf(tiles[c.tile]->gameActive.get()));
    auto* card = PopupInfoLevel::instance.get();
    ASSERT_TRUE(card) << "the level card opened";
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_EQ(card->level, c.tile + 1);
    EXPECT_EQ(card->m_TxtLvName->text, c.name);
    ASSERT_TRUE(c.icon);
    EXPECT_EQ(card->m_ImgLv->sprite, c.icon);
    EXPECT_EQ((std::vector<bool>{card->m_Star->IsGrey(), card->m_Star2->IsGrey(), card->m_Star3->IsGrey()}), c.grey);
    // Closed before the next round, so that the next tap goes to a tile and the active state
    // checked then comes from that tap.
    card->Hide();
  }
  // Its Play button starts that level from the home scene.
  auto* home = world->CreateGameObject("SceneHome")->AddComponent<uitest::FakeHomeScene>();
  HomeSceneLink::Register(home, home);
  // The card is hidden by now but keeps what it last loaded. That was tile 1, so Play must report
  // level 2.
  PopupInfoLevel::instance->OnClickPlay();
  EXPECT_EQ(home->levels, std::vector<int>{2});

  // Confirms that the unlocked tiles raised no toast, so the text found after the next tap belongs
  // to the locked one.
  EXPECT_EQ(ToastText(), "");
  Tap(CentreOf(tiles[2]->gameActive.get()));  // level 3: locked
  EXPECT_EQ(ToastText(), "Complete previous levels to unlock!!");
  EXPECT_FALSE(PopupInfoLevel::instance->gameObject()->activeSelf()) << "a locked tile opens no card";
}

TEST_F(HookWiringTest, TheForcedUpdateShowsTheInterfacesUpdatePopup) {
  engine::Application::version = "1.0.0";
  // An interval of 0 makes the update blocking, and this outweighs canClose: the last case allows
  // closing, yet has no later button and stays open after the update button is pressed. With
  // interval 1, canClose decides about the later button, and pressing update leaves the popup
  // either way.
  struct Case {
    const char* name;
    int interval;
    bool canClose;
    bool laterShown;
    bool leftOnUpdate;
  } cases[] = {
      {"closable", 1, true, true, true},
      {"non-blocking without a close button", 1, false, false, true},
      {"blocking", 0, true, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    world = std::make_unique<engine::World>();
    auto* fu = world->CreateGameObject("ForceUpdate")->AddComponent<sdk::ForceUpdate>();
    world->Step();
    // The data is written straight into the component. Its version 2.0 is above the application's
    // 1.0.0, so an update is due in each case.
    fu->data = sdk::ForceUpdateData{true, c.interval, "2.0", c.canClose};
    fu->CheckForceUpdate();
    ASSERT_TRUE(fu->popupShown());
    auto* popup = PopupUpdateVersion::instance.get();
    ASSERT_TRUE(popup) << "the update popup opened";
    Run(0.5);
    // The panel's scale tells the state once the animation is over: 1 when open, 0 when closed.
    EXPECT_EQ(popup->popup->transform()->localScale().x, 1.f);
    EXPECT_EQ(popup->m_BtnLater->gameObject()->activeSelf(), c.laterShown);

    // The list of opened addresses keeps growing from case to case, so the check compares it with
    // its size just before the press.
    size_t urls = engine::Application::OpenedURLs().size();
    popup->OnClickUpdate();
    EXPECT_EQ(engine::Application::OpenedURLs().size(), urls + 1) << "one store page";
    // The SDK's own flag and the visible panel are checked separately, since closing one must not
    // leave the other open.
    EXPECT_EQ(fu->popupShown(), !c.leftOnUpdate);
    Run(0.5);
    EXPECT_EQ(popup->popup->transform()->localScale().x, c.leftOnUpdate ? 0.f : 1.f);

    if (c.laterShown) {
      // Shown again, then left by "later": both close, once.
      fu->CheckForceUpdate();
      Run(0.5);
      popup->OnClickLater();
      EXPECT_FALSE(fu->popupShown());
      Run(0.5);
      EXPECT_EQ(popup->popup->transform()->localScale().x, 0.f);
    }
  }
}

TEST_F(HookWiringTest, TheSdksNoInternetPanelPausesAndResumesTheGameScene) {
  auto* panel = world->CreateGameObject("NoInternet")->AddComponent<sdk::NoInternetPanel>();
  panel->OnNoInternet();  // outside the game scene: nothing to pause
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  auto* scene = world->CreateGameObject("SceneGame")->AddComponent<uitest::FakeGameScene>();
  // From here on the link leads to a scene. The same call that did nothing above now has something
  // to pause.
  GameSceneLink::Register(scene, scene);
  panel->OnNoInternet();
  // The panel had already been told once about the lost connection, before the scene existed. The
  // second report must still pause, exactly once.
  EXPECT_EQ(scene->pauses, 1);
  EXPECT_TRUE(scene->blocked);
  panel->OnContinueClick();
  EXPECT_EQ(scene->resumes, 1);
  EXPECT_FALSE(scene->blocked);
}

}  // namespace
