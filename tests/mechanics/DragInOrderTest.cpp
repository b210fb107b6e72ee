// The ordering step and the drag-into-slots step, played through injected
// pointer input: swaps and glides, the end on the ordering release, moves
// of a done object, counting releases in slots, the reset, the freeze, and
// the end report before the start and after the end.
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "mechanics/DragObjectMultiInOrder.h"
#include "mechanics/DragObjectMultiInOrderItem.h"
#include "mechanics/DragObjectMultiInOrderSlot.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "mechanics/DraggableItemMultiSlot.h"
#include "mechanics/DragStepTestKit.h"

using namespace game;
using namespace dragtest;

namespace {

// Drags three objects among three places and checks swapping, the end of the ordering step and the
// glides home. Build gives each object a start place and the one place it accepts, then hands
// objects and places to the step in index order. Dragging an object over an occupied place swaps
// the two at once, while the release decides whether it is done and whether the step ends. A
// second fixture below covers the step that counts releases in slots.
class DragInOrderTest : public DragStepTest {
 protected:
  // Three objects on places 0, 1, 2 at x = -2, 0, 2, each place a slot.
  DragObjectMultiInOrder* Build(std::vector<int> ownPlace, bool startNow = true) {
    for (int i = 0; i < 3; ++i) {
      places.push_back(MakeSlot<DragObjectMultiInOrderSlot>("Place" + std::to_string(i), {X(i), 0, 0},
                                                            [&](DragObjectMultiInOrderSlot* s) { s->m_SlotIndex = i; }));
      items.push_back(MakeItem<DragObjectMultiInOrderItem>("Book" + std::to_string(i), {X(i), 0, -1},
                                                           [&](DragObjectMultiInOrderItem* it) {
                                                             it->m_CurSlot = i;
                                                             // Each object accepts one place only. With {1, 0, 2}
                                                             // the first two stand on each other's places and the
                                                             // third is already right, so a single swap puts all
                                                             // in order.
                                                             it->m_AcceptSlot = {ownPlace[static_cast<size_t>(i)]};
                                                             // The tests go on reading the positions of done
                                                             // objects and swapping them, so these must not be
                                                             // hidden.
                                                             it->m_HideOnDone = false;
                                                           }));
    }
    return step = StepUnderTest<DragObjectMultiInOrder>(
               [&](DragObjectMultiInOrder* d) {
                 // Objects, slots and slot positions go in by index, so place i has slot index i
                 // and position i in both place lists.
                 for (auto* i : items) d->m_ListDragItem.emplace_back(i);
                 for (auto* p : places) {
                   d->m_ListSlot.emplace_back(p);
                   d->m_ListSlotPos.emplace_back(p->gameObject());
                 }
               },
               startNow);
  }
  // Places 0, 1 and 2 lie at x = -2, 0 and 2.
  static float X(int place) { return -2 + 2 * static_cast<float>(place); }
  float ItemX(int i) const { return items[static_cast<size_t>(i)]->transform()->position().x; }
  std::vector<DragObjectMultiInOrderSlot*> places;
  std::vector<DragObjectMultiInOrderItem*> items;
  DragObjectMultiInOrder* step = nullptr;
};

TEST_F(DragInOrderTest, ASwapThatPutsEveryObjectOnItsPlaceEndsAtTheRelease) {
  Build({1, 0, 2});
  PressAndGlide({-2, 0, 0}, {{0, 0, 0}});
  // The swap is checked while the pointer is still down: the places change hands during the drag,
  // not at the release.
  EXPECT_EQ(items[0]->m_CurSlot, 1);
  EXPECT_EQ(items[1]->m_CurSlot, 0) << "swapped";
  Seconds(0.2);
  EXPECT_NEAR(ItemX(1), -2, 1e-3f) << "the other glided to the old place";
  // Each object already has its own place here, yet the step does not end before the release.
  EXPECT_FALSE(ListWentOn());
  // Let go 0.3 off the centre but still on the slot, so the later check at x = 0 proves that the
  // object glided there.
  LetGo({0.3f, 0, 0});
  EXPECT_TRUE(ListWentOn()) << "at once";
  EXPECT_TRUE(items[0]->m_TaskDone) << "dropped on a place it accepts, though the swapped object left that place";
  Seconds(0.2);
  EXPECT_NEAR(ItemX(0), 0, 1e-3f) << "glided onto its place";
  // The end turns off dragging for all three, including those the pointer never touched.
  for (auto* i : items) EXPECT_FALSE(i->ACTIVE);
  EXPECT_EQ(reports, 1);
}

TEST_F(DragInOrderTest, AReleaseOffEverySlotStillGlidesHome) {
  Build({0, 2, 1});
  // Lifted straight up to y = 3, clear of the slots, so the object keeps place 2 and has to return
  // there. Objects 1 and 2 stand on each other's places, so the step cannot end.
  PressAndGlide({2, 0, 0}, {{2, 3, 0}});
  LetGo({2, 3, 0});
  Seconds(0.2);
  EXPECT_NEAR(ItemX(2), 2, 1e-3f);
  EXPECT_NEAR(items[2]->transform()->position().y, 0, 1e-3f);
  EXPECT_FALSE(ListWentOn());
}

TEST_F(DragInOrderTest, ADoneObjectCannotBeDraggedButASwapStillMovesIt) {
  // Object 0 belongs on place 1, object 1 on place 2 and object 2 on place 0. The first drag
  // settles object 0 only and leaves object 1 on place 0.
  Build({1, 2, 0});
  PressAndGlide({-2, 0, 0}, {{0, 0, 0}});
  EXPECT_EQ(step->m_SelectedTargetSlot.get(), places[1]);
  // The object was dragged off place 0 before it reached place 1, so only the slot under it is
  // still listed.
  EXPECT_EQ(step->m_ListHoverSlot.size(), 1u);
  LetGo({0, 0, 0});
  Seconds(0.2);
  EXPECT_TRUE(items[0]->m_TaskDone);
  EXPECT_FALSE(items[0]->ACTIVE) << "done: no longer draggable";
  EXPECT_FALSE(ListWentOn()) << "the others are not in order yet";
  // The object now on place 0 is dragged over place 1, held by the done one.
  PressAndGlide({-2, 0, 0}, {{0, 0, 0}});
  Seconds(0.2);
  // Being done only stops the pointer from dragging the object. The swap sends it back to place 0,
  // which it does not accept.
  EXPECT_EQ(items[0]->m_CurSlot, 0);
  EXPECT_NEAR(ItemX(0), -2, 1e-3f) << "moved by the swap";
  LetGo({0, 0, 0});
}

TEST_F(DragInOrderTest, OrderedBeforeTheStartEndsWhenTheStepStarts) {
  Build({1, 0, 2}, false);
  PressAndGlide({-2, 0, 0}, {{0, 0, 0}});
  LetGo({0, 0, 0});
  // The step already counts as ended, although its report is held until the step before it is
  // over.
  EXPECT_TRUE(step->Ended());
  EXPECT_EQ(reports, 0) << "the report waits for the start";
  EndBefore();
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(ListWentOn());
}

// Drops one jar into three slots at x = -2, 0 and 2 on y = 2. The step counts releases that land
// in a slot, whichever slot it is, and ends when the count reaches the number of slots. Build
// makes a new jar and step but adds to the slot list, so a test that builds twice must clear that
// list in between.
class DragMultiSlotTest : public DragStepTest {
 protected:
  DragObjectMultiSlot* Build(bool startNow = true) {
    item = MakeItem<DraggableItemMultiSlot>("Jar", {0, -3, -1});
    for (int i = 0; i < 3; ++i)
      slots.push_back(MakeSlot<DragMultiSlotTargetSlot>("Hole" + std::to_string(i), {-2 + 2 * static_cast<float>(i), 2, 0}));
    return step = StepUnderTest<DragObjectMultiSlot>(
               [&](DragObjectMultiSlot* d) {
                 d->m_DragItem = item;
                 for (auto* s : slots) d->m_ListSlot.emplace_back(s);
                 // Holder fills in endDrag, so it has to run before the next line puts the pointer
                 // in the list.
                 Holder("EndDrag", &endDrag);
                 d->m_ListTweenOnEndDrag = {endDrag};
               },
               startNow);
  }
  void DropAt(Vector3 at) {
    Vector3 from = item->transform()->position();
    from.z = 0;
    // The path drops to y = -1, goes sideways there and only then rises to the target. From (-2,
    // 2) to (2, 2) a straight line would drag the jar through the middle slot.
    PressAndGlide(from, {{from.x, -1, 0}, {at.x, -1, 0}, at});
    LetGo(at);
  }
  DraggableItemMultiSlot* item = nullptr;
  std::vector<DragMultiSlotTargetSlot*> slots;
  DragObjectMultiSlot* step = nullptr;
  seqtest::ProbeAction* endDrag = nullptr;
};

TEST_F(DragMultiSlotTest, AsManyReleasesInSlotsAsSlotsEndTheStep) {
  struct Case {
    const char* name;
    std::vector<Vector3> drops;
  } cases[] = {
      {"three different slots", {{-2, 2, 0}, {0, 2, 0}, {2, 2, 0}}},
      {"one slot three times", {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    DropAt({3, -1, 0});
    EXPECT_EQ(step->curTaskDone, 0) << "a release outside counts nothing";
    // The end-drag actions are checked one frame after the release, which gives them time to
    // start.
    Frame();
    EXPECT_EQ(endDrag->startFrame != -1, true) << "but runs the end-drag actions";
    for (size_t i = 0; i < c.drops.size(); ++i) {
      // Checked before each drop, the third included, so the step may not end on two releases.
      EXPECT_FALSE(ListWentOn()) << i;
      DropAt(c.drops[i]);
    }
    EXPECT_TRUE(ListWentOn());
    DropAt({0, 2, 0});
    EXPECT_EQ(reports, 1) << "a release after the end ends nothing again";
    // Clears this case away before the next Build. Slots left in the vector would be handed to the
    // new step as destroyed objects and would raise its count, and the reports would add up over
    // both cases.
    for (auto* s : slots) engine::Object::DestroyImmediate(s->gameObject());
    engine::Object::DestroyImmediate(item->gameObject());
    engine::Object::DestroyImmediate(list->gameObject());
    slots.clear();
    reports = 0;
  }
}

TEST_F(DragMultiSlotTest, AResetNeedsTheFullCountAgain) {
  Build();
  DropAt({-2, 2, 0});
  DropAt({0, 2, 0});
  // Reset at two of three. The two drops that follow would have been enough without it, but now
  // the step needs three again.
  step->ResetData();
  EXPECT_EQ(step->curTaskDone, 0);
  DropAt({2, 2, 0});
  DropAt({-2, 2, 0});
  EXPECT_FALSE(ListWentOn());
  DropAt({0, 2, 0});
  EXPECT_EQ(step->curTaskDone, 3);
  EXPECT_TRUE(ListWentOn());
}

TEST_F(DragMultiSlotTest, ReleasesBeforeTheStartCountAndTheEndWaitsForIt) {
  Build(false);
  DropAt({-2, 2, 0});
  DropAt({0, 2, 0});
  DropAt({2, 2, 0});
  // The third release has filled the count, but no report may come until the start.
  EXPECT_EQ(reports, 0);
  EndBefore();
  EXPECT_TRUE(ListWentOn());
  EXPECT_EQ(reports, 1);
}

TEST_F(DragMultiSlotTest, AFrozenObjectDoesNotFollowThePointer) {
  Build();
  item->OnFreeze(2);
  PressAndGlide({0, -3, 0}, {{1, -2, 0}});
  EXPECT_NEAR(item->transform()->position().x, 0, 1e-3f) << "frozen";
  // The pointer stays down while the 2 s freeze runs out. The glide that follows moves the jar
  // without a new press, so the freeze pauses the drag and does not end it.
  Seconds(2);
  Glide({1, -2, 0}, {1.5f, -2, 0});
  EXPECT_NEAR(item->transform()->position().x, 1.5f, 0.05f) << "follows again";
  LetGo({1.5f, -2, 0});
}

}  // namespace
