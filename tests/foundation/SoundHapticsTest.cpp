// Sound playback on pooled sources with the sound and music settings, the
// named cues and music choices of the packaged catalogue, and haptic pulses.
#include "FoundationFixture.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/sound/SoundManager.h"
#include "platform/Haptics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

using namespace game;

namespace {

// Makes a mono clip at 22050 samples a second, so 0.5 s gives 11025 samples. Each call returns a
// new clip, so tests of the one-loop-per-clip rule must keep one and pass it again.
std::shared_ptr<engine::AudioClip> Clip(float seconds) {
  return engine::AudioClip::Create("tone", static_cast<int>(seconds * 22050), 1, 22050);
}

// Free in the pool: inactive under Pooling/SoundObject.
::testing::AssertionResult InPool(engine::GameObject* go) {
  auto* parent = go->transform()->parent();
  if (go->activeSelf()) return ::testing::AssertionFailure() << go->name() << " is still active";
  // Each parent is tested for null before its name is read, so an object at the top of the scene
  // gives a failure text and not a crash.
  if (!parent || parent->gameObject()->name() != "SoundObject" || !parent->parent() ||
      parent->parent()->gameObject()->name() != "Pooling")
    return ::testing::AssertionFailure() << go->name() << " is not under Pooling/SoundObject";
  return ::testing::AssertionSuccess();
}

class SoundTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    // These flags are static and would carry over from a test that switched them off, so each test
    // starts with both on.
    SoundManager::isSoundOn = SoundManager::isMusicOn = true;
  }
  SoundManager* sm() { return SoundManager::getInstance(); }
  SoundConfig* cfg() { return SoundConfig::getInstance(); }
};

}  // namespace

// With sound off each way of starting an effect returns null and leaves both source lists empty.
// The empty clip cache shows that the named sound was not kept either.
TEST_F(SoundTest, SoundSettingOffSilencesEffectsButNotMusic) {
  GameSetting::getInstance()->SaveSetting_Sound(false);
  auto* m = sm();
  EXPECT_FALSE(SoundManager::isSoundOn);
  auto clip = Clip(1);
  EXPECT_EQ(m->PlaySound(clip, false), nullptr);
  EXPECT_EQ(m->PlaySound(clip, true), nullptr);
  EXPECT_EQ(m->PlaySound("Audio/sfx/click"), nullptr);
  EXPECT_TRUE(m->loopAudioSources.empty());
  EXPECT_TRUE(m->UnloopAudioSources.empty());
  EXPECT_TRUE(m->listSounds.empty());

  cfg()->PlayMusicHome();
  ASSERT_TRUE(m->audiosource);
  EXPECT_TRUE(m->audiosource->isPlaying());
  EXPECT_EQ(m->audiosource->clip, cfg()->sfx_bgm_home);
}

TEST_F(SoundTest, OneLoopPerClipAndStopAllMusicMutesLoops) {
  auto* m = sm();
  auto clip = Clip(1);
  auto* loop = m->PlaySound(clip, true);
  ASSERT_TRUE(loop);
  // One clip can have one loop at a time, so a second request returns null and the list does not
  // grow.
  EXPECT_EQ(m->PlaySound(clip, true), nullptr);
  EXPECT_EQ(m->loopAudioSources.size(), 1u);
  EXPECT_EQ(loop->transform()->parent(), m->transform());
  // 2.5 s is more than twice the clip's 1 s, so a source that did not repeat would have ended.
  world->StepSeconds(2.5);
  EXPECT_TRUE(loop->isPlaying());  // loops past its length

  cfg()->StopAllMusic();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(m->loopAudioSources.size(), 1u);  // muted, still listed
  // A muted loop still holds its clip's place. Starting it again is refused until StopSoundLoop
  // takes it off the list; unmuting resumes the same source.
  EXPECT_EQ(m->PlaySound(clip, true), nullptr);
  m->UnMuteLoopSound();
  EXPECT_TRUE(loop->isPlaying());

  m->StopSoundLoop(clip);
  EXPECT_TRUE(m->loopAudioSources.empty());
  EXPECT_TRUE(InPool(loop->gameObject()));
  auto* again = m->PlaySound(clip, true);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->gameObject(),
            loop->gameObject());  // the pooled object is reused
}

