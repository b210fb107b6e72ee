// The wrong-drop face, played by injected drags of real draggable items: an
// owner table (drag step, multi-item drag step, another step or none, in
// each state), the completing drop of a running drag step (its done flag
// comes 0.05 s later), and a second wrong drop restarting the face.
#include "cooking/ShowStepEmojiController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "mechanics/DragObject.h"
#include "mechanics/DragObjectMulti.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Each clip lasts 0.5 s, less than the 0.6 s after which a later test still expects the face, so
// the clip's length alone does not decide when the face goes away.
constexpr const char* kFaces = R"({"name": "Faces", "slots": [{"name": "f", "attachment": "f"}],
  "animations": {"Icon_cry": {"duration": 0.5}, "Icon_love": {"duration": 0.5}}})";

class StepEmojiTest : public SequenceTest {
 protected:
  // Assigns all the fixture's fields anew, which the table test relies on because it rebuilds the
  // scene for each row.
  void Build(bool wrongIfNull = false) {
    faces = engine::spine::SkeletonData::Parse(kFaces, "faces");
    item = MakeDraggable("Seed", {-2, 0, -1}, [](DraggableItem* i) {
      i->forceInScreen = false;
      i->INFINITY_ACTIVE = true;
    });
    wrong = TestClip("wrong", 2);
    GameObject* go = Obj("Emoji");
    // The object stays inactive until its fields are filled in, so whatever the controller does on
    // waking finds the item, the faces and the clip in place.
    go->SetActive(false);
    emoji = go->AddComponent<ShowStepEmojiController>();
    emoji->m_ListDragItem = {item};
    emoji->m_AnimCry = Face("Cry");
    emoji->m_AnimLove = Face("Love");
    emoji->m_SoundWrong = wrong;
    emoji->m_WrongIfNull = wrongIfNull;
    go->SetActive(true);
    Frames(2);
  }
  // Initialize runs before the object is hidden, so the animation state that CryAnimation
  // dereferences is set up first. The face starts inactive; the love face must still be so after
  // each drop in the table.
  engine::SkeletonAnimation* Face(const std::string& name) {
    auto* sa = Obj(name)->AddComponent<engine::SkeletonAnimation>();
    sa->skeletonDataAsset = faces;
    sa->Initialize(true);
    sa->gameObject()->SetActive(false);
    return sa;
  }
  // Picks the item up, moves it a little and drops it there.
  void DropNearby() {
    // Reads the item's present position, so repeated drops work wherever the last one left it.
    Vector3 p = item->transform()->position();
    DragPath({{p.x, p.y, 0}, {p.x + 0.5f, p.y + 0.5f, 0}}, 4);
  }
  bool Crying() const { return emoji->IsCrying(); }
  std::string CryAnimation() const {
    auto* e = emoji->m_AnimCry->AnimationState()->GetCurrent(0);
    // Gives an empty string when no track is playing, so a comparison fails with a message instead
    // of dereferencing null.
    return e && e->Animation() ? e->Animation()->Name() : std::string();
  }

  std::shared_ptr<engine::spine::SkeletonData> faces;
  DraggableItem* item = nullptr;
  std::shared_ptr<engine::AudioClip> wrong;
  ShowStepEmojiController* emoji = nullptr;
};

