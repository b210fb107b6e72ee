// The per-frame passes (FixedUpdate, Update, LateUpdate) call each script's
// hook only where its class overrides it, in execution order and then
// creation order, with enabling, disabling and destruction during a pass
// seen at once; loading the first scene before any frame.
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using probes::Journal;

namespace {

// Journal is one shared list that every script here writes to, so it is emptied once the base
// SetUp is done; entries from an earlier test in the same process would otherwise break the exact
// comparisons below.
class ScriptPassTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Journal().clear();
  }
};

// Records each per-frame hook as "<label>.<hook>".
struct Noter : Script {
  // Still empty while Attach runs, because Make fills it in afterwards; the hooks below run only
  // in a later Step and see the final label.
  std::string label;
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};
struct FixedOnly : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct UpdateOnly : Noter {
  void Update() override { Note("Update"); }
};
struct LateOnly : Noter {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct AllThree : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
// Inherits its base's Update and adds LateUpdate.
struct UpdateAndLate : UpdateOnly {
  void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides nothing per frame.
struct StartOnly : Noter {
  void Start() override { Note("Start"); }
};
template <typename Base>
struct Templated : Base {
  // Base is a template parameter, so a bare Note would not be looked up in it; this-> delays the
  // lookup until Base is known.
  void Update() override { this->Note("Update"); }
};
// Runs before the others (execution order -100), overriding Update.
struct Early : probes::EarlyProbe {
  // Derives from the probe and not from Noter, so it writes its entry through m_Label; Make, which
  // sets label, cannot build one.
  void Update() override { Journal().push_back(m_Label + ".Update"); }
};

// The new object carries the same name as the label. Attach takes the script by unique_ptr, so the
// pointer returned here is only borrowed and dangles once the object or the world is destroyed.
template <typename T>
T* Make(World& w, const std::string& label) {
  auto* s = static_cast<T*>(w.CreateGameObject(label)->Attach(std::make_unique<T>()));
  s->label = label;
  return s;
}

// One frame of exactly one fixed step.
void OneFixedFrame(World& w) { w.Step(static_cast<float>(Time::fixedDeltaTime)); }

// The scripts are created in a mixed order so that each pass has to pick out its own. The expected
// list is grouped by pass, and inside a pass by creation: "both" updates through an inherited
// hook, "tpl" through a template, and "start" never appears.
TEST_F(ScriptPassTest, EachPassCallsTheHooksAClassOverridesInCreationOrder) {
  Make<AllThree>(*world, "all");
  Make<StartOnly>(*world, "start");
  Make<LateOnly>(*world, "late");
  Make<UpdateAndLate>(*world, "both");
  Make<Templated<StartOnly>>(*world, "tpl");
  Make<FixedOnly>(*world, "fixed");
  Make<UpdateOnly>(*world, "update");
  // Start entries from "start" and "tpl" land in this frame and are cleared away, leaving only
  // per-frame hooks to compare.
  OneFixedFrame(*world);  // start pass
  Journal().clear();
  OneFixedFrame(*world);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"all.FixedUpdate", "fixed.FixedUpdate", "all.Update", "both.Update",
                                                 "tpl.Update", "update.Update", "all.LateUpdate", "late.LateUpdate",
                                                 "both.LateUpdate"}));
}

// "a" is created before "early" yet updates after it, since order -100 goes first; "a" and "b"
// share an order and fall back to creation.
TEST_F(ScriptPassTest, ExecutionOrderComesBeforeCreationOrder) {
  Make<UpdateOnly>(*world, "a");
  auto* early = static_cast<Early*>(world->CreateGameObject("e")->Attach(std::make_unique<Early>()));
  early->m_Label = "early";
  Make<UpdateOnly>(*world, "b");
  world->Step();
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early.Update", "a.Update", "b.Update"}));
}

// A script that acts on the others from its Update.
struct Actor : UpdateOnly {
  // A one-shot action, empty until a test sets it; an empty one is skipped.
  std::function<void()> act;
  // Logs before acting, so "actor.Update" is in the journal whatever the action does. The exchange
  // empties act before the call, so the action runs in one frame and the next frame shows only its
  // lasting effect.
  void Update() override {
    UpdateOnly::Update();
    if (act) std::exchange(act, nullptr)();
  }
};