TEST_F(SoundTest, OneShotsEndAfterTheirLengthOrControlledEndInRealTime) {
  engine::Time::timeScale = 0;  // one-shots count real time
  // endTime is what the caller passes, endsAt the moment the sound should really end. They differ
  // in the first case, where endTime is ignored because controlledEnd is false.
  struct Case {
    bool controlledEnd;
    float endTime;
    bool repeats;
    float endsAt;
  } cases[] = {
      {false, 3, false, 2},  // the clip's own length; the 3 s has no effect
      {true, 5, true, 5},    // a 2 s clip repeats until 5 s
      {true, 1, false, 1},   // cut after 1 s
  };
  auto* m = sm();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "controlledEnd " << c.controlledEnd << ", end " << c.endTime);
    auto* src = m->PlaySound(Clip(2), false, 0.5f, c.controlledEnd, c.endTime);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->loop, c.repeats);
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    // Looks 0.1 s before and 0.1 s after the expected end. For the case that ends at 5 s this
    // means 4.9 s and 5.1 s, so an early or late return is caught.
    world->StepSeconds(c.endsAt - 0.1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->gameObject()->activeSelf());
    world->StepSeconds(0.2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(InPool(src->gameObject()));
    EXPECT_TRUE(m->UnloopAudioSources.empty());  // back in the pool, no longer listed
  }
}

TEST_F(SoundTest, SettingsPopupPausesLoopsAndOneShotsNotMusic) {
  auto* m = sm();
  cfg()->PlayMusicHome();
  auto* loop = m->PlaySound(Clip(1), true);
  auto* shot = m->PlaySound(Clip(3), false);
  ASSERT_TRUE(loop && shot);
  // Both kinds of effect are paused and resumed together, while the music source plays on
  // throughout.
  m->PauseSetting();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
  EXPECT_TRUE(m->audiosource->isPlaying());
  m->UnPauseSetting();
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(shot->isPlaying());

  // Sound switched off while the popup is open stays off.
  m->PauseSetting();
  // The setting changes between pause and resume, so UnPauseSetting has to respect the sound flag
  // and not simply resume what it paused.
  GameSetting::getInstance()->SaveSetting_Sound(false);
  SoundManager::UpdateSoundMusicSetup();
  m->UnPauseSetting();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
}

// The first sound would return to the pool at 2 s but is stopped at 0.5 s, and its object goes
// straight to a 4 s sound. The return still due at 2 s must not take the object away from its new
// user.
TEST_F(SoundTest, StaleReturnsDoNotReclaimAReusedSource) {
  auto* m = sm();
  auto* first = m->PlaySound(Clip(2), false);
  ASSERT_TRUE(first);
  engine::GameObject* obj = first->gameObject();
  world->StepSeconds(0.5);
  m->StopSound(first);
  EXPECT_TRUE(InPool(obj));
  EXPECT_TRUE(m->UnloopAudioSources.empty());

  auto* second = m->PlaySound(Clip(4), false);
  ASSERT_TRUE(second);
  // The rest means nothing unless the same object was reused, so the test stops here if it was
  // not.
  ASSERT_EQ(second->gameObject(), obj);
  world->StepSeconds(2.0);  // past the first sound's timed return
  EXPECT_TRUE(second->isPlaying());
  EXPECT_TRUE(obj->activeSelf());
  ASSERT_EQ(m->UnloopAudioSources.size(), 1u);
  // Together with the 2 s above this reaches the second clip's 4 s, so its own timed return still
  // has to work.
  world->StepSeconds(2.0);
  EXPECT_TRUE(InPool(obj));

  // A loop stopped through StopSound may start again.
  auto clip = Clip(1);
  auto* loop = m->PlaySound(clip, true);
  ASSERT_TRUE(loop);
  // StopSound must also free the clip's place among the loops, or the next request for the same
  // clip would return null.
  m->StopSound(loop);
  EXPECT_TRUE(InPool(loop->gameObject()));
  EXPECT_TRUE(m->PlaySound(clip, true));
}