TEST_F(StepEmojiTest, TheOwningStepDecidesWhetherADropIsWrong) {
  enum Owner { Drag, Multi, Other, None };
  // The rows add up to one rule: a drag step's item cries unless the step is active and not done,
  // another kind of step never cries, and with no owner wrongIfNull decides.
  struct Case {
    Owner owner;
    // The drag rows keep wrongIfNull false, so their cries cannot come from that flag; the Other
    // row sets it, to show that it has no effect once an owner exists.
    bool active, done, wrongIfNull;
    bool cry;
  } cases[] = {
      {Drag, true, false, false, false},   // the step now running
      {Drag, false, true, false, true},    // ended
      {Drag, false, false, false, true},   // not started
      {Drag, true, true, false, true},     // done, end report pending
      {Multi, true, false, false, false},
      {Multi, false, true, false, true},
      {Multi, false, false, false, true},
      {Other, false, false, true, false},  // not a drag step: never judged
      {None, false, false, false, false},
      {None, false, false, true, true},
  };
  for (const Case& c : cases) {
    // The owner prints as its enum number: 0 Drag, 1 Multi, 2 Other, 3 None.
    SCOPED_TRACE(::testing::Message() << "owner " << c.owner << " active " << c.active << " done " << c.done
                                      << " wrongIfNull " << c.wrongIfNull);
    Build(c.wrongIfNull);
    InteractiveItem* owner = nullptr;
    if (c.owner == Drag) owner = Obj("DragStep")->AddComponent<DragObject>();
    if (c.owner == Multi) owner = Obj("MultiStep")->AddComponent<DragObjectMulti>();
    if (c.owner == Other) owner = Obj("Other")->AddComponent<ProbeStep>();
    Frames(2);
    // The flags are forced after two frames, so nothing the step does while starting up can
    // overwrite them.
    if (owner) {
      owner->ACTIVE = c.active;
      owner->m_IsDone = c.done;
    }
    item->m_TweenOwner = owner;
    DropNearby();
    EXPECT_EQ(Crying(), c.cry);
    EXPECT_EQ(OneShotsOf(wrong), c.cry ? 1 : 0);
    if (c.cry) { EXPECT_EQ(CryAnimation(), "Icon_cry"); }
    EXPECT_FALSE(emoji->m_AnimLove->gameObject()->activeSelf());
    // Run by hand to give each row a fresh scene. The loop ends on SetUp, so GoogleTest's own
    // TearDown after the body still has a set-up to undo.
    TearDown();
    SetUp();
  }
}

TEST_F(StepEmojiTest, TheCompletingDropOfTheRunningStepShowsNothingALaterOneCries) {
  // wrongIfNull stays false, and the table shows that an item without an owner then never cries.
  // The cry at the end therefore also proves that the ended step is still the item's owner.
  Build();
  auto* target = MakeTarget("Pot", {2, 0, 0});
  GameObject* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "Step");
  GameObject* go = Obj("Plant", step->gameObject());
  go->SetActive(false);
  auto* drag = go->AddComponent<DragObject>();
  drag->m_DragItem = item;
  drag->m_Target = target;
  go->SetActive(true);
  step->LoadListTween();
  Frames(2);
  step->StartSequence();
  Frames(2);
  DragPath({{-2, 0, 0}, {2, 0, 0}});
  EXPECT_FALSE(Crying()) << "the drop that completes the step";
  // Outlasts the delay of the done flag; the two asserts then make sure that both the flag and the
  // list have moved on before the next drop.
  Seconds(0.2);
  ASSERT_TRUE(drag->IsDone());
  ASSERT_FALSE(step->IsRunning());
  DropNearby();
  EXPECT_TRUE(Crying()) << "the step has ended";
  // Together with the next wait this brackets the face's length: still shown after 0.6 s, gone
  // after 0.75 s.
  Seconds(0.6);
  EXPECT_TRUE(Crying());
  Seconds(0.15);
  EXPECT_FALSE(Crying()) << "0.7 s";
}

TEST_F(StepEmojiTest, ASecondWrongDropRestartsTheFullFace) {
  // With no owner and wrongIfNull set, each drop is wrong without building a step.
  Build(true);
  DropNearby();
  ASSERT_TRUE(Crying());
  Seconds(0.5);
  DropNearby();  // about 0.63 s after the first drop
  // Now about 1.13 s after the first drop but only 0.5 s after the second, so a face that is still
  // shown must have been restarted.
  Seconds(0.5);
  EXPECT_TRUE(Crying()) << "the first face would be over by now";
  EXPECT_EQ(OneShotsOf(wrong), 2);
  Seconds(0.25);
  EXPECT_FALSE(Crying());
}

}  // namespace
