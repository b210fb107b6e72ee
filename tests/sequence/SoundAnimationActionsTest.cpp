// Sound, particle and animation actions: when the animation action lets its
// step go on, the repeating sound's clock, the sources a sound action keeps
// and the skin built from the player's choices.
#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "foundation/application/GameSetting.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/ChooseOption.h"
#include "sequence/PlayAudio.h"
#include "sequence/PlayAudioWithDelayTime.h"
#include "sequence/PlayParticle.h"
#include "sequence/RemoteRunAnimation.h"
#include "sequence/RunAnimation.h"
#include "sequence/SkeletonSkinManager.h"
#include "sequence/StopParticleForce.h"
#include "sequence/StopSoundImmediately.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

namespace {

// The durations are the basis of the expected times below: wave 1 s, bow 0.5 s, idle 0.25 s. Each
// skin other than the default fills one slot, so the attachments of a combined skin tell which
// skins went into it.
const char* kChef = R"({
  "name": "Chef",
  "slots": [{"name": "body", "attachment": "body"}, {"name": "hat"}],
  "skins": {"default": {"body": "body_plain"},
            "outfit/red": {"body": {"body": "body_red"}},
            "hat/tall": {"hat": {"hat": "hat_tall"}}},
  "animations": {"wave": {"duration": 1}, "bow": {"duration": 0.5}, "idle": {"duration": 0.25}}
})";

// Plays animations on skeletons that share one parsed data set and records the time of each end
// report, so a test can check both how many came and when.
class AnimationActionsTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    data = engine::spine::SkeletonData::Parse(kChef, "chef.skeleton.json");
    ASSERT_TRUE(data);
  }
  engine::SkeletonAnimation* Skeleton(const std::string& name) {
    GameObject* go = Obj(name);
    // Inactive until the data is assigned, so the component wakes with a skeleton to build.
    go->SetActive(false);
    auto* s = go->AddComponent<engine::SkeletonAnimation>();
    s->skeletonDataAsset = data;
    go->SetActive(true);
    return s;
  }
  // A run action on its own, its end reports counted with their times.
  RunAnimation* Run(std::vector<engine::SkeletonAnimation*> skeletons, const std::string& anim) {
    auto* a = Add<RunAnimation>(Obj("Holder"), "Run");
    for (auto* s : skeletons) a->skeletonAnimation.emplace_back(s);
    a->anim_name = anim;
    // Takes the place of the step that would normally wait for this action: each call is a moment
    // at which the step would have gone on.
    a->m_OnEndTween = [this](TweenEventModel*) { ends.push_back(engine::Time::time); };
    return a;
  }
  std::shared_ptr<engine::spine::SkeletonData> data;
  std::vector<double> ends;
};

// The last entry in the list decides, not the slowest one. At half speed the first skeleton needs
// 1 / 0.5 = 2 s, yet the report comes at 1 s, when the last one completes.
TEST_F(AnimationActionsTest, TheStepWaitsForTheLastSkeletonOfTheList) {
  auto* slow = Skeleton("Slow");
  auto* last = Skeleton("Last");
  slow->timeScale = 0.5f;  // completes at 2 s, after the last one
  auto* a = Run({slow, last}, "wave");
  // Lets the skeletons start up before the action touches them and before the start time is taken.
  Frames(2);
  double t0 = engine::Time::time;
  a->StartTween();
  Seconds(0.9);
  EXPECT_TRUE(ends.empty());
  Seconds(0.2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0] - t0, 1, 0.05);
  // Brings the total to 2.6 s, past the slow skeleton's end at 2 s, so a second report would have
  // been seen.
  Seconds(1.5);
  EXPECT_EQ(ends.size(), 1u) << "the slow skeleton's completion reports nothing";
}