TEST_F(SoundTest, MusicChoicesRestartOnlyWhenTheyChangeTheMusic) {
  auto* c = cfg();
  auto* m = sm();
  // Level music may be any clip of the list, so the checks ask for membership and not for one
  // clip.
  auto inList = [&](const std::shared_ptr<engine::AudioClip>& clip) {
    return std::find(c->sfx_bgm_playlst_ingame.begin(), c->sfx_bgm_playlst_ingame.end(), clip) !=
           c->sfx_bgm_playlst_ingame.end();
  };
  c->PlayMusicHome();
  // The pointer is taken once because all the music choices below play through this one source,
  // swapping its clip and volume.
  engine::AudioSource* src = m->audiosource.get();
  ASSERT_TRUE(src);
  EXPECT_EQ(src->clip, c->sfx_bgm_home);
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->volume, 0.59f);
  EXPECT_EQ(src->transform()->parent(), m->transform());
  world->StepSeconds(1);
  // The position is noted after a second of play; if the next call restarted the clip, it would
  // fall back to 0.
  float t = src->time();
  c->PlayMusicHome();
  EXPECT_FLOAT_EQ(src->time(), t);  // already current: not restarted

  c->PlayMusicInLevel();
  EXPECT_TRUE(inList(src->clip));
  EXPECT_FLOAT_EQ(src->volume, 0.7f);
  EXPECT_EQ(c->currentMusic, c->sfx_bgm_playlst_ingame.front());
  // Without this second of play the position would be 0 anyway, and the restart check would prove
  // nothing.
  world->StepSeconds(1);
  c->PlayMusicInLevel();
  EXPECT_FLOAT_EQ(src->time(), 0);  // restarted every time
  world->StepSeconds(1);
  t = src->time();
  c->PlayMusicInGameList();
  EXPECT_FLOAT_EQ(src->time(), t);  // a level clip is current

  c->PlayMusicHome();
  world->StepSeconds(0.5);
  c->PlayMusicInGameList();
  EXPECT_TRUE(inList(src->clip));
  EXPECT_FLOAT_EQ(src->time(), 0);
  // The volume depends on the call and not on the clip: the same list plays at 0.7 through
  // PlayMusicInLevel and at 0.59 here.
  EXPECT_FLOAT_EQ(src->volume, 0.59f);
}

// With music off the choice is recorded in currentMusic, but no clip reaches the source. Switching
// music on again therefore starts nothing, and asking for the home music is skipped as already
// current. Only a different choice starts playback.
TEST_F(SoundTest, MusicOffKeepsTheChoiceButPlaysNothing) {
  GameSetting::getInstance()->SaveSetting_Music(false);
  auto* m = sm();
  auto* c = cfg();
  c->PlayMusicHome();
  EXPECT_EQ(c->currentMusic, c->sfx_bgm_home);
  ASSERT_TRUE(m->audiosource);
  EXPECT_FALSE(m->audiosource->clip);
  EXPECT_FALSE(m->audiosource->isPlaying());

  GameSetting::getInstance()->SaveSetting_Music(true);
  SoundManager::UpdateSoundMusicSetup();
  EXPECT_FALSE(m->audiosource->isPlaying());  // the source never had a clip
  c->PlayMusicHome();                         // skipped: already current
  EXPECT_FALSE(m->audiosource->isPlaying());
  c->PlayMusicInGameList();
  EXPECT_TRUE(m->audiosource->isPlaying());
}

