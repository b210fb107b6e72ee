// The timing and lifecycle scenarios the game builds on, played the way the
// game's own components use the engine: step actions chained through a
// persistent delayed-call runner, templates under inactive parents, objects
// kept across scene loads, the store saved at quit.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "Probes.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Template.h"
#include "support/TestWorld.h"

using namespace engine;
using probes::Journal;

namespace {

// A persistent runner of delayed calls: each call is one routine on it that
// waits the delay (scaled or real) and then runs the call.
class DelayRunner : public Script {
 public:
  static inline Ref<DelayRunner> instance;
  static DelayRunner* Get() {
    if (!instance) {
      GameObject* go = GameObject::Create("DelayRunner");
      instance = go->AddComponent<DelayRunner>();
      World::Current().DontDestroyOnLoad(go);
    }
    return instance.get();
  }
  static Coroutine Call(float delay, bool realTime, std::function<void()> fn) {
    return Get()->StartCoroutine(Run(delay, realTime, std::move(fn)));
  }
  static Routine Run(float delay, bool realTime, std::function<void()> fn) {
    if (realTime) co_await RealSeconds{delay};
    else co_await Seconds{delay};
    try {
      if (fn) fn();
    } catch (...) {
    }
  }
};

// A step action: started in frame F, it reports its end in F+1 and queues
// its effect through the runner with its own delay.
class StepAction : public Script {
 public:
  float m_Delay = 0;
  std::function<void(StepAction*)> m_OnEnd;
  int64_t startFrame = -1, endFrame = -1, effectFrame = -1;
  double effectTime = -1;
  Coroutine run;
  void StartTween() {
    startFrame = Time::frameCount;
    if (run) StopCoroutine(run);
    run = StartCoroutine(Body());
  }
  Routine Body() {
    co_await NextFrame{};
    DelayRunner::Call(m_Delay, false, [this] {
      effectFrame = Time::frameCount;
      effectTime = Time::time;
    });
    endFrame = Time::frameCount;
    if (m_OnEnd) m_OnEnd(this);
  }
};

class GameTimingTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    DelayRunner::instance = nullptr;
    Journal().clear();
  }
};

TEST_F(GameTimingTest, StepActionsChainOneFrameApartAndEffectsFollowTheirDelays) {
  // Three actions with delays 0, 2 and 0, each started by the previous
  // one's end report; frames of 0.1 s.
  GameObject* step = world->CreateGameObject("Step");
  std::vector<StepAction*> actions;
  for (float d : {0.f, 2.f, 0.f}) {
    auto* a = world->CreateGameObject("Action", step->transform())->AddComponent<StepAction>();
    a->m_Delay = d;
    actions.push_back(a);
  }
  int64_t stepEnd = -1;
  for (size_t i = 0; i < actions.size(); ++i)
    actions[i]->m_OnEnd = [&, i](StepAction*) {
      if (i + 1 < actions.size()) actions[i + 1]->StartTween();
      else stepEnd = Time::frameCount + 1;  // the step itself reports one frame later
    };
  world->Step(0.1f);
  const int64_t F = Time::frameCount;
  actions[0]->StartTween();  // between frames: belongs to frame F - 1's end, resumes in F
  for (int i = 0; i < 40; ++i) world->Step(0.1f);

  EXPECT_EQ(actions[0]->endFrame, F);
  EXPECT_EQ(actions[1]->startFrame, F);
  EXPECT_EQ(actions[1]->endFrame, F + 1);
  EXPECT_EQ(actions[2]->endFrame, F + 2);
  EXPECT_EQ(stepEnd, F + 3);
  // A zero delay still waits a frame after the end report.
  EXPECT_EQ(actions[0]->effectFrame, F + 1);
  EXPECT_EQ(actions[2]->effectFrame, F + 3);
  // Two scaled seconds after the second action's end report (frame F + 1).
  EXPECT_EQ(actions[1]->effectFrame, F + 1 + 20);
}

TEST_F(GameTimingTest, DelayedCallsInScaledAndRealTimeAcrossPauseAndSceneLoads) {
  WriteAsset("Scenes/A.json", R"({"objects": [{"name": "InA"}]})");
  WriteAsset("Scenes/B.json", R"({"objects": [{"name": "InB"}]})");
  int scaled = 0, real = 0;
  DelayRunner::Call(0.5f, false, [&] { ++scaled; });
  DelayRunner::Call(0.5f, true, [&] { ++real; });
  DelayRunner::Call(0.1f, true, [] { throw std::runtime_error("dropped"); });
  Time::timeScale = 0;
  world->LoadScene("A");
  world->StepFrames(5, 0.1f);
  world->LoadScene("B");
  world->StepFrames(5, 0.1f);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);  // paused
  Time::timeScale = 1;
  world->StepFrames(6, 0.1f);
  EXPECT_EQ(scaled, 1);
  EXPECT_TRUE(DelayRunner::instance);
  EXPECT_EQ(DelayRunner::instance->gameObject()->scene(), &world->PersistentScene());
}