TEST_F(AnimationActionsTest, EndTimesTable) {
  struct Case {
    const char* name;
    std::function<void(RunAnimation*)> setup;
    bool vfx;
    double endAfter;  // seconds after the start; -1: never within 4 s
  };
  // Unless a row changes it, one skeleton plays "wave" once and ends after 1 s. The delay row
  // gives 0.5 + 1 = 1.5 s. With effects off the action holds for a fixed 2 s instead of the
  // animation's length, unless it is told to ignore the setting.
  const std::vector<Case> cases = {
      {"a loop ends after m_Time", [](RunAnimation* a) { a->isLoop = true; }, true, 1},
      {"a loop with no time never ends",
       [](RunAnimation* a) {
         a->isLoop = true;
         a->m_Time = 0;
       },
       true, -1},
      {"an empty list ends at once", [](RunAnimation* a) { a->skeletonAnimation.clear(); }, true, 0},
      {"no animation name ends at once", [](RunAnimation* a) { a->anim_name.clear(); }, true, 0},
      {"effects off end after 2 s", {}, false, 2},
      {"effects off are ignored on request", [](RunAnimation* a) { a->ignoreVFXSetting = true; }, false, 1},
      {"an unset last entry does not hold the step", [](RunAnimation* a) { a->skeletonAnimation.emplace_back(); }, true,
       1},
      {"a delay comes first", [](RunAnimation* a) { a->m_Delay = 0.5f; }, true, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ends.clear();
    GameSetting::getInstance()->VFX = c.vfx;
    auto* ske = Skeleton("Chef");
    auto* a = Run({ske}, "wave");
    // The row that changes nothing has an empty function, and calling that would throw.
    if (c.setup) c.setup(a);
    Frames(2);
    double t0 = engine::Time::time;
    a->StartTween();
    // Runs well past the latest expected end of 2 s, so the count of one also rules out a repeated
    // report.
    Seconds(4);
    if (c.endAfter < 0) {
      EXPECT_TRUE(ends.empty());
    } else {
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_NEAR(ends[0] - t0, c.endAfter, 0.05);
    }
    // Removed at once so that nothing from this case can report into the list during the next.
    engine::Object::DestroyImmediate(ske->gameObject());
    engine::Object::DestroyImmediate(a->gameObject());
  }
  // The setting lives in a singleton, so it is put back for the tests that follow.
  GameSetting::getInstance()->VFX = true;
}

TEST_F(AnimationActionsTest, WithEffectsOffTheLastFrameShowsAndDisableOnDoneHides) {
  GameSetting::getInstance()->VFX = false;
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "DisableOnDone" : "kept");
    ends.clear();
    auto* ske = Skeleton("Chef");
    auto* a = Run({ske}, "wave");
    a->DisableOnDone = disable;
    Frames(2);
    a->StartTween();
    // A few frames are enough for the pose to be set; the action itself is still within its 2 s
    // hold.
    Frames(3);
    if (!disable) {
      engine::spine::TrackEntry* e = ske->AnimationState()->GetCurrent(0);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->AnimationName(), "wave");
      // Track time 1 is the full length of "wave", and the time scale of 0 keeps the pose there.
      // The disabling pass does not look at the track, only at the result after the hold.
      EXPECT_FLOAT_EQ(e->AnimationTime(), 1) << "the last frame";
      EXPECT_EQ(e->TimeScale, 0) << "frozen";
    }
    // Together with the three frames above this passes the 2 s hold, after which the object is
    // hidden or stays visible according to the flag.
    Seconds(2.1);
    EXPECT_EQ(ske->gameObject()->activeSelf(), !disable);
    EXPECT_EQ(ends.size(), 1u);
  }
  GameSetting::getInstance()->VFX = true;
}

TEST_F(AnimationActionsTest, AQueuedLoopEndsTheActionOnceAtItsFirstCompletion) {
  auto* ske = Skeleton("Chef");
  auto* a = Run({ske}, "wave");
  a->isAddtionAnim = true;
  a->anim_name_additional = "idle";
  a->isLoop_AdditionalAnim = true;
  Frames(2);
  double t0 = engine::Time::time;
  a->StartTween();
  Seconds(3);
  ASSERT_EQ(ends.size(), 1u);
  // The first animation and one pass of the queued one: 1 + 0.25 = 1.25 s. "idle" goes on looping
  // and completes several more times within the 3 s, none of which may report again.
  EXPECT_NEAR(ends[0] - t0, 1.25, 0.05);
  EXPECT_EQ(ske->AnimationState()->GetCurrent(0)->AnimationName(), "idle");
}

