// Object and state actions in step lists: when their change lands relative to
// the step's progress, what gates stop, the lists they change in other
// components, and the floating food animation.
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "sequence/AnimFoodFloating.h"
#include "sequence/ChangeSprite.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/ClickObject.h"
#include "sequence/DestroyGameObject.h"
#include "sequence/RemoveTweenSequence.h"
#include "sequence/ScheduleShowSprite.h"
#include "sequence/SetActiveClickObjectItem.h"
#include "sequence/SetActiveGameObject.h"
#include "sequence/SetChildGameObject.h"
#include "sequence/SetDefaultObject.h"
#include "sequence/SetEnableAnimFoodFloating.h"
#include "sequence/SetEnableCollider.h"
#include "sequence/SetEnableMoveToBasePos.h"
#include "sequence/SetMaskInteraction.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Covers actions that change scene objects, components or other steps' lists. Timing tests put the
// action and a probe into one step through InStep, start it with StartStep and run frames by hand,
// so the probe's startFrame tells when the step moved past the action. Tests of the effect alone
// put the action under a plain holder object and call PlayAction directly, with no step, start or
// delay involved. InStep must come before StartStep, because it fills the step and next members
// that StartStep and the checks read.
class StateActionsTest : public SequenceTest {
 protected:
  // A step holding `action` then a probe; `frameEnded` is the frame in which
  // the step reached the probe.
  template <typename T>
  T* InStep(const std::string& name) {
    // The probe is added after the action and LoadListTween runs last, because the list is built
    // from the step's children present at that moment and follows their order.
    auto* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    T* a = Add<T>(step->gameObject(), name);
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    return a;
  }
  // Starts the step in a frame of its own; returns that frame.
  int64_t StartStep() {
    // Stays -1 unless the queued callback runs during the Frame call below. The number is read
    // inside the callback so that it belongs to the very frame in which the step starts.
    int64_t f = -1;
    InNextFrame([&, this] {
      f = engine::Time::frameCount;
      step->StartSequence();
    });
    Frame();
    return f;
  }
  // Puts the gate on the action's own object as well as in m_TweenChecker. The start hook replaces
  // a preset checker with the gate found on the action's own object, so a gate placed elsewhere
  // would be dropped before the effect.
  static CheckTweenCondition* ClosedGate(TweenEventModel* a) {
    auto* gate = a->gameObject()->AddComponent<CheckTweenCondition>();
    gate->m_Valid = false;
    a->m_TweenChecker = gate;
    return gate;
  }
  TweenStep* step = nullptr;
  ProbeAction* next = nullptr;
};

// With the start in frame F, the step reaches the probe in F+1, when the action reports its end.
// The effect waits for a later frame than that report, so the lamp cannot be lit before F+2.
TEST_F(StateActionsTest, ShowingGoesOnAFrameAfterTheStartAndShowsAFrameLaterAtTheEarliest) {
  auto* show = InStep<SetActiveGameObject>("Show");
  GameObject* lamp = Obj("Lamp");
  lamp->SetActive(false);
  show->m_ListGameObject = {lamp};
  int64_t F = StartStep();
  int64_t shownAt = -1;
  for (int i = 0; i < 5 && shownAt < 0; ++i) {
    Frame();
    // Between frames frameCount already names the next frame to run, hence the minus one for the
    // frame just played. If the lamp never lights within five frames, shownAt stays -1 and the
    // lower bound below fails.
    if (lamp->activeSelf()) shownAt = engine::Time::frameCount - 1;
  }
  EXPECT_EQ(next->startFrame, F + 1);
  EXPECT_GE(shownAt, F + 2);
}

// The gate is asked for the effect, not for progress: the lamp stays dark, yet the action still
// reports its end and the probe starts. A startFrame below zero means a probe was never started.
TEST_F(StateActionsTest, AClosedGateStopsTheChangeButNotTheStep) {
  auto* show = InStep<SetActiveGameObject>("Show");
  GameObject* lamp = Obj("Lamp");
  lamp->SetActive(false);
  show->m_GameObj = lamp;
  ClosedGate(show);
  StartStep();
  Frames(5);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_GE(next->startFrame, 0);
}

// The lamp begins active, so the two changes can be told apart: m_HideOnEnd switches it off with
// the end report, and the delayed effect switches it on again 0.5 s later.
TEST_F(StateActionsTest, HideOnEndHidesAtTheEndReportAndShowsAgainAtTheEffect) {
  auto* show = InStep<SetActiveGameObject>("Show");
  GameObject* lamp = Obj("Lamp");
  show->m_GameObj = lamp;
  show->m_HideOnEnd = true;
  show->m_Delay = 0.5f;
  StartStep();
  Frames(2);
  ASSERT_GE(next->startFrame, 0);
  EXPECT_FALSE(lamp->activeSelf()) << "hidden when the end was reported";
  // 0.6 s is enough to pass the 0.5 s delay, which counts from the end report and not from this
  // line.
  Seconds(0.6);
  EXPECT_TRUE(lamp->activeSelf());
}

