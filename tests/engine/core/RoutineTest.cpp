/*
 * Checks in which frame a waiting routine resumes and what ends it early. A routine runs at once
 * up to its first wait, then the world resumes it during later steps. Test routines leave a named
 * mark with the current frame number, or raise a counter, and the test compares these after a
 * known number of steps. Further tests cover stopping, destroying the owner, exceptions and scene
 * changes.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records the frame each routine step runs in.
class Runner : public Script {
 public:
  std::vector<std::pair<std::string, int64_t>> marks;
  void Mark(const std::string& what) { marks.emplace_back(what, Time::frameCount); }
  // Gives the frame of the first mark with that name. The -1 for a missing mark cannot be confused
  // with frame 0, the first frame.
  int64_t FrameOf(const std::string& what) const {
    for (auto& [w, f] : marks)
      if (w == what) return f;
    return -1;
  }
};

class RoutineTest : public testsupport::WorldTest {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    runner = world->CreateGameObject("runner")->AddComponent<Runner>();
  }
};

struct TimingCase {
  const char* name;
  // A function that makes the routine, not the routine itself: a coroutine runs once, and it has
  // to be made with the runner of the case's own world.
  std::function<Routine(Runner*)> routine;
  float timeScale;
  int64_t expectedFrame;  // frame of the "after" mark; -1 = never within 200 frames
};

// The waits begin before any step, so the first frame counts in full: 0.1 s at 0.02 s a frame
// takes five frames, numbered 0 to 4, and the mark falls in frame 4.
TEST_F(RoutineTest, ResumeFrameTable) {
  // Frames of 0.02 s; routines start before the first Step (frame 0).
  std::vector<TimingCase> cases = {
      {"next frame", [](Runner* r) -> Routine { co_await NextFrame{}; r->Mark("after"); }, 1, 0},
      {"zero seconds still waits a frame", [](Runner* r) -> Routine { co_await Seconds{0}; r->Mark("after"); }, 1, 0},
      {"negative seconds still waits a frame", [](Runner* r) -> Routine { co_await Seconds{-3}; r->Mark("after"); }, 1, 0},
      {"0.1 scaled seconds = the fifth frame", [](Runner* r) -> Routine { co_await Seconds{0.1}; r->Mark("after"); }, 1, 4},
      {"scaled wait at time scale 0 never ends", [](Runner* r) -> Routine { co_await Seconds{0.1}; r->Mark("after"); }, 0, -1},
      {"real-time wait at time scale 0 ends", [](Runner* r) -> Routine { co_await RealSeconds{0.1}; r->Mark("after"); }, 0, 4},
      {"nested routine", [](Runner* r) -> Routine {
         // The inner routine uses up frames 0 and 1. The outer one goes on in that same frame 1,
         // without a further wait.
         co_await [](Runner* rr) -> Routine { co_await NextFrame{}; co_await NextFrame{}; rr->Mark("inner"); }(r);
         r->Mark("after");
       }, 1, 1},
      {"until", [](Runner* r) -> Routine { co_await Until{[] { return Time::frameCount >= 4; }}; r->Mark("after"); }, 1, 4},
      {"while", [](Runner* r) -> Routine { co_await While{[] { return Time::frameCount < 3; }}; r->Mark("after"); }, 1, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    world = std::make_unique<World>();
    // The runner made in SetUp died with the old world, so the pointer has to be renewed before it
    // is used.
    runner = world->CreateGameObject("runner")->AddComponent<Runner>();
    Time::timeScale = c.timeScale;
    auto h = runner->StartCoroutine(c.routine(runner));
    ASSERT_TRUE(h);
    // Stops at the first "after" mark. The case that expects -1 runs through all 200 frames, 4 s
    // of unscaled time.
    for (int i = 0; i < 200 && runner->FrameOf("after") < 0; ++i) world->Step(0.02f);
    EXPECT_EQ(runner->FrameOf("after"), c.expectedFrame);
  }
}

TEST_F(RoutineTest, FirstPartRunsInsideStart) {
  // The runner comes in as a parameter and not as a capture. Parameters are kept in the
  // coroutine's own frame, while captures live in the lambda object, which is gone after this
  // statement.
  auto h = runner->StartCoroutine([](Runner* r) -> Routine {
    r->Mark("first");
    co_await NextFrame{};
    r->Mark("second");
  }(runner));
  EXPECT_EQ(runner->FrameOf("first"), 0);
  // The frame number is 0 both before and during the first step, so this check between the two is
  // what proves the wait.
  EXPECT_EQ(runner->FrameOf("second"), -1);
  EXPECT_TRUE(h.IsRunning());
  world->Step();
  EXPECT_EQ(runner->FrameOf("second"), 0);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitBegunDuringTheRoutinePassResumesNextFrame) {
  // A routine started from another routine's resumption waits a whole frame.
  runner->StartCoroutine([](Runner* r) -> Routine {
    co_await NextFrame{};
    r->StartCoroutine([](Runner* rr) -> Routine {
      co_await NextFrame{};
      rr->Mark("child");
    }(r));
  }(runner));
  world->Step();  // frame 0: the outer one resumes, the child begins waiting
  EXPECT_EQ(runner->FrameOf("child"), -1);
  world->Step();
  EXPECT_EQ(runner->FrameOf("child"), 1);
}

TEST_F(RoutineTest, ResumeInTheOrderWaitsBegan) {
  // All three waits begin between the same two steps, so only the order in which they began can
  // decide who resumes first.
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    runner->StartCoroutine([](std::vector<int>* o, int id) -> Routine {
      co_await NextFrame{};
      o->push_back(id);
    }(&order, i));
  world->Step();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, StopOnDeactivationButNotOnDisabling) {
  int ticks = 0;
  // The loop has no exit of its own; only the engine can end it.
  auto loop = [](int* t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++*t;
    }
  };
  runner->StartCoroutine(loop(&ticks));
  world->StepFrames(2);
  EXPECT_EQ(ticks, 2);
  runner->SetEnabled(false);
  world->StepFrames(2);
  EXPECT_EQ(ticks, 4) << "disabling the script alone keeps its routines";
  runner->gameObject()->SetActive(false);
  world->StepFrames(2);
  EXPECT_EQ(ticks, 4) << "deactivating the object stops them";
  runner->gameObject()->SetActive(true);
  world->StepFrames(2);
  EXPECT_EQ(ticks, 4) << "and they do not come back";
}

TEST_F(RoutineTest, StartOnInactiveObjectGivesEmptyHandleAndWarning) {
  runner->gameObject()->SetActive(false);
  auto h = runner->StartCoroutine([]() -> Routine { co_return; }());
  EXPECT_FALSE(h);
  EXPECT_EQ(log.Count(LogType::Warning, "inactive"), 1);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
  int a = 0, b = 0;
  auto tick = [](int* t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++*t;
    }
  };
  auto ha = runner->StartCoroutine(tick(&a));
  runner->StartCoroutine(tick(&b));
  world->Step();
  // Stopping by handle ends that routine alone: the first counter stays at 1 while the other
  // reaches 2 in the next step.
  runner->StopCoroutine(ha);
  world->Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  runner->StopAllCoroutines();
  world->Step();
  EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, WaitOnAnotherRoutineHandle) {
  auto child = runner->StartCoroutine([](Runner* r) -> Routine {
    // 0.05 s takes three frames of 0.02 s, so the mark falls in frame 2.
    co_await Seconds{0.05};
    r->Mark("child done");
  }(runner));
  runner->StartCoroutine([](Runner* r, Coroutine c) -> Routine {
    co_await c;
    r->Mark("parent resumed");
  }(runner, child));
  world->StepFrames(10, 0.02f);
  ASSERT_GE(runner->FrameOf("child done"), 0);
  EXPECT_GE(runner->FrameOf("parent resumed"), runner->FrameOf("child done"));
  // The waiting routine may go on in the frame in which the other ends or in the one after; both
  // are accepted.
  EXPECT_LE(runner->FrameOf("parent resumed"), runner->FrameOf("child done") + 1);
}

// Having a keepWaiting() method is enough to be waited on, with no base class. The wait lasts
// while it returns true.
struct Gate {
  bool open = false;
  bool keepWaiting() const { return !open; }
};

TEST_F(RoutineTest, CustomWaitPolledOncePerFrame) {
  Gate gate;
  runner->StartCoroutine([](Runner* r, Gate* g) -> Routine {
    // Waits on the test's own gate and not on a copy, so opening it from outside is noticed.
    co_await *g;
    r->Mark("through");
  }(runner, &gate));
  world->StepFrames(3);
  EXPECT_EQ(runner->FrameOf("through"), -1);
  // Frames 0 to 2 passed with the gate closed. It opens between steps, and the poll in frame 3
  // lets the routine through.
  gate.open = true;
  world->Step();
  EXPECT_EQ(runner->FrameOf("through"), 3);
}

TEST_F(RoutineTest, EndOfFrameAndFixedStep) {
  runner->StartCoroutine([](Runner* r) -> Routine {
    co_await EndOfFrame{};
    r->Mark("end of frame");
    // This wait begins at the end of frame 0, when the fixed part of that frame is over, so it
    // ends in frame 1.
    co_await FixedStep{};
    r->Mark("fixed");
  }(runner));
  world->Step(0.02f);
  EXPECT_EQ(runner->FrameOf("end of frame"), 0);
  EXPECT_EQ(runner->FrameOf("fixed"), -1);
  world->Step(0.02f);
  EXPECT_EQ(runner->FrameOf("fixed"), 1);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedWithOwnerAndEndsAlone) {
  int other = 0;
  runner->StartCoroutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("kaboom");
  }());
  runner->StartCoroutine([](int* o) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++*o;
    }
  }(&other));
  world->StepFrames(3);
  // The owner's name must be in the message, and just once in three frames, because the routine
  // that threw is not resumed.
  EXPECT_EQ(log.Count(LogType::Error, "'runner'"), 1);
  EXPECT_EQ(log.Count(LogType::Error, "kaboom"), 1);
  // The second routine ticks in every frame, including the one in which the first throws.
  EXPECT_EQ(other, 3);
}

TEST_F(RoutineTest, DestroyingTheOwnerFromItsOwnRoutineIsSafe) {
  runner->StartCoroutine([](Runner* r) -> Routine {
    co_await NextFrame{};
    // Destroys the owner while its routine is still running on the stack. The code after this line
    // must not touch r, which no longer points to a live script.
    Object::DestroyImmediate(r->gameObject());
    co_await NextFrame{};  // never resumed: the owner is gone
  }(runner));
  world->StepFrames(3);
  EXPECT_EQ(world->ObjectCount(), 0u);
  // The wait begun after the destruction must not stay queued either.
  EXPECT_EQ(world->WaitingRoutineCount(), 0u);
}

TEST_F(RoutineTest, PersistentRoutineSurvivesSceneChange) {
  WriteAsset("Scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
  int ticks = 0;
  runner->StartCoroutine([](int* t) -> Routine {
    for (;;) {
      co_await RealSeconds{0.05};
      ++*t;
    }
  }(&ticks));
  // Has to come before the load, which destroys the objects left in the old scene.
  Object::DontDestroyOnLoad(runner->gameObject());
  auto* doomed = world->CreateGameObject("SceneOnly")->AddComponent<Runner>();
  int doomedTicks = 0;
  doomed->StartCoroutine([](int* t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++*t;
    }
  }(&doomedTicks));
  // Only asks for the scene; the step that follows carries out the change.
  world->LoadScene("Next");
  world->Step();
  EXPECT_EQ(world->ActiveScene().name(), "Next");
  EXPECT_TRUE(GameObject::Find("Thing"));
  EXPECT_FALSE(GameObject::Find("SceneOnly"));
  // Both counters are read after the change, since the doomed routine may still have ticked in the
  // frame that loaded the scene.
  int before = ticks, doomedBefore = doomedTicks;
  // 30 frames make 0.6 s, enough for the 0.05 s wait to end several times.
  world->StepFrames(30, 0.02f);
  EXPECT_GT(ticks, before);
  EXPECT_EQ(doomedTicks, doomedBefore);
}

}  // namespace