TEST_F(ScriptPassTest, ChangesDuringAPassApplyToTheScriptsNotYetVisited) {
  struct Case {
    const char* name;
    // Acts from the actor's Update, on the scripts made before ("before")
    // and after ("after") it.
    std::function<void(UpdateOnly* before, UpdateOnly* after)> act;
    // thisFrame is the journal of the frame in which act runs, nextFrame that of the frame after
    // it.
    std::vector<std::string> thisFrame, nextFrame;
    bool beforeDisabled = false;  // the earlier script starts the frame disabled
  };
  // What counts is whether the pass has already gone by the changed script. "after" is still
  // ahead, so a change to it shows in the same frame; "before" is already behind, so enabling it
  // shows only in the next one.
  const Case cases[] = {
      {"disabling a later script skips it", [](UpdateOnly*, UpdateOnly* after) { after->SetEnabled(false); },
       {"before.Update", "actor.Update"},
       {"before.Update", "actor.Update"}},
      {"destroying a later script skips it",
       [](UpdateOnly*, UpdateOnly* after) { Object::DestroyImmediate(after->gameObject()); },
       {"before.Update", "actor.Update"},
       {"before.Update", "actor.Update"}},
      {"disabling and enabling a later script keeps it",
       [](UpdateOnly*, UpdateOnly* after) {
         // Off and on again before the pass gets there leaves no trace: "after" keeps its place
         // and still updates this frame.
         after->SetEnabled(false);
         after->SetEnabled(true);
       },
       {"before.Update", "actor.Update", "after.Update"},
       {"before.Update", "actor.Update", "after.Update"}},
      {"enabling an earlier script updates it from the next frame",
       [](UpdateOnly* before, UpdateOnly*) { before->SetEnabled(true); },
       {"actor.Update", "after.Update"},
       {"before.Update", "actor.Update", "after.Update"},
       true},
      {"deactivating a later object skips its script",
       [](UpdateOnly*, UpdateOnly* after) { after->gameObject()->SetActive(false); },
       {"before.Update", "actor.Update"},
       {"before.Update", "actor.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning the new world directly would construct it while the old one still existed; the
    // reset makes sure the two never overlap.
    world.reset();
    world = std::make_unique<World>();
    auto* before = Make<UpdateOnly>(*world, "before");
    auto* actor = Make<Actor>(*world, "actor");
    auto* after = Make<UpdateOnly>(*world, "after");
    world->Step();  // all three start
    // Disabled only after the start frame, so that the later enabling resumes a script that has
    // already started.
    if (c.beforeDisabled) before->SetEnabled(false);
    // Captures the loop's locals by reference, which holds because the action runs in the next
    // Step, inside this iteration.
    actor->act = [&] { c.act(before, after); };
    Journal().clear();
    world->Step();
    EXPECT_EQ(Journal(), c.thisFrame);
    Journal().clear();
    world->Step();
    EXPECT_EQ(Journal(), c.nextFrame);
  }
}

// A script takes part only while it is enabled and its object is active. On return, "a" is again
// ahead of "b" in all three passes, so it regains its creation place and is not appended at the
// end.
TEST_F(ScriptPassTest, DisabledAndReenabledScriptsLeaveAndRejoinThePasses) {
  auto* a = Make<AllThree>(*world, "a");
  Make<AllThree>(*world, "b");
  OneFixedFrame(*world);
  a->SetEnabled(false);
  Journal().clear();
  OneFixedFrame(*world);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
  a->gameObject()->SetActive(false);
  a->SetEnabled(true);  // still inactive
  Journal().clear();
  OneFixedFrame(*world);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
  a->gameObject()->SetActive(true);
  Journal().clear();
  OneFixedFrame(*world);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
}

// Scripts destroyed across frames (the lists are compacted at the end of
// each frame) and scripts destroyed before they start: the others keep
// their place and nothing destroyed runs.
TEST_F(ScriptPassTest, DestroyedScriptsLeaveEveryListAcrossCompactions) {
  // Indexed by creation number. Entries of destroyed scripts dangle and must not be used again.
  std::vector<UpdateOnly*> s;
  for (int i = 0; i < 8; ++i) s.push_back(Make<UpdateOnly>(*world, "s" + std::to_string(i)));
  world->Step();
  Object::DestroyImmediate(s[1]->gameObject());
  Object::DestroyImmediate(s[4]->gameObject());
  world->Step();  // compacts
  // With s1 and s4 compacted away, s2 and s6 no longer sit at places 2 and 6, and they are
  // destroyed later one first.
  Object::DestroyImmediate(s[6]->gameObject());
  Object::DestroyImmediate(s[2]->gameObject());
  auto* late = Make<StartOnly>(*world, "late");
  Make<UpdateOnly>(*world, "fresh");
  Object::DestroyImmediate(late->gameObject());  // queued for its start
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s0.Update", "s3.Update", "s5.Update", "s7.Update", "fresh.Update"}));
  // Eight made, four destroyed, plus "fresh" gives 5; "late" is not counted although it was still
  // waiting to start.
  EXPECT_EQ(world->ScriptCount(), 5u);
  Object::DestroyImmediate(s[7]->gameObject());
  Object::DestroyImmediate(s[0]->gameObject());
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s3.Update", "s5.Update", "fresh.Update"}));
}

// The probes get no label, and the expected entries carry the object names. 300 roots are enough
// to show any slip in the reverse order.
TEST_F(ScriptPassTest, SceneChangeTearsDownEveryRootLastFirst) {
  WriteAsset("Scenes/Empty.json", R"({"objects": []})");
  for (int i = 0; i < 300; ++i) world->CreateGameObject("r" + std::to_string(i))->AddComponent<probes::Probe>();
  world->Step();
  auto* keep = Make<UpdateOnly>(*world, "kept");
  world->DontDestroyOnLoad(keep);
  // Only requests the change; the teardown happens in the Step below, which is why the journal is
  // cleared in between.
  world->LoadScene("Empty");
  Journal().clear();
  world->Step();
  std::vector<std::string> destroyed, expected;
  // That frame can log other hooks too, so only the OnDestroy entries are compared, in the order
  // they came.
  for (const auto& e : Journal())
    if (e.find(".OnDestroy") != std::string::npos) destroyed.push_back(e);
  for (int i = 299; i >= 0; --i) expected.push_back("r" + std::to_string(i) + ".OnDestroy");
  EXPECT_EQ(destroyed, expected);
  // "kept" survives, yet the active scene has no roots: it no longer belongs to that scene.
  EXPECT_EQ(world->ActiveScene().rootCount(), 0);
  EXPECT_EQ(world->ScriptCount(), 1u);
  Journal().clear();
  world->Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"kept.Update"}));
}

