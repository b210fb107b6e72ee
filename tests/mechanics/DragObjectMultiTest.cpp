// The sorting step, played through injected pointer input: completion by
// objects and by slots, unique slots, the nearest of two slots, the 0.25 s
// end, a re-check after the end, the per-drop actions and their pause, and
// the hidden-but-draggable object.
#include <cmath>

#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMulti2.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/RemoveDragItem.h"

using namespace game;
using namespace dragtest;

namespace {

// Fixture for the sorting step. Build wraps its setup parameter in std::type_identity_t so that
// Step is taken from the explicit argument or the default; a lambda could not be deduced to a
// std::function and the call would not compile.
class DragObjectMultiTest : public DragStepTest {
 protected:
  // `n` objects in a row at y = -3 (x = -3, -1.5, 0, 1.5, 3) and slots at y = 2.
  template <typename Step = DragObjectMulti>
  Step* Build(int n, std::vector<Vector3> slotsAt, std::type_identity_t<std::function<void(Step*)>> setup = {},
              std::function<void(DragObjectMultiDragItem*)> itemSetup = {}) {
    for (int i = 0; i < n; ++i)
      items.push_back(MakeItem<DragObjectMultiDragItem>("Toy" + std::to_string(i), ItemAt(i), [&](DragObjectMultiDragItem* it) {
        // Accepts the indices of up to three slots by default. itemSetup runs afterwards and can
        // narrow the list.
        it->m_AcceptSlot = {0, 1, 2};
        if (itemSetup) itemSetup(it);
      }));
    // Each slot gets its position in slotsAt as its index, the number that the items name in
    // m_AcceptSlot.
    for (size_t s = 0; s < slotsAt.size(); ++s)
      slots.push_back(MakeSlot<DragObjectMultiTargetSlot>("Box" + std::to_string(s), slotsAt[s],
                                                          [&](DragObjectMultiTargetSlot* sl) { sl->m_SlotIndex = static_cast<int>(s); }));
    // The items and slots exist before the step that lists them, and setup comes last so that a
    // test can change what was filled in here.
    auto* step = StepUnderTest<Step>([&](Step* d) {
      for (auto* i : items) d->m_ListDragItem.emplace_back(i);
      for (auto* s : slots) d->m_ListSlot.emplace_back(s);
      d->onItemDone = [this] { ++itemsDone; };
      d->m_TweenDoneDragHolder = Holder("DoneHolder", &doneProbe);
      if (setup) setup(d);
    });
    return step;
  }
  // Object 0 lands at x = -3 and object 4 at -3 + 1.5 * 4 = 3. They lie at z = -1, the slots at z
  // = 0.
  static Vector3 ItemAt(int i) { return {-3 + 1.5f * static_cast<float>(i), -3, -1}; }
  // Starts from where the object is now, so it also works for one that was moved before. Its z is
  // set to 0 to give a pointer position like the others in these tests.
  void DropInto(int item, Vector3 at) {
    Vector3 from = items[static_cast<size_t>(item)]->transform()->position();
    from.z = 0;
    PressAndGlide(from, {at});
    LetGo(at);
  }
  std::vector<DragObjectMultiDragItem*> items;
  std::vector<DragObjectMultiTargetSlot*> slots;
  seqtest::ProbeAction* doneProbe = nullptr;
  int itemsDone = 0;
};

TEST_F(DragObjectMultiTest, CompletionByObjectsOrBySlots) {
  // In the slot row all three drops go into slot 0 and slots 1 and 2 stay empty. The step still
  // ends, so three slots ask for three drops, not for one object in each.
  struct Case {
    const char* name;
    int minRequire;
    bool bySlot;
    int slotCount;
    int dropsToEnd;  // all into slot 0
  } cases[] = {
      {"3 of 5 objects", 3, false, 1, 3},
      {"0 means all 5", 0, false, 1, 5},
      {"slot mode: three drops into one of three slots", 0, true, 3, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> at;
    // Slots stand at x = -2.5, 0 and 2.5. A single slot is at -2.5, which is where each drop below
    // goes.
    for (int s = 0; s < c.slotCount; ++s) at.push_back({-2.5f + 2.5f * static_cast<float>(s), 2, 0});
    auto* step = Build(5, at, [&](DragObjectMulti* d) {
      d->m_MinRequireItems = c.minRequire;
      d->m_TaskDoneBySlot = c.bySlot;
    }, [](DragObjectMultiDragItem* i) { i->m_SnapOnSlot = true; });
    for (int i = 0; i < c.dropsToEnd; ++i) {
      // Checked before each drop, so together with the check after the loop it pins the end to the
      // last drop: not earlier, not later.
      EXPECT_FALSE(step->Ended()) << "drop " << i;
      DropInto(i, {-2.5f, 2, 0});
    }
    EXPECT_TRUE(step->Ended());
    EXPECT_EQ(itemsDone, c.dropsToEnd);
    for (auto* i : items) EXPECT_FALSE(i->ACTIVE) << "every object off at once";
    for (auto* s : slots) EXPECT_FALSE(s->ACTIVE);
    EXPECT_FALSE(ListWentOn()) << "the list waits 0.25 s";
    // The checks bracket the delay: 0.2 s is still too early, and 0.2 + 0.1 = 0.3 s is past 0.25
    // s.
    Seconds(0.2);
    EXPECT_FALSE(ListWentOn());
    Seconds(0.1);
    EXPECT_TRUE(ListWentOn());
    EXPECT_EQ(doneProbe->startFrame != -1, true) << "the done actions ran";
    step->CheckTaskDone();  // a re-check from outside
    // Twice the end delay, long enough for a second end to show up in reports if the re-check had
    // started one.
    Seconds(0.5);
    EXPECT_EQ(reports, 1) << "ends once";
    for (auto* i : items) engine::Object::DestroyImmediate(i->gameObject());
    for (auto* s : slots) engine::Object::DestroyImmediate(s->gameObject());
    engine::Object::DestroyImmediate(list->gameObject());
    // Build appends to these lists, so without clearing them the next case would hand destroyed
    // objects to its step.
    items.clear();
    slots.clear();
    itemsDone = reports = 0;
  }
}

TEST_F(DragObjectMultiTest, AUniqueSlotTakesOneObjectThenRefusesAll) {
  // Both objects accept slot 0, so the refusal of the second one can be put down to the slot being
  // unique and taken.
  Build(2, {{0, 2, 0}}, {}, [](DragObjectMultiDragItem* i) { i->m_AcceptSlot = {0}; });
  slots[0]->m_IsUnique = true;
  DropInto(0, {0, 2, 0});
  EXPECT_TRUE(items[0]->m_TaskDone);
  EXPECT_FALSE(slots[0]->ACTIVE) << "closed";
  ASSERT_EQ(slots[0]->m_ListDragItemContain.size(), 1u);
  DropInto(1, {0, 2, 0});
  EXPECT_FALSE(items[1]->m_TaskDone) << "refused";
  EXPECT_FALSE(ListWentOn());
}

TEST_F(DragObjectMultiTest, TheNearestOfTwoTouchedSlotsIsSelected) {
  auto* step = Build(1, {{-0.5f, 2, 0}, {0.6f, 2, 0}});
  PressAndGlide({-3, -3, 0}, {{3, -1, 0}, {0.4f, 2, 0}});  // from the right: the second first
  ASSERT_EQ(step->m_ListHoverSlot.size(), 2u);
  // At x = 0.4 the second slot (0.6) is 0.2 away and the first (-0.5) is 0.9 away. The first was
  // touched last, so the choice goes by distance and not by the latest touch.
  EXPECT_EQ(step->m_SelectedTargetSlot.get(), slots[1]) << "nearer";
  Glide({0.4f, 2, 0}, {-1.2f, 2, 0});  // out of the second, still on the first
  // The second slot has been left, so the first takes over as the selected one, and the release
  // that follows has to use it.
  EXPECT_EQ(step->m_SelectedTargetSlot.get(), slots[0]);
  LetGo({-1.2f, 2, 0});
  EXPECT_EQ(items[0]->m_SelectedSlot.get(), slots[0]);
}

TEST_F(DragObjectMultiTest, AHiddenObjectThatStaysActiveIsStillDraggable) {
  // Two objects are built so that dropping one does not complete the step, which would switch them
  // all off and end the dragging this test needs.
  Build(2, {{0, 2, 0}}, {}, [](DragObjectMultiDragItem* i) { i->m_DisableOnDone = false; });
  DropInto(0, {0, 2, 0});
  EXPECT_TRUE(items[0]->m_TaskDone);
  EXPECT_FALSE(items[0]->GetComponent<engine::SpriteRenderer>()->enabled()) << "hidden";
  PressAndGlide({0, 2, 0}, {{0, -1, 0}});
  EXPECT_NEAR(items[0]->transform()->position().y, -1, 0.05f) << "follows the pointer";
  EXPECT_FALSE(items[0]->m_TaskDone) << "picked up again it is no longer done";
}

TEST_F(DragObjectMultiTest, PerDropActionsAndThePauseAfterEach) {
  seqtest::ProbeAction *first = nullptr, *second = nullptr;
  GameObject* h0 = Holder("First", &first);
  GameObject* h1 = Holder("Second", &second);
  // Two holders for three objects: drops one and two each play an action and start a pause, and
  // the third drop has neither.
  auto* step = Build<DragObjectMulti2>(3, {{0, 2, 0}}, [&](DragObjectMulti2* d) {
    d->m_ListDoneDragEachItem = {h0, h1};
    d->waitBetweenDoneDrag = 0.5f;
  });
  DropInto(0, {0, 2, 0});
  // startFrame stays -1 until a probe is played, so these two lines show that the first drop
  // played the first holder and left the second alone.
  EXPECT_NE(first->startFrame, -1);
  EXPECT_EQ(second->startFrame, -1);
  // Straight away: inside the pause, the release is ignored entirely.
  Press({-1.5f, -3, 0});
  Frame();
  Move({0, 2, 0});
  Frames(4);
  LetGo({0, 2, 0});
  EXPECT_FALSE(items[1]->m_TaskDone) << "ignored inside the pause";
  // Longer than the 0.5 s pause, so the next release counts again.
  Seconds(0.6);
  PressAndGlide({0, 2, 0}, {{0, -1, 0}, {0, 2, 0}});  // out and in again
  LetGo({0, 2, 0});
  EXPECT_TRUE(items[1]->m_TaskDone);
  EXPECT_NE(second->startFrame, -1);
  Seconds(0.6);
  // Taken after the second pause is over. Exact equality after the third drop shows that the value
  // was not set again.
  double pauseBefore = step->m_WaitDoneDragEach;
  DropInto(2, {0, 2, 0});
  EXPECT_TRUE(items[2]->m_TaskDone);
  EXPECT_EQ(step->m_WaitDoneDragEach, pauseBefore) << "no third holder: no pause";
  // Covers the 0.25 s between the last drop and the moment the list goes on.
  Seconds(0.3);
  EXPECT_TRUE(ListWentOn());
}

TEST_F(DragObjectMultiTest, AFreeObjectWandersAfterAMissAndStopsWhenPickedUp) {
  Build(1, {{0, 2, 0}}, {}, [](DragObjectMultiDragItem* i) {
    i->m_FreeMoveWithoutDrag = true;
    // The path runs level at y = -1 from x = -3 to x = 3. The object is dropped at its left end,
    // so wandering shows as a growing x.
    i->m_FreeMovePath = {{-3, -1, -1}, {3, -1, -1}};
    i->m_TimeForAPath = 2;
  });
  // Reads the position anew on each call, since the object moves between the checks.
  auto x = [&] { return items[0]->transform()->position().x; };
  PressAndGlide({-3, -3, 0}, {{-3, -1, 0}});
  LetGo({-3, -1, 0});  // a miss
  Seconds(0.5);
  float wandered = x();
  EXPECT_GT(wandered, -2.9f) << "moves along its path";
  // Pressed at the position just read, because the object has wandered away from where it was
  // dropped.
  Press({wandered, -1, 0});
  Frame();
  float held = x();
  Seconds(0.5);
  EXPECT_NEAR(x(), held, 1e-3f) << "stops while held";
  LetGo({held, -1, 0});
  Seconds(0.5);
  // The distance is taken without its sign, as the object may set off in either direction after
  // the release.
  EXPECT_GT(std::abs(x() - held), 0.1f) << "wanders again after a release outside every slot";
  PressAndGlide({x(), -1, 0}, {{0, 2, 0}});
  LetGo({0, 2, 0});
  float inSlot = x();
  Seconds(0.5);
  EXPECT_NEAR(x(), inSlot, 1e-3f) << "no wander once in a slot";
}

}  // namespace

// Items taken out of the list by the action no longer count towards the
// task: with every object required, two of five removed, three drops end it.
TEST_F(DragObjectMultiTest, RemovedItemsNoLongerCountTowardsTheTask) {
  // No minimum is set, so all objects in the list are required: five at first, three after the
  // removal.
  auto* step = Build(5, {{0, 2, 0}}, {}, [](DragObjectMultiDragItem* i) { i->m_SnapOnSlot = true; });
  auto* remove = Add<RemoveDragItem>(Obj("Actions"), "Remove");
  remove->m_DragObjectMulti = step;
  remove->m_ListDragItem = {items[0], items[1]};
  remove->PlayAction();
  EXPECT_EQ(step->m_ListDragItem.size(), 3u);
  EXPECT_EQ(remove->m_ListDragItem.size(), 2u) << "the action's own list stays";
  remove->PlayAction();  // again: nothing more to remove
  EXPECT_EQ(step->m_ListDragItem.size(), 3u);
  // Objects 2 to 4 are the ones left. If the step still waited for five, the third drop would not
  // end it.
  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(step->Ended()) << "drop " << i;
    DropInto(i, {0, 2, 0});
  }
  EXPECT_TRUE(step->Ended());
}