TEST_F(AnimationActionsTest, RemoteStepsQueueOnTheirOwnTracks) {
  auto* ske = Skeleton("Chef");
  Frames(2);
  auto* a = Add<RemoteRunAnimation>(Obj("Holder"), "Remote");
  a->m_SkeletonAnimation = ske;
  // Each entry is an animation, a track and a loop flag. The second entry on track 0 waits behind
  // the first, while the one on track 1 has nothing to wait for.
  a->m_ListAnimStep = {{"wave", 0, false}, {"bow", 0, false}, {"idle", 1, true}};
  a->PlayAction();
  auto* state = ske->AnimationState();
  ASSERT_NE(state->GetCurrent(0), nullptr);
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "wave");
  ASSERT_NE(state->GetCurrent(0)->Next(), nullptr);
  EXPECT_EQ(state->GetCurrent(0)->Next()->AnimationName(), "bow");
  ASSERT_NE(state->GetCurrent(1), nullptr);
  EXPECT_EQ(state->GetCurrent(1)->AnimationName(), "idle") << "a later step on another track starts at once";
  // "wave" ends at 1 s and "bow" runs until 1.5 s, so 1.1 s falls inside the second animation.
  Seconds(1.1);
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "bow");
}

TEST_F(AnimationActionsTest, TheSkinIsMadeOfTheChoicesAndTheFixedSkins) {
  struct Case {
    std::string chosen;
    std::vector<std::string> fixed;
    std::vector<std::string> attachments;  // placeholder names of the built skin
  };
  // An empty choice, an empty name and a skin the data does not have are all skipped without
  // spoiling the rest. With nothing to combine, the skeleton still wears a built skin, one with no
  // attachments.
  const std::vector<Case> cases = {
      {"", {"hat/tall"}, {"hat_tall"}},
      {"outfit/red", {"hat/tall", "no/such", ""}, {"body_red", "hat_tall"}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    auto* ske = Skeleton("Chef");
    auto* choice = Add<ChooseOption>(Obj("Step"), "Choose");
    choice->pathSkeletonAnim = c.chosen;
    auto* skin = Add<SkeletonSkinManager>(Obj("Holder"), "Skin");
    skin->skeletonAnimation = ske;
    skin->listOptions = {choice};
    skin->listFixedSkin = c.fixed;
    Frames(2);
    skin->PlayAction();
    auto* worn = ske->Skeleton()->GetSkin();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->Name(), "NewSkin");
    std::vector<std::string> names;
    for (auto& [key, att] : worn->Attachments()) names.push_back(att.Name);
    // The order in which the skin lists its attachments does not matter here; the expected lists
    // are written alphabetically to match.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.attachments);
  }
}

// ---- sounds and particles ----

class SoundActionsTest : public SequenceTest {
 protected:
  std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    // The length is given in samples: 5 s at 8000 per second makes 40000, on one channel.
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000);
  }
};

TEST_F(SoundActionsTest, AGatedSoundPlaysNothingAndItsStepGoesOn) {
  auto* step = Add<TweenStep>(Obj("Stage"), "Step");
  auto* play = Add<PlayAudio>(step->gameObject(), "Sound");
  play->m_Clips = {Clip("ding", 1)};
  // The gate starts out closed, which the empty source list below confirms; nothing has to be set
  // for the first half.
  auto* gate = play->gameObject()->AddComponent<CheckTweenCondition>();
  play->m_TweenChecker = gate;
  auto* next = Add<ProbeAction>(step->gameObject(), "Next");
  // The step's list of actions has to be loaded before the sequence is started.
  step->LoadListTween();
  step->StartSequence();
  Frames(5);
  EXPECT_TRUE(play->audioListSource.empty());
  // A closed gate silences the sound but must not hold the step, so the action after it has
  // started.
  EXPECT_GE(next->startFrame, 0);
  gate->m_Valid = true;
  play->PlayAction();
  ASSERT_EQ(play->audioListSource.size(), 1u);
  EXPECT_TRUE(play->audioListSource[0]);
}

