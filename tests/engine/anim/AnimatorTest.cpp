/*
 * Runs Animator, the legacy Animation component and their JSON loaders inside a test world,
 * stepped 0.25 s at a time so that expected times and positions can be worked out by hand. The
 * fixture writes two clips and a controller as assets, then builds a small object tree whose
 * children the curves address by path. The animator tests change state through parameters, Play or
 * CrossFadeInFixedTime, step the world, and read back the state info and the animated transforms.
 * The loader test feeds broken files instead and checks the logged errors.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AnimatorTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WriteAsset("Anim/Idle.anim.json", R"({"length": 1, "wrapMode": "Loop",
        "curves": [{"path": "Knife", "property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]})");
    // Cut runs for 1 s and drives a child's position, another child's active flag and the root's
    // own scale, so one clip covers three kinds of target.
    WriteAsset("Anim/Cut.anim.json", R"({"length": 1,
        "curves": [{"path": "Knife", "property": "localPosition.x", "keys": [[0, 0], [1, 4]]},
                   {"path": "Spark", "property": "active", "keys": [[0, 0], [0.5, 1]]},
                   {"path": "", "property": "localScale", "keys": [[0, 1], [1, 2]]}]})");
    // Done has no clip. Leaving Cut takes both the exit time and busy being false, while the Any
    // transition needs level above 2, so its default of 0 keeps it quiet.
    WriteAsset("Anim/Knife.controller.json", R"({"defaultState": "None",
        "parameters": [{"name": "Cut", "type": "Trigger"}, {"name": "busy", "type": "Bool"},
                       {"name": "level", "type": "Int", "default": 0}],
        "states": [{"name": "None", "clip": "Anim/Idle"}, {"name": "Cut", "clip": "Anim/Cut"},
                   {"name": "Done"}],
        "transitions": [{"from": "None", "to": "Cut", "conditions": [{"parameter": "Cut", "mode": "If"}]},
                        {"from": "Cut", "to": "Done", "hasExitTime": true, "exitTime": 1,
                         "conditions": [{"parameter": "busy", "mode": "IfNot"}]},
                        {"from": "Any", "to": "None", "conditions": [{"parameter": "level", "mode": "Greater", "threshold": 2}]}]})");
    root = world->CreateGameObject("Line");
    // Inactive while the tree is built, so the Animator wakes at the SetActive(true) below with
    // its controller already assigned.
    root->SetActive(false);
    knife = world->CreateGameObject("Knife", root->transform());
    spark = world->CreateGameObject("Spark", root->transform());
    // Starts off, so that only the clip's active curve can turn it on.
    spark->SetActive(false);
    animator = root->AddComponent<Animator>();
    animator->runtimeAnimatorController = Resources::Load<AnimatorController>("Anim/Knife");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a null
    // controller.
    ASSERT_TRUE(animator->runtimeAnimatorController);
    root->SetActive(true);
  }
  void TearDown() override {
    // The time scale is static and one test sets it to 0; left that way it would freeze the tests
    // that follow.
    Time::timeScale = 1;
    WorldTest::TearDown();
  }
  GameObject *root, *knife, *spark;
  Animator* animator;
};

TEST_F(AnimatorTest, TriggerTransitionThenExitTime) {
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("None"));
  world->StepFrames(2, 0.25f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("None"));
  animator->SetTrigger("Cut");
  world->Step(0.25f);  // the transition is taken in this update
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cut"));
  // The step that took the transition left Cut at time 0, so these two steps bring it to 0.5.
  world->StepFrames(2, 0.25f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  // At 0.5 the position curve from 0 to 4 gives 2, the Spark key at 0.5 has just been reached, and
  // the scale from 1 to 2 gives 1.5.
  EXPECT_NEAR(knife->transform()->localPosition().x, 2.f, 1e-4);
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_NEAR(root->transform()->localScale().y, 1.5f, 1e-4);
  animator->SetBool("busy", true);  // holds the exit
  // Cut is now 1.5 s in, past its exit time of 1, and only the busy condition keeps it there.
  world->StepFrames(4, 0.25f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cut"));
  animator->SetBool("busy", false);
  // The exit time stays satisfied once passed, so the next update after busy drops takes the
  // transition.
  world->Step(0.25f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Done"));
  // The trigger was consumed: going back does not fire it again.
  animator->Play("None");
  world->StepFrames(2, 0.25f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("None"));
  animator->SetInteger("level", 3);  // any-state transition to None: already there
  world->Step(0.25f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("None"));
}

TEST_F(AnimatorTest, SpeedUnscaledTimeAndEnabledFlag) {
  animator->Play("Cut");
  animator->speed = 2;
  world->Step(0.25f);
  // One step of 0.25 s at speed 2 covers 0.5 of the 1 s clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  Time::timeScale = 0;
  world->Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  // The time scale is still 0, so the move from 0.5 to 0.75 can only come from unscaled time.
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  animator->speed = 1;
  world->Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5);
  // In unscaled mode the zero time scale no longer holds the clip, so the enabled flag alone must
  // stop it.
  animator->SetEnabled(false);
  world->Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOldPose) {
  // Play writes the pose at once: starting at normalized time 0.5 puts the knife at 2 before any
  // step.
  animator->Play("Cut", -1, 0.5f);
  EXPECT_NEAR(knife->transform()->localPosition().x, 2.f, 1e-4);
  // The fade takes two steps, and the old state keeps playing meanwhile. Halfway, Cut has reached
  // 3, so the blend is 1.5; a pose frozen at the start of the fade would give 1.
  animator->CrossFadeInFixedTime("None", 0.5f);
  EXPECT_TRUE(animator->IsInTransition(0));
  world->Step(0.25f);  // halfway: between Cut at 0.75 (3) and Idle (0)
  EXPECT_NEAR(knife->transform()->localPosition().x, 1.5f, 1e-4);
  world->Step(0.25f);
  EXPECT_NEAR(knife->transform()->localPosition().x, 0.f, 1e-4);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
  animator->Play("Nope");
  animator->Play("Nope");
  animator->SetTrigger("Nope");
  animator->SetFloat("busy", 1);  // a bool
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("None"));
  EXPECT_EQ(log.Count(LogType::Error, "no state 'Nope'"), 1);
  // Three in all: one for the two Play calls together, one for the unknown trigger and one for
  // setting a bool as a float.
  EXPECT_EQ(log.Count(LogType::Error, "Anim/Knife"), 3);
  WriteAsset("Anim/Bad.controller.json", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})");
  EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Bad"), nullptr);
  EXPECT_TRUE(log.Contains("Bad.controller.json: transitions: no state 'B'"));
}

TEST_F(AnimatorTest, LegacyAnimationWrapModes) {
  // Expected state after 1.25 s of the 1 s clip, whose x runs from 0 to 4. Once and ClampForever
  // both hold 4, but only Once stops; Loop is at 0.25 and gives 1; PingPong is on its way back at
  // 0.75 and gives 3.
  struct Case {
    ClipWrapMode mode;
    float seconds;
    bool playing;
    float x;
  } cases[] = {{ClipWrapMode::Once, 1.25f, false, 4.f},
               {ClipWrapMode::Loop, 1.25f, true, 1.f},
               {ClipWrapMode::PingPong, 1.25f, true, 3.f},
               {ClipWrapMode::ClampForever, 1.25f, true, 4.f}};
  for (auto& c : cases) {
    auto* go = world->CreateGameObject("Legacy");
    // This tree has no Spark, so the clip's active curve finds no target, and the Knife curve must
    // play regardless.
    auto* blade = world->CreateGameObject("Knife", go->transform());
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Resources::Load<AnimationClip>("Anim/Cut");
    anim->wrapMode = c.mode;
    EXPECT_FALSE(anim->isPlaying());  // woke without a clip
    anim->Play();
    world->StepFrames(5, 0.25f);
    EXPECT_EQ(anim->isPlaying(), c.playing) << static_cast<int>(c.mode);
    EXPECT_NEAR(blade->transform()->localPosition().x, c.x, 1e-4) << static_cast<int>(c.mode);
  }
}

}  // namespace

// A malformed clip or controller file is refused with one error naming the
// file and the field; the keys of a good clip are read in time order.
TEST_F(AnimatorTest, MalformedFilesNameTheFileAndField) {
  struct Case {
    const char* file;
    const char* json;
    const char* needle;
  } cases[] = {
      {"Anim/B1.anim.json", "{", "not valid JSON"},
      {"Anim/B2.anim.json", R"({"lenght": 1})", "field 'lenght': unknown field"},
      {"Anim/B3.anim.json", R"({"wrapMode": "Bounce"})", "field 'wrapMode'"},
      {"Anim/B4.anim.json", R"({"curves": [{"property": "localPosition.x", "keys": [[0]]}]})", "field 'curves[0].keys[0]'"},
      {"Anim/B5.anim.json", R"({"curves": [{"path": "", "keys": []}]})", "'curves[0]': no property"},
      {"Anim/B6.controller.json", R"({"states": [{"name": "A", "speed": "fast"}]})", "field 'states[0].speed'"},
      {"Anim/B7.controller.json", R"({"parameters": [{"name": "p", "type": "Vector"}]})", "field 'parameters[0].type'"},
      {"Anim/B8.controller.json", R"({"states": [{"name": "A", "clip": "Anim/Missing"}]})", "states.A.clip: cannot load"},
      {"Anim/B9.controller.json", R"({"parameters": [{"name": "p", "default": "x"}]})", "parameters.p.default"},
  };
  for (auto& c : cases) {
    // Each case starts with an empty log, so an earlier file's error cannot satisfy this one.
    log.Clear();
    WriteAsset(c.file, c.json);
    // Resources::Load takes the path without extensions, so everything from the first dot is cut:
    // Anim/B1.anim.json becomes Anim/B1.
    std::string path = std::string(c.file).substr(0, std::string(c.file).find('.'));
    bool clip = std::string(c.file).find(".anim.") != std::string::npos;
    bool loaded = clip ? Resources::Load<AnimationClip>(path) != nullptr : Resources::Load<AnimatorController>(path) != nullptr;
    EXPECT_FALSE(loaded) << c.file;
    EXPECT_TRUE(log.Contains(c.needle)) << c.file << " wants '" << c.needle << "'";
    EXPECT_GE(log.Count(LogType::Error, c.file), 1) << c.file;
  }
  log.Clear();
  // The keys are written latest first. Once sorted they run from 2 at time 0 to 5 at time 1, so
  // the value at 0.5 is 3.5.
  WriteAsset("Anim/Good.anim.json", R"({"curves": [{"path": "K", "property": "localPosition.x", "keys": [[1, 5], [0, 2]]}]})");
  auto good = Resources::Load<AnimationClip>("Anim/Good");
  ASSERT_TRUE(good);
  EXPECT_FLOAT_EQ(good->length, 1);  // no length: the last key's time
  ASSERT_EQ(good->curves.size(), 1u);
  EXPECT_FLOAT_EQ(good->curves[0].keys.front().first, 0);
  EXPECT_FLOAT_EQ(good->curves[0].Evaluate(0.5f), 3.5f);
  EXPECT_EQ(good->wrapMode, ClipWrapMode::Once);
}