// Outside a frame the load completes inside the call: Awake and OnEnable are logged before any
// Step, while Start waits for the first frame.
TEST_F(ScriptPassTest, FirstSceneLoadedNowIsAwakeBeforeTheFirstFrame) {
  WriteAsset("Scenes/Splash.json",
             R"({"objects": [{"name": "Logo", "components": [{"type": "Probe", "m_Label": "logo"}]}]})");
  world->LoadSceneNow("Splash");
  EXPECT_EQ(world->ActiveScene().name(), "Splash");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"logo.Awake", "logo.OnEnable"}));
  auto* logo = GameObject::Find("Logo")->GetComponent<probes::Probe>();
  logo->logUpdates = true;
  Journal().clear();
  world->Step();  // the first frame starts and updates it
  EXPECT_EQ(Journal(), (std::vector<std::string>{"logo.Start", "logo.Update"}));

  // Inside a frame it waits for the end of that frame.
  WriteAsset("Scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
  struct Loader : Script {
    void Update() override {
      // The name is read straight after the call, and it is still "Splash" because the load is put
      // off.
      World::Current().LoadSceneNow("Next");
      sceneDuringFrame = World::Current().ActiveScene().name();
    }
    std::string sceneDuringFrame;
  };
  auto* loader = static_cast<Loader*>(world->CreateGameObject("loader")->Attach(std::make_unique<Loader>()));
  // Without this the loader would go down with Splash, and its recorded name could not be read
  // after the Step.
  world->DontDestroyOnLoad(loader);
  // Checked before the raw pointer is used again, so a loader that was destroyed after all ends
  // the test instead of being dereferenced.
  Ref<Loader> ref(loader);
  world->Step();
  ASSERT_TRUE(ref);
  EXPECT_EQ(loader->sceneDuringFrame, "Splash");
  EXPECT_EQ(world->ActiveScene().name(), "Next");
  EXPECT_TRUE(GameObject::Find("Other"));
}

}  // namespace