TEST_F(SoundActionsTest, TheSourcesASoundStartedAreStoppedByTheStopActionAndWhenItGoes) {
  auto* sound = SoundManager::getInstance();
  auto* play = Add<PlayAudio>(Obj("Holder"), "Sound");
  play->m_Clips = {Clip("hum", 5)};
  // Looping a 5 s clip keeps the source busy, so silence further down comes from the stop action
  // and not from the clip running out.
  play->LOOP = true;
  play->PlayAction();
  ASSERT_EQ(play->audioListSource.size(), 1u);
  // The reference turns false if the source is destroyed, so the later check accepts a source that
  // was stopped as well as one that is gone.
  engine::Ref<engine::AudioSource> src = play->audioListSource[0];
  ASSERT_TRUE(src && src->isPlaying());
  auto* stop = Add<StopSoundImmediately>(Obj("Holder2"), "Stop");
  stop->m_Audio = play;
  stop->PlayAction();
  EXPECT_FALSE(src && src->isPlaying());
  EXPECT_EQ(play->audioListSource.size(), 1u) << "the list stays";
  // Destroyed with a live source: it is stopped.
  auto* again = Add<PlayAudio>(Obj("Holder3"), "Again");
  again->m_Clips = {Clip("buzz", 5)};
  again->PlayAction();
  engine::Ref<engine::AudioSource> live = again->audioListSource.at(0);
  ASSERT_TRUE(live && live->isPlaying());
  engine::Object::Destroy(again->gameObject());
  // Destroy takes effect with the frame, not inside the call, so the frame has to run before the
  // source is checked.
  Frame();
  EXPECT_FALSE(live && live->isPlaying());
  EXPECT_NE(sound, nullptr);
}

TEST_F(SoundActionsTest, ARepeatingSoundPlaysOnItsClockAndStopsAfterItsTime) {
  GameObject* go = Obj("Ticker");
  go->SetActive(false);
  auto* rep = go->AddComponent<PlayAudioWithDelayTime>();
  rep->m_Audio = Clip("tick", 1);
  // This pause is added to the clip's length: a play every 1 + 0.5 = 1.5 s, at about 0, 1.5 and 3.
  // The next would fall at 4.5, after the 4 s limit, so three are expected.
  rep->m_TimePerPlayTime = 0.5f;
  rep->m_UseTime = true;
  rep->m_Time = 4;
  go->SetActive(true);
  std::vector<float> playedAt;
  int seen = 0;
  // Five seconds at 60 frames a second, one second more than the limit, so a sound that failed to
  // stop would be noticed.
  for (int i = 0; i < 60 * 5; ++i) {
    Frame();
    // Each rise of the play count is noted with the component's own clock, so the times do not
    // depend on when the object was activated.
    if (rep->playTimes > seen) {
      seen = rep->playTimes;
      playedAt.push_back(rep->m_CurTime);
    }
  }
  ASSERT_EQ(playedAt.size(), 3u);
  EXPECT_NEAR(playedAt[0], 0.02f, 0.021f);
  EXPECT_NEAR(playedAt[1], 1.5f, 0.03f);
  EXPECT_NEAR(playedAt[2], 3.0f, 0.03f);
  // When its time is up the component switches its whole object off, which also stops its clock
  // near 4.
  EXPECT_FALSE(go->activeSelf());
  EXPECT_NEAR(rep->m_CurTime, 4, 0.03f);
}

TEST_F(SoundActionsTest, ARepeatingSoundWithoutAClipSaysSoAndStops) {
  auto* rep = Obj("Ticker")->AddComponent<PlayAudioWithDelayTime>();
  // Five frames with a single error expected: the missing clip switches the sound off, so the
  // message is not repeated each frame.
  Frames(5);
  EXPECT_FALSE(rep->m_PlaySound);
  EXPECT_EQ(log.Count(engine::LogType::Error, "field m_Audio is not set"), 1);
}

TEST_F(SoundActionsTest, ParticlesPlayWithTheirLoopFlagAndStopEmitting) {
  auto* ps = Obj("Sparks")->AddComponent<engine::ParticleSystem>();
  // Stopped first, so that emitting afterwards can only come from the play action.
  ps->Stop();
  auto* play = Add<PlayParticle>(Obj("A"), "Play");
  play->m_PS = ps;
  play->isLoop = false;
  play->PlayAction();
  // The action writes its own loop flag into the particle system before playing, replacing
  // whatever was set there.
  EXPECT_FALSE(ps->main.loop);
  EXPECT_TRUE(ps->isEmitting());
  auto* stop = Add<StopParticleForce>(Obj("B"), "Stop");
  stop->m_PS = ps;
  stop->PlayAction();
  EXPECT_FALSE(ps->isEmitting());
}

}  // namespace