// The lamp has a 1 x 1 collider and is pressed at its centre, so a handler call would be expected
// if the item were still on. What stops it is the cleared ACTIVE flag; the object and its collider
// are left alone.
TEST_F(StateActionsTest, SwitchedOffTapItemsIgnoreTaps) {
  auto* off = InStep<SetActiveClickObjectItem>("Off");
  GameObject* lamp = Obj("Lamp");
  lamp->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  auto* item = lamp->AddComponent<ClickObjectItem>();
  int taps = 0;
  item->m_OnClickObject.Add([&] { ++taps; });
  off->m_ClickObjectItems = {item};
  StartStep();
  Frames(3);
  EXPECT_FALSE(item->ACTIVE);
  Press({0, 0, 0});
  Frame();
  Release({0, 0, 0});
  Frame();
  EXPECT_EQ(taps, 0);
}

// Each case starts from a cup whose position, rotation and scale all differ from the defaults, so
// both a missing reset and an unwanted one show up. The defaults are position 0, rotation 0 and
// scale 1, in local space.
TEST_F(StateActionsTest, DefaultPoseResetsOnlyWhatItsSwitchesName) {
  struct Case {
    bool pos, rot, scale;
  };
  for (const Case& c : {Case{true, true, true}, Case{false, false, true}, Case{true, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.pos << c.rot << c.scale);
    GameObject* go = Obj("Cup");
    go->transform()->SetLocalPosition({2, 3, 0});
    go->transform()->SetLocalEulerAngles({0, 0, 30});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* reset = Add<SetDefaultObject>(Obj("Holder"), "Reset");
    reset->applyPosition = c.pos;
    reset->applyRotation = c.rot;
    reset->applyScale = c.scale;
    reset->m_ListGameObject = {go};
    // Calling PlayAction directly applies the effect within the call, so the pose can be read
    // without running a frame.
    reset->PlayAction();
    EXPECT_EQ(go->transform()->localPosition(), c.pos ? Vector3(0, 0, 0) : Vector3(2, 3, 0));
    EXPECT_NEAR(go->transform()->localEulerAngles().z, c.rot ? 0 : 30, 1e-3);
    EXPECT_EQ(go->transform()->localScale(), c.scale ? Vector3(1, 1, 1) : Vector3(2, 2, 1));
  }
}

// The tray is moved, turned by 90 degrees and doubled in size, so keeping the local values would
// visibly move the cake. To stay at world (1, 2) the cake needs local position (0.5, 1): doubled
// that is (1, 2), turned by 90 degrees (-2, 1), and added to (3, 1) it gives (1, 2) again. Its
// local scale becomes 0.5 in the same way.
TEST_F(StateActionsTest, ReparentingKeepsTheWorldPose) {
  GameObject* parent = Obj("Tray");
  parent->transform()->SetPosition({3, 1, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = Obj("Cake");
  child->transform()->SetPosition({1, 2, 0});
  auto* move = Add<SetChildGameObject>(Obj("Holder"), "Move");
  move->m_ParentGameObject = parent;
  move->m_ListChildGameObject = {child};
  move->PlayAction();
  EXPECT_EQ(child->ParentObject(), parent);
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->transform()->lossyScale().x, 1, 1e-4);
  // Folds the angle so that 0, 360 and -360 all count as unrotated.
  EXPECT_NEAR(std::fmod(child->transform()->eulerAngles().z + 360, 360), 0, 1e-3);
}

// The removing action sits outside the target step and does its work inside StartTween, with the
// end report in the same call. That lets a list be trimmed right before its step starts, without a
// frame between.
TEST_F(StateActionsTest, RemovingActionsFromALaterStepActsWithinTheStart) {
  auto* stage = Obj("Stage");
  std::vector<ProbeAction*> later;
  TweenStep* target = StepWith(stage, "Later", {0, 0, 0}, &later);
  target->LoadListTween();
  auto* remove = Add<RemoveTweenSequence>(Obj("Holder"), "Remove");
  remove->m_TweenStep = target;
  // The first and the last of three are named, so the middle one must survive and move to index 0.
  // The removed probes are taken off the list but not destroyed, which is why their startFrame can
  // still be read at the end.
  remove->m_TweenModels = {later[0], later[2]};
  bool ended = false;
  remove->m_OnEndTween = [&](TweenEventModel*) { ended = true; };
  remove->StartTween();
  EXPECT_TRUE(ended) << "no delay: it ends within StartTween";
  ASSERT_EQ(target->m_ListTween.size(), 1u);
  EXPECT_EQ(target->m_ListTween[0].get(), later[1]);
  target->StartSequence();
  Frames(4);
  EXPECT_LT(later[0]->startFrame, 0);
  EXPECT_GE(later[1]->startFrame, 0);
  EXPECT_LT(later[2]->startFrame, 0);
}

// The list is First, Remove, Last, and Remove runs at index 1. Taking First out shifts Remove to
// index 0, so the step's index has to follow. If it stayed at 1, the next advance would go to 2,
// past the end of the two remaining entries, and Last would never start.
TEST_F(StateActionsTest, RemovingFromTheRunningStepKeepsItsPlace) {
  auto* stage = Obj("Stage");
  auto* own = Add<TweenStep>(stage, "Own");
  auto* first = Add<ProbeAction>(own->gameObject(), "First");
  auto* remove = Add<RemoveTweenSequence>(own->gameObject(), "Remove");
  auto* last = Add<ProbeAction>(own->gameObject(), "Last");
  remove->m_TweenStep = own;
  remove->m_TweenModels = {first, remove};  // an action already played, and itself
  own->LoadListTween();
  bool ended = false;
  own->m_OnEndStep = [&](TweenStep*) { ended = true; };
  own->StartSequence();
  Frames(5);
  EXPECT_GE(last->startFrame, 0) << "the step goes on after the removal";
  EXPECT_TRUE(ended);
  EXPECT_EQ(own->m_ListTween.size(), 2u) << "the running action stays";
}

// The show time is left at its default and is bracketed by the checks: the star is still visible
// after 0.4 s and gone 0.2 s later. Unlike the other actions here, this one sends no end report
// once its effect is over, so it stays ACTIVE and the probe behind it is not reached.
TEST_F(StateActionsTest, AScheduledShowLastsItsTimeAndHoldsItsStep) {
  auto* show = InStep<ScheduleShowSprite>("Flash");
  GameObject* star = Obj("Star");
  auto* sprite = star->AddComponent<engine::SpriteRenderer>();
  star->SetActive(false);
  show->m_ListGameObject = {sprite};
  StartStep();
  Frames(3);
  EXPECT_TRUE(star->activeSelf());
  Seconds(0.4);
  EXPECT_TRUE(star->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(star->activeSelf());
  Seconds(2);
  EXPECT_LT(next->startFrame, 0) << "its step does not go past it";
  EXPECT_TRUE(show->ACTIVE);
}

// Small state changes, each checked after its effect.
TEST_F(StateActionsTest, StateChangesLandOnTheirTargets) {
  GameObject* go = Obj("Thing");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  auto newPic = engine::Sprite::Placeholder("new", 4, 4);

  auto* swap = Add<ChangeSprite>(Obj("A"), "Swap");
  swap->old_Sprite = r;
  swap->new_Sprite = newPic;
  swap->PlayAction();
  EXPECT_EQ(r->sprite, newPic);

  auto* mask = Add<SetMaskInteraction>(Obj("B"), "Mask");
  mask->m_Sprite = r;
  mask->m_TargetInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
  mask->PlayAction();
  EXPECT_EQ(r->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);

  auto* colliders = Add<SetEnableCollider>(Obj("C"), "Colliders");
  colliders->m_ListCollider = {box};
  colliders->m_Active = false;
  // The same call is made twice, first with the gate closed and then with it open. This shows that
  // PlayAction asks the gate itself each time, so opening a gate later is enough to let the effect
  // through.
  ClosedGate(colliders);
  colliders->PlayAction();
  EXPECT_TRUE(box->enabled()) << "gated";
  colliders->m_TweenChecker->m_Valid = true;
  colliders->PlayAction();
  EXPECT_FALSE(box->enabled());

  auto* destroy = Add<DestroyGameObject>(Obj("D"), "Destroy");
  destroy->m_ListGameObject = {go};
  // The raw pointer cannot tell whether its object is gone, while a Ref tests false after the
  // destruction. This block has to stay last, because it takes the renderer and the collider used
  // above with it.
  engine::Ref<GameObject> ref = go;
  destroy->PlayAction();
  EXPECT_TRUE(ref) << "destroyed at the end of the frame";
  Frame();
  EXPECT_FALSE(ref);
}

// The flag alone would not be enough for an inactive item, so the action also has to put it back
// at its home position. No frame runs between PlayAction and the checks, so the move must happen
// inside that call.
TEST_F(StateActionsTest, SnapBackOnMovesAnInactiveItemHomeAtOnce) {
  DraggableItem* item = MakeDraggable("Spoon", {1, 1, 0});
  Frames(2);
  Vector3 home = item->transform()->position();
  Drag({1, 1, 0}, {3, 3, 0});  // picked up at home, left elsewhere
  ASSERT_NE(item->transform()->position(), home);
  item->gameObject()->SetActive(false);
  auto* snap = Add<SetEnableMoveToBasePos>(Obj("A"), "Snap");
  snap->draggableItem = item;
  snap->PlayAction();
  EXPECT_TRUE(item->snapToBasePos);
  EXPECT_EQ(item->transform()->position(), home);
  // The same action also switches the flag off again, through its own snapToBasePos value.
  snap->snapToBasePos = false;
  snap->PlayAction();
  EXPECT_FALSE(item->snapToBasePos);
}

// ---- floating food ----

TEST_F(StateActionsTest, FoodFloatsAroundItsOriginAndStopsWhereItIs) {
  GameObject* go = Obj("Bun");
  go->transform()->SetLocalPosition({1, 2, 0});
  auto* f = go->AddComponent<AnimFoodFloating>();
  Frames(2);
  EXPECT_EQ(f->m_OriginPosition, Vector3(1, 2, 0));
  EXPECT_TRUE(f->IsFloating());
  // The limits start on the wrong side of the expected range of 1.5 to 2.5, so the first sample
  // replaces both.
  float minY = 9, maxY = -9, maxRot = 0, maxDx = 0;
  bool rotatedEarly = false, swayedEarly = false;
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    double t = engine::Time::time;
    Vector3 p = go->transform()->localPosition();
    float rz = go->transform()->localEulerAngles().z;
    // Local angles are reported from 0 to 360, so a tilt of -5 degrees reads as 355 and has to be
    // brought back before its size is taken.
    if (rz > 180) rz -= 360;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    maxRot = std::max(maxRot, std::abs(rz));
    maxDx = std::max(maxDx, std::abs(p.x - 1));
    // The limits stop 0.05 s short of the real starts at 0.5 s and 1 s, which leaves room for
    // frame steps. They compare the global clock and not the age of the component, so running much
    // longer before the loop would weaken both checks.
    if (t < 0.45 && std::abs(rz) > 1e-4) rotatedEarly = true;
    if (t < 0.95 && std::abs(p.x - 1) > 1e-4) swayedEarly = true;
  }
  // The food bobs 0.5 above and below its origin height of 2 and rocks by up to 5 degrees. The
  // sideways sway is checked as a range: it must pass 0.1 but may not exceed 0.2.
  EXPECT_NEAR(maxY, 2.5f, 0.02f);
  EXPECT_NEAR(minY, 1.5f, 0.02f);
  EXPECT_NEAR(maxRot, 5, 0.1f);
  EXPECT_LE(maxDx, 0.2f + 1e-3);
  EXPECT_GT(maxDx, 0.1f);
  EXPECT_FALSE(rotatedEarly) << "the rocking starts after 0.5 s";
  EXPECT_FALSE(swayedEarly) << "the sway starts after 1 s";
  // Stopping freezes the pose in place. Going back to the origin, or any leftover motion, would
  // show as a difference after the 30 frames.
  f->StopFloatingAnimation();
  Vector3 stopped = go->transform()->localPosition();
  Frames(30);
  EXPECT_FALSE(f->IsFloating());
  EXPECT_EQ(go->transform()->localPosition(), stopped);
}

// Floating needs both switches: the component's enabled flag, which the action sets, and the
// object's active state. Turning either one off stops it, and turning it back on resumes it
// without waiting for a frame.
TEST_F(StateActionsTest, FloatingFollowsTheComponentsSwitchAndTheAction) {
  GameObject* go = Obj("Bun");
  go->transform()->SetLocalPosition({0, 1, 0});
  auto* f = go->AddComponent<AnimFoodFloating>();
  Frames(2);
  ASSERT_TRUE(f->IsFloating());
  auto* off = Add<SetEnableAnimFoodFloating>(Obj("A"), "Off");
  off->animFoodFloating = {f};
  off->m_Enable = false;
  off->PlayAction();
  EXPECT_FALSE(f->enabled());
  EXPECT_FALSE(f->IsFloating());
  off->m_Enable = true;
  off->PlayAction();
  EXPECT_TRUE(f->enabled());
  EXPECT_TRUE(f->IsFloating());
  go->SetActive(false);
  EXPECT_FALSE(f->IsFloating());
  go->SetActive(true);
  EXPECT_TRUE(f->IsFloating());
  // Enabled before its object started, with no origin read yet: it waits.
  GameObject* later = Obj("Later");
  // The object is inactive while the component is added, so activating it enables the component
  // before its start hook has run. The hook reads the origin in a following frame, and floating
  // begins from there.
  later->SetActive(false);
  auto* g = later->AddComponent<AnimFoodFloating>();
  later->SetActive(true);
  EXPECT_FALSE(g->IsFloating());
  Frames(2);
  EXPECT_TRUE(g->IsFloating());
}

}  // namespace
