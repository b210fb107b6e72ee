/*
 * Steps a world by fixed frame lengths and checks how many particles a ParticleSystem holds,
 * whether it is playing, paused or stopped, and where a particle ends up. Make builds a quiet
 * system, and a test then sets a rate or bursts, or calls Emit. After Play, the counts follow from
 * rate, lifetime and stepped time. The frame lengths 0.125 and 0.25 are exact in binary, so their
 * sums carry no rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ParticleTest : public testsupport::WorldTest {
 protected:
  void TearDown() override {
    // timeScale is static and one test sets it to 0; left there, it would freeze later tests.
    Time::timeScale = 1;
    WorldTest::TearDown();
  }
  ParticleSystem* Make(const char* name = "FX", Transform* parent = nullptr) {
    auto* go = world->CreateGameObject(name, parent);
    go->SetActive(false);  // configure before it wakes
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // Longer than any run in the counts table, so no particle dies there and the count equals what
    // was emitted.
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 0;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleTest, EmissionCountsTable) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool loop;
    int maxParticles;
    float seconds;
    int expected;
  } cases[] = {
      {"rate over one second", 10, {}, 5, true, 1000, 1.f, 10},
      {"bursts at their times", 0, {{0, 3}, {0.5f, 4}}, 5, true, 1000, 0.5f, 7},
      {"burst not yet due", 0, {{0, 3}, {0.75f, 4}}, 5, true, 1000, 0.5f, 3},
      {"bursts repeat each loop", 0, {{0, 2}}, 1, true, 1000, 2.5f, 6},
      {"no emission after a one-shot's duration", 10, {}, 1, false, 1000, 3.f, 10},
      {"capped by maxParticles", 100, {}, 5, true, 25, 1.f, 25},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* ps = Make();
    ps->emission.rateOverTime = c.rate;
    ps->emission.bursts = c.bursts;
    ps->main.duration = c.duration;
    ps->main.loop = c.loop;
    ps->main.maxParticles = c.maxParticles;
    ps->Play();
    // For 2.5 s this is 20 frames; with a 1 s loop the burst at time 0 fires at 0, 1 and 2 s,
    // giving 3 x 2 = 6 particles.
    world->StepFrames(static_cast<int>(c.seconds / 0.125f), 0.125f);
    EXPECT_EQ(ps->particleCount(), c.expected);
  }
}

TEST_F(ParticleTest, StopLetsParticlesFinishOrClearsThem) {
  auto* ps = Make();
  ps->main.startLifetime = 1;
  ps->emission.rateOverTime = 8;
  ps->Play();
  world->StepFrames(4, 0.125f);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());  // particles still alive
  // Births fall at 0.125, 0.25, 0.375 and 0.5 s; at 1.125 s the first is one second old and gone.
  world->StepFrames(5, 0.125f);
  EXPECT_EQ(ps->particleCount(), 3);  // none new; the oldest lived its second
  world->StepFrames(8, 0.125f);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  world->StepFrames(4, 0.125f);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, PauseScaledAndUnscaledTimeAndChildren) {
  auto* parent = Make("Parent");
  auto* child = Make("Child", parent->transform());
  child->main.useUnscaledTime = true;
  parent->emission.rateOverTime = 4;
  child->emission.rateOverTime = 4;
  parent->Play(true);
  EXPECT_TRUE(child->isPlaying());
  Time::timeScale = 0;
  // One second of frame time at 4 per second: the parent sees none of it because of timeScale,
  // while the unscaled child gets its 4.
  world->StepFrames(4, 0.25f);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 4);
  Time::timeScale = 1;
  parent->Pause();
  EXPECT_TRUE(child->isPaused());
  world->StepFrames(4, 0.25f);
  EXPECT_EQ(child->particleCount(), 4);
  parent->Play();  // resumes
  world->StepFrames(4, 0.25f);
  EXPECT_EQ(parent->particleCount(), 4);
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, MotionGravityAndColourOverLifetime) {
  auto* ps = Make();
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  ps->main.startLifetime = 2;
  ps->shape.enabled = false;
  ps->colorOverLifetime.enabled = true;
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.velocity = {1, 0, 0};
  ps->Play();
  ps->Emit(1);
  // One second passes: x moves by 1 x 1, and half of the 2 s lifetime is used up, where the alpha
  // is expected to be 0.5.
  world->StepFrames(4, 0.25f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 1.f, 1e-4);
  EXPECT_LT(p.position.y, -3.f);  // fell under gravity
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4);
}

}  // namespace