TEST_F(SoundTest, CuesPlayTheirPackagedClips) {
  // Pairs each cue method with the clip it must play. Two methods share the mission_fail clip, so
  // the path alone does not identify a cue.
  struct Cue {
    void (SoundConfig::*play)();
    const char* path;
  } cues[] = {
      {&SoundConfig::PlaySoundClick, "Audio/sfx/click"},
      {&SoundConfig::PlaySoundClose, "Audio/sfx/close"},
      {&SoundConfig::PlaySoundPopup, "Audio/sfx/popup"},
      {&SoundConfig::PlaySoundVictory, "Audio/sfx/popup_victory"},
      {&SoundConfig::PlaySoundPopupDefeat, "Audio/sfx/mission_fail"},
      {&SoundConfig::PlaySoundMissionFail, "Audio/sfx/mission_fail"},
      {&SoundConfig::PlaySoundCompleteTask, "Audio/sfx/complete_task"},
      {&SoundConfig::PlaySoundCoinCollect, "Audio/sfx/coin_collect"},
      {&SoundConfig::PlaySoundPickItem, "Audio/sfx/pick_item"},
      {&SoundConfig::PlaySoundDropItem, "Audio/sfx/drop_item"},
      {&SoundConfig::PlaySoundClaimReward, "Audio/sfx/claim_reward"},
      {&SoundConfig::PlaySoundPowerUp, "Audio/sfx/power_up"},
      {&SoundConfig::PlaySoundBuy, "Audio/sfx/btn_buy"},
      {&SoundConfig::PlaySoundUnlockNewHero, "Audio/sfx/unlock_new_hero"},
      {&SoundConfig::PlaySoundHomeTab, "Audio/sfx/home_tab"},
      {&SoundConfig::PlaySoundUpgradeEquipment, "Audio/sfx/level_up_equipment"},
      {&SoundConfig::PlaySoundOpenShopChest, "Audio/sfx/shop_open_chest"},
      {&SoundConfig::PlaySoundEquip, "Audio/sfx/equip"},
      {&SoundConfig::PlaySoundEnhance, "Audio/sfx/enhance"},
      {&SoundConfig::PlaySoundEnhanceAll, "Audio/sfx/enhance_all"},
  };
  auto* c = cfg();
  auto* m = sm();
  for (const auto& cue : cues) {
    SCOPED_TRACE(cue.path);
    // Time does not advance in this loop, so earlier one-shots stay listed. Each cue must add
    // exactly one source, and the newest is at the back.
    size_t before = m->UnloopAudioSources.size();
    (c->*cue.play)();
    ASSERT_EQ(m->UnloopAudioSources.size(), before + 1);
    engine::AudioSource* src = m->UnloopAudioSources.back().get();
    ASSERT_TRUE(src && src->clip);
    EXPECT_EQ(src->clip->path, cue.path);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(src->loop);
    EXPECT_EQ(src->clip->frequency, 22050);
    EXPECT_EQ(src->clip->channels, 1);
    // Effects are short, between 0.03 s and 1.5 s, while the music clips below must last 3 to 6 s.
    EXPECT_GT(src->clip->length(), 0.03f);
    EXPECT_LT(src->clip->length(), 1.5f);
  }
  // The click also pulses weakly.
  auto pulses = platform::Haptics::Recorded();
  // All twenty cues have played by now, so one recorded pulse means that the others do not
  // vibrate.
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(pulses[0].kind, platform::HapticPulse::Kind::Pop);

  ASSERT_EQ(c->sfx_bgm_playlst_ingame.size(), 2u);
  for (const auto& music : {c->sfx_bgm_home, c->sfx_bgm_playlst_ingame[0], c->sfx_bgm_playlst_ingame[1]}) {
    ASSERT_TRUE(music);
    EXPECT_GE(music->length(), 3.f) << music->path;
    EXPECT_LE(music->length(), 6.f) << music->path;
  }
}

TEST_F(SoundTest, SoundsByNameLoadOnceAndUnknownNamesPlayNothing) {
  auto* m = sm();
  auto* a = m->PlaySound("Audio/sfx/click");
  ASSERT_TRUE(a);
  // The cache is keyed by the name that was asked for; at() throws if the first play did not store
  // the clip.
  auto clip = m->listSounds.at("Audio/sfx/click");
  EXPECT_EQ(a->clip, clip);
  auto* b = m->PlaySound("Audio/sfx/click", false, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->clip, clip);  // the cached clip
  log.Clear();
  EXPECT_EQ(m->PlaySound("Audio/sfx/no_such_cue"), nullptr);
  // An unknown name leaves no entry in the cache and is not logged as an error.
  EXPECT_EQ(m->listSounds.count("Audio/sfx/no_such_cue"), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SoundTest, RepeatingPulseFollowsGameTimeAndDropsTheExcess) {
  auto* v = MyDeviceVibrationManager::getInstance();
  EXPECT_TRUE(platform::Haptics::IsInitialized());
  v->StartVibration();
  // Steps of 0.15 s reach 0.30 s on the second frame and pulse there; the 0.10 s beyond the
  // interval is dropped. Six frames thus give 3 pulses, where carrying the excess over would give
  // 4 in 0.9 s.
  for (int i = 0; i < 6; ++i) world->Step(0.15f);  // a pulse every second frame, not every 0.2 s
  auto pulses = platform::Haptics::Recorded();
  ASSERT_EQ(pulses.size(), 3u);
  for (auto& p : pulses) EXPECT_EQ(p.kind, platform::HapticPulse::Kind::Pop);

  engine::Time::timeScale = 0;
  world->StepSeconds(2);
  EXPECT_EQ(platform::Haptics::Recorded().size(), 3u);
  // Frozen game time holds the pulses back without ending the vibration; StopVibration is what
  // ends it.
  EXPECT_TRUE(v->m_Vibrating);

  engine::Time::timeScale = 1;
  v->StopVibration();
  world->StepSeconds(1);
  EXPECT_EQ(platform::Haptics::Recorded().size(), 3u);
}

TEST_F(SoundTest, PulsesFollowTheVibrationSetting) {
  // The strong and weak messages checked below are written only while logging is shown.
  ApplicationConfig::SHOW_LOG = true;
  auto* v = MyDeviceVibrationManager::getInstance();
  v->DoVibration(true);
  v->DoVibration(false);
  auto pulses = platform::Haptics::Recorded();
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0].kind, platform::HapticPulse::Kind::Vibrate);
  EXPECT_EQ(pulses[1].kind, platform::HapticPulse::Kind::Pop);
  EXPECT_EQ(pulses[1].milliseconds, 50);
  EXPECT_TRUE(log.Contains("Vibrate: strong"));
  EXPECT_TRUE(log.Contains("Vibrate: weak"));

  GameSetting::getInstance()->SaveSetting_Vibration(false);
  v->DoVibration(true);
  v->StartVibration(0.2f);
  world->StepSeconds(1);
  // With the setting off the repeating state still starts, but no pulse is sent, so the recorded
  // count stays at 2.
  EXPECT_TRUE(v->m_Vibrating);
  EXPECT_EQ(platform::Haptics::Recorded().size(), 2u);
}

