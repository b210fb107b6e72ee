// Drags outside the step list, played through injected pointer input: the
// walk along an object's own slots, the waiting step's report while the
// object is inactive, grab and throw, and the push back inside the screen.
#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "mechanics/DragMultiObjectByDraggableItem.h"
#include "mechanics/DragObjectExecuteDragMultiItem.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/DraggableItemWithoutSequence.h"
#include "mechanics/MultiObjectByDraggableItem.h"
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"

using namespace game;
using namespace dragtest;

namespace {

// Items and slots come from the kit's MakeItem and MakeSlot and are moved with PressAndGlide,
// Glide and LetGo, so contacts arise from overlaps frame by frame. Callbacks and probe actions
// record what is reported, and the tests compare these counts with the objects' public state. The
// grab and throw test runs its step through StepUnderTest; the screen test builds its own list,
// with or without a probe in front of the object.
class DragWithoutSequenceTest : public DragStepTest {};

TEST_F(DragWithoutSequenceTest, AnObjectWalksItsOwnSlots) {
  // Both cases play two landings. With keep false they play the first list once and the second
  // once and leave no current slot; with keep true both play the first list and S1 stays current.
  struct Case {
    bool keep;
    int firstPlays, secondPlays;
    bool lastStaysCurrent;
  } cases[] = {{false, 1, 1, false}, {true, 2, 0, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.keep);
    seqtest::ProbeAction *first = nullptr, *second = nullptr;
    GameObject* h1 = Holder("OnSlot", &first);
    GameObject* h2 = Holder("OnSlot2", &second);
    auto* s0 = MakeSlot<DragObjectMultiTargetSlot>("S0", {-2, 2, 0});
    auto* s1 = MakeSlot<DragObjectMultiTargetSlot>("S1", {2, 2, 0});
    std::vector<bool> inSlot;
    int waits = 0;
    auto* item = MakeItem<DraggableItemWithoutSequence>("Cup", {0, -2, -1}, [&](DraggableItemWithoutSequence* i) {
      i->m_ListTargetSlot = {s0, s1};
      i->m_ListTweenOnSlot = {first};
      i->m_ListTweenOnSlot2 = {second};
      i->keepSlotAfterDone = c.keep;
      // The callbacks refer to locals of this loop pass, so the item has to be destroyed before
      // the pass ends.
      i->m_InSlot = [&](bool v) { inSlot.push_back(v); };
      i->m_InSlot2 = [&] { ++waits; };
    });
    Frame();
    EXPECT_EQ(item->m_CurTargetSlot.get(), s0);
    PressAndGlide({0, -2, 0}, {{2, 2, 0}});  // not the current slot
    EXPECT_FALSE(item->isInSlot);
    LetGo({2, 2, 0});
    EXPECT_EQ(first->startFrame, -1);
    PressAndGlide({2, 2, 0}, {{2, -1, 0}, {-2, 2, 0}});
    EXPECT_TRUE(item->isInSlot);
    LetGo({-2, 2, 0});
    EXPECT_EQ(item->m_CurTargetSlot.get(), s1) << "the next slot";
    PressAndGlide({-2, 2, 0}, {{-2, -1, 0}, {2, 2, 0}});
    LetGo({2, 2, 0});
    Frames(2);
    EXPECT_EQ(first->plays, c.firstPlays);
    EXPECT_EQ(second->plays, c.secondPlays);
    EXPECT_EQ(item->m_CurTargetSlot.get(), c.lastStaysCurrent ? s1 : nullptr);
    EXPECT_EQ(waits, 2) << "each release on the current slot tells the waiting step";
    EXPECT_EQ(std::count(inSlot.begin(), inSlot.end(), true), 2) << "landings on the then-current slot";
    EXPECT_GE(std::count(inSlot.begin(), inSlot.end(), false), 2) << "leaving any slot";
    // A slot left over from this case would lie exactly where the next case puts its own and take
    // part in its contacts.
    for (auto* go : {h1, h2, s0->gameObject(), s1->gameObject(), item->gameObject()}) engine::Object::DestroyImmediate(go);
  }
}

TEST_F(DragWithoutSequenceTest, AReleaseOnTheCurrentSlotTellsTheWaitingStepEvenWhenInactive) {
  auto* s0 = MakeSlot<DragObjectMultiTargetSlot>("S0", {0, 0, 0});
  int waits = 0;
  auto* item = MakeItem<DraggableItemWithoutSequence>("Cup", {0, 0, -1}, [&](DraggableItemWithoutSequence* i) {
    i->m_ListTargetSlot = {s0};
    i->m_InSlot2 = [&] { ++waits; };
    i->ACTIVE = false;
  });
  // The item is created on top of the slot, so the contact has to come about without a drag; the
  // frames give it time to be reported.
  Frames(3);
  EXPECT_TRUE(item->m_IsOnTriggerTarget) << "lies on its slot";
  Press({0, 0, 0});
  Frame();
  LetGo({0, 0, 0});
  EXPECT_EQ(waits, 1);
}

TEST_F(DragWithoutSequenceTest, GrabAndThrowEndsAfterAsManyThrowsAsObjects) {
  auto* tool = MakeItem<DraggableItem>("Tongs", {-3, -1, -1});
  std::vector<MultiObjectByDraggableItem*> objects;
  // Holder writes each probe through a pointer into this vector, so the three entries must exist
  // before the loop.
  std::vector<seqtest::ProbeAction*> thrown(3);
  for (int i = 0; i < 3; ++i)
    objects.push_back(MakeSlot<MultiObjectByDraggableItem>("Toy" + std::to_string(i), {-2 + 2 * static_cast<float>(i), 2.5f, 0},
                                                           [&](MultiObjectByDraggableItem* o) {
                                                             o->gameObject()->AddComponent<engine::SpriteRenderer>();
                                                             o->ActionTargetSlotTriggered = Holder("Thrown" + std::to_string(i), &thrown[static_cast<size_t>(i)]);
                                                           }, 1.0f));
  auto* box = MakeSlot<MultiObjectTargetSlotByDraggaleItem>("Box", {0, -2.5f, 0});
  auto* step = StepUnderTest<DragMultiObjectByDraggableItem>([&](DragMultiObjectByDraggableItem* d) {
    for (auto* o : objects) d->m_ListItemDrag.emplace_back(o);
    d->m_ListSlot = {box};
    d->m_DragItem = tool;
  });
  PressAndGlide({-3, -1, 0}, {{-2, 2.5f, 0}});
  EXPECT_TRUE(step->isGrabbing);
  EXPECT_EQ(step->curItem.get(), objects[0]);
  EXPECT_FALSE(objects[0]->GetComponent<engine::SpriteRenderer>()->enabled());
  Glide({-2, 2.5f, 0}, {0, 2.5f, 0});  // a second object while holding one
  EXPECT_TRUE(objects[1]->hasTaken);
  EXPECT_EQ(step->curItem.get(), objects[0]) << "not grabbed";
  EXPECT_TRUE(objects[1]->GetComponent<engine::SpriteRenderer>()->enabled());
  Glide({0, 2.5f, 0}, {0, -2.5f, 0});
  EXPECT_TRUE(step->isGrabbing) << "the first entry into the box is ignored";
  // The box reaches up to y -1.75, while the tongs' 1 x 1 collider at y -0.5 reaches down to -1.
  // They part fully, so the next glide is a new entry.
  Glide({0, -2.5f, 0}, {0, -0.5f, 0});
  Glide({0, -0.5f, 0}, {0, -2.5f, 0});
  EXPECT_FALSE(step->isGrabbing) << "thrown";
  EXPECT_EQ(step->m_dragObjectCount, 1);
  Glide({0, -2.5f, 0}, {2, 2.5f, 0});
  // The count of 2 after a single entry shows that the skipped entry was the very first one, not
  // the first with each object.
  Glide({2, 2.5f, 0}, {0, -2.5f, 0});
  EXPECT_EQ(step->m_dragObjectCount, 2);
  EXPECT_FALSE(ListWentOn());
  // objects[1] was touched while the tongs were full: touch it again.
  Glide({0, -2.5f, 0}, {0, 1, 0});
  // At y 1 the tongs end at 1.5, below the toy's lower edge at 2, so this glide enters it afresh
  // and can grab it.
  Glide({0, 1, 0}, {0, 2.5f, 0});
  Glide({0, 2.5f, 0}, {0, -2.5f, 0});
  LetGo({0, -2.5f, 0});
  EXPECT_EQ(step->m_dragObjectCount, 3);
  EXPECT_TRUE(ListWentOn());
  Frames(2);
  EXPECT_EQ(thrown[0]->plays, 1);
  EXPECT_EQ(reports, 1);
}

TEST_F(DragWithoutSequenceTest, TheFreeObjectIsPushedBackInsideTheScreenOnlyWhileActive) {
  for (bool started : {true, false}) {
    SCOPED_TRACE(started);
    GameObject* stage = Obj("Stage");
    auto* stepList = Add<TweenStep>(stage, "Step");
    // The probe holds the list, so the object behind it does not get its turn and ACTIVE stays
    // false.
    if (!started) Add<seqtest::ProbeStep>(stepList->gameObject(), "Before");
    GameObject* go = Obj("Sponge", stepList->gameObject());
    go->transform()->SetPosition({0, 0, -1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder("Sponge", 100, 100);
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    auto* free = go->AddComponent<DragObjectExecuteDragMultiItem>();
    stepList->LoadListTween();
    stepList->StartSequence();
    Frame();
    float edge = kCameraSize * 540.f / 960.f;  // the right edge of the view
    // The object is 1 wide, so its right side ends 0.4 outside the view: edge - 0.1 + 0.5. The
    // drag itself has to work in both cases.
    PressAndGlide({0, 0, 0}, {{edge - 0.1f, 0, 0}});
    LetGo({edge - 0.1f, 0, 0});
    Seconds(0.6);
    float x = go->transform()->position().x;
    if (started)
      EXPECT_LT(x + 0.5f, edge) << "wholly inside again";
    else
      EXPECT_NEAR(x, edge - 0.1f, 1e-3f) << "stays";
    EXPECT_EQ(free->ACTIVE, started);
    engine::Object::DestroyImmediate(stage);
  }
}

}  // namespace
