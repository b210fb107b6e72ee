/*
 * Pins down the order in which the world calls script hooks as objects are created, activated,
 * disabled, moved between parents and destroyed. Tests build small trees of probe scripts, advance
 * the world frame by frame and compare the shared journal with an expected list. That journal
 * outlives a test and also records preparation, so it is cleared at set-up and often again just
 * before the action of interest. The order table gives each case a world of its own.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/core/Template.h"
#include "support/TestWorld.h"

using namespace engine;
using probes::Journal;
using probes::Probe;

namespace {

class LifecycleTest : public testsupport::WorldTest {
 protected:
  // Clearing comes after the base set-up, so entries left by an earlier test or made during set-up
  // are both dropped.
  void SetUp() override {
    WorldTest::SetUp();
    Journal().clear();
  }
  // On an active object AddComponent runs Awake and OnEnable before it returns, so those two
  // entries carry the object's name and only later ones carry the label.
  Probe* AddProbe(GameObject* go, const std::string& label) {
    auto* p = go->AddComponent<Probe>();
    p->m_Label = label;
    return p;
  }
};

// Destroys child C of P at once; C's hook `when` destroys P at once.
void DestroyChildThatDestroysItsParent(World& w, const std::string& when) {
  // Notes its own hook first and destroys m_Other afterwards, which is why C's entry stands ahead
  // of P's in the journal. Destroying P reaches C again, as its child, while C is already being
  // torn down; the expected lists allow each hook once.
  struct Unroot : Probe {
    std::string m_When;
    void OnDisable() override {
      Probe::OnDisable();
      if (m_When == "OnDisable") Object::DestroyImmediate(m_Other.get());
    }
    void OnDestroy() override {
      Probe::OnDestroy();
      if (m_When == "OnDestroy") Object::DestroyImmediate(m_Other.get());
    }
  };
  auto* p = w.CreateGameObject("P");
  auto* c = w.CreateGameObject("C", p->transform());
  p->AddComponent<Probe>();
  auto unroot = std::make_unique<Unroot>();
  // Both fields are filled in before Attach, because the move leaves the local pointer empty.
  unroot->m_Other = p;
  unroot->m_When = when;
  c->Attach(std::move(unroot));
  Ref<GameObject> rp(p), rc(c);
  // The step lets both scripts start, and the clearing after it leaves only teardown entries to
  // compare.
  w.Step();
  Journal().clear();
  Object::DestroyImmediate(c);
  // Survivors are reported as an extra journal entry. No expected list holds it, so the comparison
  // in the table fails.
  if (rp || rc || w.ObjectCount() != 0) Journal().push_back("--left alive");
}

// One row of the order table. The expected list is the whole journal, including the "--" markers
// that an action pushes to show on which side of a step or call a hook ran.
struct LifecycleCase {
  const char* name;
  std::function<void(LifecycleTest&, World&)> act;
  std::vector<std::string> expected;
};

TEST_F(LifecycleTest, OrderTable) {
  // Each case runs in a fresh world; journal entries are "<object>.<hook>".
  std::vector<LifecycleCase> cases = {
      {"created active: wake and enable now, start next frame",
       [](LifecycleTest&, World& w) {
         auto* go = w.CreateGameObject("A");
         go->AddComponent<Probe>();
         Journal().push_back("--step");
         w.Step();
       },
       {"A.Awake", "A.OnEnable", "--step", "A.Start"}},
      {"inactive subtree activated: parent first, inactive-self child stays asleep",
       [](LifecycleTest&, World& w) {
         auto* root = w.CreateGameObject("R");
         root->SetActive(false);
         auto* child = w.CreateGameObject("C", root->transform());
         auto* sleeper = w.CreateGameObject("S", root->transform());
         sleeper->SetActive(false);
         // The probes are added while the root is inactive, so none of them has woken when the
         // marker is pushed. S keeps its own flag off and therefore never appears in the list.
         root->AddComponent<Probe>();
         child->AddComponent<Probe>();
         sleeper->AddComponent<Probe>();
         Journal().push_back("--activate");
         root->SetActive(true);
         w.Step();
       },
       {"--activate", "R.Awake", "R.OnEnable", "C.Awake", "C.OnEnable", "R.Start", "C.Start"}},
      {"deactivate and reactivate: disable/enable only, no second wake or start",
       [](LifecycleTest&, World& w) {
         auto* go = w.CreateGameObject("A");
         go->AddComponent<Probe>();
         w.Step();
         // Drops the first Awake, OnEnable and Start, so a second wake or start would stand out.
         Journal().clear();
         go->SetActive(false);
         go->SetActive(true);
         w.Step();
       },
       {"A.OnDisable", "A.OnEnable"}},
      {"destroy in the middle of a frame: at its end, children first",
       [](LifecycleTest&, World& w) {
         auto* p = w.CreateGameObject("P");
         auto* c = w.CreateGameObject("C", p->transform());
         p->AddComponent<Probe>();
         c->AddComponent<Probe>();
         w.Step();
         Journal().clear();
         // Destroy only files a request, hence the marker ahead of every hook. At the end of the
         // frame all OnDisable calls come before the first OnDestroy, with the child ahead of its
         // parent in both rounds.
         Object::Destroy(p);
         Journal().push_back("--requested");
         w.Step();
       },
       {"--requested", "C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}},
      {"disabled script: wakes but neither enables nor starts until enabled",
       [](LifecycleTest&, World& w) {
         auto* root = w.CreateGameObject("A");
         root->SetActive(false);
         auto* p = root->AddComponent<Probe>();
         // Disabled while the object is still inactive, thus before Awake. Activation then wakes
         // the script without enabling it.
         p->SetEnabled(false);
         root->SetActive(true);
         w.Step();
         Journal().push_back("--enable");
         p->SetEnabled(true);
         w.Step();
       },
       {"A.Awake", "--enable", "A.OnEnable", "A.Start"}},
      {"a child's OnDisable destroys its parent at once: every hook once, both gone",
       [](LifecycleTest&, World& w) { DestroyChildThatDestroysItsParent(w, "OnDisable"); },
       {"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}},
      {"a child's OnDestroy destroys its parent at once: every hook once, both gone",
       [](LifecycleTest&, World& w) { DestroyChildThatDestroysItsParent(w, "OnDestroy"); },
       {"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world goes before the new one is built, so two never exist side by side. The journal
    // is cleared last because tearing down the old world can add entries.
    world.reset();
    world = std::make_unique<World>();
    Journal().clear();
    c.act(*this, *world);
    EXPECT_EQ(Journal(), c.expected);
  }
}

TEST_F(LifecycleTest, TemplateWakesTogetherByExecutionOrder) {
  // The root's script is listed first, yet the child's has the earlier execution order and wakes
  // first. That works only if the whole template is built before any hook runs. Each Awake is
  // followed directly by the same script's OnEnable.
  WriteAsset("Prefabs/Pair.json", R"({"name": "Root", "components": [{"type": "Probe", "m_Label": "late"}],
    "children": [{"name": "Kid", "components": [{"type": "EarlyProbe", "m_Label": "early"}]}]})");
  auto prefab = Resources::Load<Prefab>("Prefabs/Pair");
  ASSERT_TRUE(prefab);
  GameObject* go = Instantiate(prefab);
  ASSERT_TRUE(go);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early.Start", "late.Start"}));
}

TEST_F(LifecycleTest, UpdateRunsByOrderThenCreation) {
  auto* a = world->CreateGameObject("a")->AddComponent<Probe>();
  auto* b = world->CreateGameObject("b")->AddComponent<probes::EarlyProbe>();
  auto* c = world->CreateGameObject("c")->AddComponent<Probe>();
  // The casts give the list a single element type, as b points to the derived class.
  for (Probe* p : {static_cast<Probe*>(a), static_cast<Probe*>(b), c}) p->logUpdates = true;
  // The first step uses up the Start calls, so the second leaves only updates. b leads by
  // execution order, then a and c follow in order of creation.
  world->Step();
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Update", "a.Update", "c.Update"}));
}

TEST_F(LifecycleTest, InstantiatedDuringUpdateStartsNextFrame) {
  struct Spawner : Probe {
    void Update() override {
      // Without the flag, every frame would add another object.
      if (!spawned) {
        spawned = true;
        auto* go = GameObject::Create("spawned");
        auto* p = go->AddComponent<Probe>();
        p->logUpdates = true;
      }
    }
    bool spawned = false;
  };
  world->CreateGameObject("spawner")->Attach(std::make_unique<Spawner>());
  world->Step();  // spawner starts; it spawns during Update
  // Removes the new object's Awake and OnEnable, which ran inside the spawner's Update. Had its
  // Start run in that same frame too, it would be missing from the list below.
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"spawned.Start", "spawned.Update"}));
}

TEST_F(LifecycleTest, ReferencesTestFalseOnlyOnceDestroyed) {
  auto* go = world->CreateGameObject("A");
  auto* p = go->AddComponent<Probe>();
  Ref<GameObject> rgo(go);
  Ref<Probe> rp(p);
  Object::Destroy(go);
  EXPECT_TRUE(rgo) << "Destroy takes effect at the end of the frame";
  world->Step();
  EXPECT_FALSE(rgo);
  // A reference to a component turns false together with the object that held it.
  EXPECT_FALSE(rp);
  EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
  auto* go = world->CreateGameObject("A");
  Ref<GameObject> r(go);
  Object::Destroy(go, 0.5f);
  world->StepFrames(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(r);
  Time::timeScale = 0;
  // These 50 frames are one second of real time, twice the requested delay, and add nothing to the
  // scaled clock.
  world->StepFrames(50, 0.02f);
  EXPECT_TRUE(r) << "paused time does not count";
  Time::timeScale = 1;
  // Six more frames bring the running time to 26 * 0.02 = 0.52 s, past the 0.5 s asked for.
  world->StepFrames(6, 0.02f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, HookExceptionIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Probe {
    void Update() override { throw std::runtime_error("boom"); }
  };
  world->CreateGameObject("bad")->Attach(std::make_unique<Thrower>());
  // Created after the throwing script and of equal order, so its update comes later in the same
  // pass and would be lost if the exception ended that pass.
  auto* good = world->CreateGameObject("good")->AddComponent<Probe>();
  good->logUpdates = true;
  world->StepFrames(2);
  EXPECT_GE(log.Count(LogType::Error, "boom"), 1);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "good.Update"), Journal().end());
}

TEST_F(LifecycleTest, ReparentIntoInactiveDisablesAndOutReenables) {
  auto* inactive = world->CreateGameObject("Off");
  inactive->SetActive(false);
  auto* go = world->CreateGameObject("A");
  go->AddComponent<Probe>();
  Journal().clear();
  // The object's own active flag is not touched. Only the parent's state changes its place in the
  // active hierarchy, and a null parent makes it a root again.
  go->transform()->SetParent(inactive->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  go->transform()->SetParent(nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveScripts) {
  struct Focus : Probe {
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
  };
  world->CreateGameObject("on")->Attach(std::make_unique<Focus>());
  auto* off = world->CreateGameObject("off");
  off->Attach(std::make_unique<Focus>());
  off->SetActive(false);
  // Cleared after the deactivation, whose OnDisable would otherwise head the list.
  Journal().clear();
  Application::SetFocus(false);
  Application::SetPause(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"on.blur", "on.pause"}));
}

}  // namespace