TEST_F(SoundTest, TimedVibrationStopsAfterRealTime) {
  auto* v = MyDeviceVibrationManager::getInstance();
  engine::Time::timeScale = 0;
  // The first argument is the pulse interval and the second the total length. Game time is frozen,
  // so the stop between 0.9 s and 1.1 s can only come from real time.
  v->StartVibration(0.2f, 1);
  world->StepSeconds(0.9);
  EXPECT_TRUE(v->m_Vibrating);
  world->StepSeconds(0.2);
  EXPECT_FALSE(v->m_Vibrating);
}

// The intro lasts 0.5 s and the clip 1 s, so the source must stay out of the pool for 1.5 s. The
// steps look at 0.3, 0.8, 1.4 and 1.6 s.
TEST_F(SoundTest, AnIntroPlaysBeforeItsClipAndTheOneShotLastsForBoth) {
  auto* m = sm();
  auto intro = Clip(0.5f), body = Clip(1);
  engine::Time::timeScale = 0;
  auto* src = m->PlaySoundWithIntro(body, intro, false, 0.8f);
  ASSERT_TRUE(src);
  EXPECT_EQ(src->clip, body);
  world->StepSeconds(0.3);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0);  // the clip waits for the intro
  world->StepSeconds(0.5);
  // At 0.8 s the clip has been running for about 0.3 s, because it started when the intro ended.
  EXPECT_GT(src->time(), 0.2f);
  world->StepSeconds(0.6);  // 1.4 s: the clip still has its last 0.1 s
  EXPECT_TRUE(src->gameObject()->activeSelf());
  world->StepSeconds(0.2);
  EXPECT_TRUE(InPool(src->gameObject()));
  EXPECT_TRUE(m->UnloopAudioSources.empty());  // not listed

  // A loop of the clip already playing blocks another intro of it.
  ASSERT_TRUE(m->PlaySound(body, true));
  EXPECT_EQ(m->PlaySoundWithIntro(body, intro, true), nullptr);
}

TEST_F(SoundTest, ADeferredPlayStartsNextFrameAndMayLoopWhileSoundIsOff) {
  auto* m = sm();
  GameSetting::getInstance()->SaveSetting_Sound(false);
  SoundManager::UpdateSoundMusicSetup();
  auto clip = Clip(1);
  // Both calls only queue their work, as the empty loop list right after them shows. In the next
  // frame the one-shot finds sound off and gives up, while the loop starts regardless.
  m->PlaySoundCoroutine(clip, false);
  m->PlaySoundCoroutine(clip, true);
  EXPECT_TRUE(m->loopAudioSources.empty());
  world->Step();
  ASSERT_EQ(m->loopAudioSources.size(), 1u);  // the one-shot gave up, the loop did not
  EXPECT_TRUE(m->loopAudioSources[0]->isPlaying());
  EXPECT_TRUE(m->UnloopAudioSources.empty());
}

TEST_F(SoundTest, TheHomeMusicIsReloadedFromThePackageWhenMissing) {
  auto* c = cfg();
  // Clearing the field stands for a lost clip; the reload must fill it from the packaged path.
  c->sfx_bgm_home = nullptr;
  c->CheckReloadSounds();
  ASSERT_TRUE(c->sfx_bgm_home);
  EXPECT_EQ(c->sfx_bgm_home->path, "Audio/music/home");
}