TEST_F(GameTimingTest, PersistentObjectsSurviveTwoSceneLoadsAndSceneObjectsDoNot) {
  WriteAsset("Scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Probe", "m_Label": "a"}]}]})");
  WriteAsset("Scenes/B.json", R"({"objects": [{"name": "InB", "components": [{"type": "Probe", "m_Label": "b"}]}]})");
  GameObject* keep = world->CreateGameObject("Keep");
  auto* kept = keep->AddComponent<probes::Probe>();
  world->CreateGameObject("Child", keep->transform());
  int ticks = 0;
  kept->StartCoroutine([](int* t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++*t;
    }
  }(&ticks));
  world->DontDestroyOnLoad(keep);
  world->LoadScene("A");
  world->Step();
  Ref<GameObject> inA = GameObject::Find("InA");
  ASSERT_TRUE(inA);
  world->LoadScene("B");
  world->Step();
  world->LoadScene("A");
  world->Step();
  Ref<GameObject> keepRef(keep);
  ASSERT_TRUE(keepRef);
  EXPECT_EQ(keep->transform()->childCount(), 1);
  EXPECT_FALSE(inA);
  EXPECT_EQ(GameObject::Find("InB"), nullptr);
  EXPECT_NE(GameObject::Find("InA"), nullptr);
  EXPECT_EQ(ticks, 3);
}

TEST_F(GameTimingTest, TemplateUnderInactiveParentWakesWhenActivatedParentFirst) {
  WriteAsset("Prefabs/Item.json", R"({"name": "Item", "components": [{"type": "Probe", "m_Label": "item"}],
    "children": [{"name": "Kid", "components": [{"type": "EarlyProbe", "m_Label": "kid"}]}]})");
  GameObject* holder = world->CreateGameObject("Holder");
  holder->SetActive(false);
  auto prefab = Resources::Load<Prefab>("Prefabs/Item");
  ASSERT_TRUE(prefab);
  GameObject* item = Instantiate(prefab, holder->transform());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->activeSelf());
  EXPECT_FALSE(item->activeInHierarchy());
  world->Step();
  EXPECT_TRUE(Journal().empty());
  holder->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"item.Awake", "item.OnEnable", "kid.Awake", "kid.OnEnable"}));
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"kid.Start", "item.Start"}));
}

TEST_F(GameTimingTest, KernelOfASceneWakesStartsAndUpdatesBeforeEveryOtherScript) {
  WriteAsset("Scenes/Splash.json", R"({"objects": [
    {"name": "Game", "components": [{"type": "Probe", "m_Label": "game"}]},
    {"name": "Kernel", "components": [{"type": "EarlyProbe", "m_Label": "kernel"}],
     "children": [{"name": "Service", "components": [{"type": "Probe", "m_Label": "service"}]}]}]})");
  world->LoadScene("Splash");
  world->Step();  // loads at the end of this frame
  EXPECT_EQ(Journal(), (std::vector<std::string>{"kernel.Awake", "kernel.OnEnable", "game.Awake", "game.OnEnable",
                                                 "service.Awake", "service.OnEnable"}));
  Journal().clear();
  world->Step();
  ASSERT_GE(Journal().size(), 1u);
  EXPECT_EQ(Journal().front(), "kernel.Start");
}

TEST_F(GameTimingTest, StoreWrittenInTheQuitHookIsSaved) {
  struct Saver : Script {
    void OnApplicationQuit() override { PlayerPrefs::SetString("last", "quit"); }
  };
  world->CreateGameObject("saver")->Attach(std::make_unique<Saver>());
  world->Step();
  Application::Quit();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("last"), "quit");
}

}  // namespace

namespace {

// A wait object whose work may already be over when the routine reaches it.
struct FlagWait {
  std::atomic<bool> running{false};
  bool keepWaiting() const { return running.load(); }
};

TEST_F(GameTimingTest, CustomWaitAlreadyOverStillWaitsOneFrame) {
  auto* runner = world->CreateGameObject("runner")->AddComponent<probes::Probe>();
  int64_t resumed[2] = {-1, -1};
  runner->StartCoroutine([](int64_t* out) -> Routine {
    FlagWait held;  // waited on by reference
    co_await held;
    out[0] = Time::frameCount;
    co_await FlagWait{};  // a temporary
    out[1] = Time::frameCount;
  }(resumed));
  EXPECT_EQ(resumed[0], -1);
  world->Step();
  EXPECT_EQ(resumed[0], 0);
  EXPECT_EQ(resumed[1], -1);
  world->Step();
  EXPECT_EQ(resumed[1], 1);
}

}  // namespace
