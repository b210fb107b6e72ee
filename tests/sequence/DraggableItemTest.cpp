// The draggable object: press, follow and release through injected pointer
// input, its movement rules, its callbacks, the snap-back, the push back
// inside the screen, the draw-on-top lift and the drag effects.
#include <algorithm>

#include "support/SequenceTestKit.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/sound/SoundConfig.h"
#include "sequence/DraggableItem.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Drives items through the kit's pointer calls and watches them from three sides: position,
// callbacks, and the recorded cues, pulses and probe starts. The pick and drop cues are replaced
// for each test, so their counts can be told from other sounds.
class DraggableTest : public SequenceTest {
 protected:
  DraggableItem* Item(Vector3 pos, std::function<void(DraggableItem*)> configure = {}) {
    return MakeDraggable("Item", pos, std::move(configure));
  }
  engine::Collider2D* Target(const std::string& name, Vector3 pos) { return MakeTarget(name, pos); }
  static Vector3 Pos(DraggableItem* i) { return i->transform()->position(); }
  // How many probe actions have been started so far.
  void SetUp() override {
    SequenceTest::SetUp();
    pick = TestClip("pick");
    drop = TestClip("drop");
    // SoundConfig is a shared instance, so these clips stay in it after the test ends. The next
    // SetUp replaces them with its own.
    game::SoundConfig::getInstance()->sfx_pick_item = pick;
    game::SoundConfig::getInstance()->sfx_drop_item = drop;
  }
  std::shared_ptr<engine::AudioClip> pick, drop;
  // Counts trace entries such as "Arrived start@12" from all probes together. It is a running
  // total for the test, not a count per probe.
  size_t Starts() const {
    return static_cast<size_t>(std::count_if(trace.begin(), trace.end(),
                                             [](auto& s) { return s.find(" start@") != std::string::npos; }));
  }
};

// The drag begins exactly on the item's centre, so the zeros below come from ACTIVE being false
// and not from a press that missed.
TEST_F(DraggableTest, AnInactiveItemIgnoresPressDragAndRelease) {
  auto* item = Item({0, 0, 0}, [](DraggableItem* i) { i->ACTIVE = false; });
  int calls = 0;
  item->m_OnStartDrag.Add([&](DraggableItem*) { ++calls; });
  item->m_OnEndDrag.Add([&](DraggableItem*) { ++calls; });
  Frame();
  Drag({0, 0, 0}, {2, 1, 0});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Pos(item), (Vector3{0, 0, 0}));
  EXPECT_EQ(OneShotsOf(pick), 0) << "no feedback either";
  EXPECT_EQ(OneShotsOf(drop), 0);
  EXPECT_EQ(Pulses(platform::HapticPulse::Kind::Pop), 0);
}

TEST_F(DraggableTest, MovementRules) {
  struct Case {
    const char* name;
    std::function<void(DraggableItem*)> flags;
    Vector3 to;        // where the pointer goes (pressed 0.3, 0.2 off the centre)
    Vector3 expected;  // where the item ends
  } cases[] = {
      {"free: keeps the press offset and the depth", {}, {2, 1.5f, 0}, {1.7f, 1.3f, -1}},
      {"snapDrag: the centre under the pointer", [](DraggableItem* i) { i->snapDrag = true; }, {2, 1.5f, 0}, {2, 1.5f, -1}},
      {"isLockVertical: keeps its height", [](DraggableItem* i) { i->isLockVertical = true; }, {2, 1.5f, 0}, {1.7f, 0, -1}},
      {"isLockHorizontal: keeps its x", [](DraggableItem* i) { i->isLockHorizontal = true; }, {2, 1.5f, 0}, {0, 1.3f, -1}},
      {"both locks: follows on both axes",
       [](DraggableItem* i) { i->isLockVertical = i->isLockHorizontal = true; }, {2, 1.5f, 0}, {1.7f, 1.3f, -1}},
      {"blockMoveRight: x held, depth 0", [](DraggableItem* i) { i->blockMoveRight = true; }, {2, 1.5f, 0}, {0, 1.3f, 0}},
      {"blockMoveUp: y held", [](DraggableItem* i) { i->blockMoveUp = true; }, {2, 1.5f, 0}, {1.7f, 0, 0}},
      {"blockMoveLeft: free to the right", [](DraggableItem* i) { i->blockMoveLeft = true; }, {2, 1.5f, 0}, {1.7f, 1.3f, 0}},
      {"blockMoveDown moving down: y held", [](DraggableItem* i) { i->blockMoveDown = true; }, {2, -1.5f, 0}, {1.7f, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* item = Item({0, 0, -1}, [&](DraggableItem* i) {
      // With the push back on, an item released near an edge could move again, and its end
      // position would no longer show the movement rule alone.
      i->forceInScreen = false;
      // The first row has an empty function, and calling an empty std::function throws.
      if (c.flags) c.flags(i);
    });
    Frame();
    Drag({0.3f, 0.2f, 0}, c.to);
    Vector3 p = Pos(item);
    EXPECT_NEAR(p.x, c.expected.x, 0.02f);
    EXPECT_NEAR(p.y, c.expected.y, 0.02f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    EXPECT_FALSE(item->IS_DRAGGING);
    engine::Object::DestroyImmediate(item->gameObject());
  }
}

// Each callback notes how many probes have started by then. The totals 1, 2 and 3 show that the
// start, trigger and end lists have begun before their callbacks run. Inside OnEndDrag the item
// already counts as not dragged, and EndDrag comes last.
TEST_F(DraggableTest, CallbacksComeAfterTheFeedbackTheyFollow) {
  std::vector<std::string> order;
  DraggableItem* item = nullptr;
  item = Item({0, 0, 0}, [&](DraggableItem* i) {
    i->m_ListTweenStartDrag = {Add<ProbeAction>(i->gameObject(), "StartDragAction")};
    i->m_ListTweenEndDrag = {Add<ProbeAction>(i->gameObject(), "EndDragAction")};
    i->m_ListTweenOnTrigger = {Add<ProbeAction>(i->gameObject(), "TriggerAction")};
  });
  item->m_OnStartDrag.Add([&](DraggableItem* d) {
    order.push_back("OnStartDrag dragging=" + std::to_string(d->IS_DRAGGING) + " starts=" + std::to_string(Starts()));
  });
  item->m_OnUpdatePosition.Add([&](DraggableItem*) {
    // Joins a run of updates into one entry, because their number depends on how many frames the
    // drag takes. back() needs a non-empty vector, which holds as long as OnStartDrag has pushed
    // its entry first.
    if (order.back() != "OnUpdatePosition") order.push_back("OnUpdatePosition");
  });
  item->m_OnTriggerEnter.Add([&](engine::Collider2D*) { order.push_back("OnTriggerEnter starts=" + std::to_string(Starts())); });
  item->m_OnEndDrag.Add([&](DraggableItem* d) {
    order.push_back("OnEndDrag dragging=" + std::to_string(d->IS_DRAGGING) + " starts=" + std::to_string(Starts()));
  });
  item->m_EndDrag.Add([&](DraggableItem*) { order.push_back("EndDrag"); });
  // Placed at the end of the path, so the contact comes while the item is still moving and updates
  // are seen on both sides of it.
  Target("Bowl", {3, 0, 0});
  Frame();
  Drag({0, 0, 0}, {3, 0, 0});
  EXPECT_EQ(order, (std::vector<std::string>{"OnStartDrag dragging=1 starts=1", "OnUpdatePosition",
                                             "OnTriggerEnter starts=2", "OnUpdatePosition",
                                             "OnEndDrag dragging=0 starts=3", "EndDrag"}));
  EXPECT_EQ(OneShotsOf(pick), 1) << "the shared pick cue";
  EXPECT_EQ(OneShotsOf(drop), 1) << "the shared drop cue";
  EXPECT_EQ(Pulses(platform::HapticPulse::Kind::Pop), 1) << "one weak pulse on press";
}

// The item is moved by its transform without a press, so contacts are reported outside a drag as
// well. isTrigger follows the contact: true after the enter and false after the exit. The frames
// after each move let physics notice the new position.
TEST_F(DraggableTest, TriggerContactsComeFromTheDragColliderOnly) {
  auto* item = Item({0, 0, 0});
  Target("Bowl", {3, 0, 0});
  int enters = 0, exits = 0;
  item->m_OnTriggerEnter.Add([&](engine::Collider2D*) { ++enters; });
  item->m_OnTriggerExit.Add([&](engine::Collider2D*) { ++exits; });
  Frame();
  // Just the item's own collider over the bowl's edge: no contact.
  item->transform()->SetPosition({1.9f, 0, 0});
  Frames(3);
  EXPECT_EQ(enters, 0);
  item->transform()->SetPosition({3, 0, 0});
  Frames(3);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(item->isTrigger);
  item->transform()->SetPosition({-3, 0, 0});
  Frames(3);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(item->isTrigger);
}

// ReleaseItem is called from inside the press's own callback, before the pointer has moved. The
// item therefore stays at the origin, and the real release finds no drag to end: no OnEndDrag and
// no drop cue.
TEST_F(DraggableTest, ReleaseItemSilencesTheNextRelease) {
  auto* item = Item({0, 0, 0});
  int ends = 0;
  item->m_OnEndDrag.Add([&](DraggableItem*) { ++ends; });
  item->m_OnStartDrag.Add([](DraggableItem* d) { d->ReleaseItem(); });
  Frame();
  Drag({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(OneShotsOf(drop), 0);
  EXPECT_EQ(Pos(item), (Vector3{0, 0, 0})) << "not dragging, so not following";
}

// The second drop starts the 0.5 s wait afresh. After 0.45 s the item has not moved; after 0.85 s
// it is 0.35 s into the 0.7 s move, about halfway; after 1.35 s it is past the 1.2 s total and
// back at the origin, not at 2, 0 where it was picked up again.
TEST_F(DraggableTest, SnapBackWaitsThenMovesAndAPressInBetweenKeepsTheFirstBase) {
  auto* item = Item({0, 0, 0}, [&](DraggableItem* i) {
    i->snapToBasePos = true;
    i->m_WaitTimeToSnapBasePos = 0.5f;
    i->m_ListTweenOnDoneSnapToBasePos = {Add<ProbeAction>(i->gameObject(), "Arrived")};
  });
  auto* sprite = item->GetComponent<engine::SpriteRenderer>();
  Frame();
  Drag({0, 0, 0}, {2, 0, 0});
  // The item's own order of 5 plus a lift of 100. The lift stays on through the wait and the move,
  // and comes off on arrival.
  EXPECT_EQ(sprite->sortingOrder, 105) << "drawn on top until it is back";
  Seconds(0.4);
  EXPECT_NEAR(Pos(item).x, 2, 0.02f);
  // Picked up again during the wait: the base stays the first one.
  Drag({2, 0, 0}, {3, 1, 0});
  Seconds(0.45);
  EXPECT_NEAR(Pos(item).x, 3, 0.02f);
  Seconds(0.4);  // 0.5 s wait, then into the 0.7 s move
  EXPECT_TRUE(item->m_IsMovingToSnapPos);
  Vector3 midway = Pos(item);
  EXPECT_GT(midway.x, 0.1f);
  EXPECT_LT(midway.x, 2.9f);
  Seconds(0.5);
  EXPECT_NEAR(Pos(item).x, 0, 1e-3f);
  EXPECT_NEAR(Pos(item).y, 0, 1e-3f);
  EXPECT_FALSE(item->m_IsMovingToSnapPos);
  EXPECT_EQ(sprite->sortingOrder, 5);
  // Two releases but one arrival: the wait begun by the first release must not run the actions as
  // well.
  EXPECT_EQ(Starts(), 1u) << "the arrival actions ran once";
}

// No wait is configured, so 0.3 s after the release the item is already on its way back. The
// position is read and pressed with no frame in between; otherwise the item could slip from under
// the pointer.
TEST_F(DraggableTest, APressDuringTheMoveBackStopsItWhereItIs) {
  auto* item = Item({0, 0, 0}, [](DraggableItem* i) { i->snapToBasePos = true; });
  Frame();
  Drag({0, 0, 0}, {2, 0, 0});
  Seconds(0.3);
  ASSERT_TRUE(item->m_IsMovingToSnapPos);
  Vector3 at = Pos(item);
  Press(at);
  Frame();
  EXPECT_FALSE(item->m_IsMovingToSnapPos);
  // Long enough for a move that was still running to carry the item visibly towards the origin.
  Frames(20);
  EXPECT_NEAR(Pos(item).x, at.x, 0.02f) << "held where it was caught";
  EXPECT_EQ(item->startDragPos, (Vector3{0, 0, 0}));
  Release(at);
  Frame();
}

TEST_F(DraggableTest, PushBackKeepsTheItemAboveTheBannerStrip) {
  // 1080 x 1920 with no padding: the lowest centre is halfH + 168 / 1920.
  engine::Screen::SetResolution(1080, 1920);
  auto* item = Item({0, 0, 0});
  Frame();
  Drag({0, 0, 0}, {0, -6.4f, 0});
  Seconds(0.6);
  // The whole view height in world units, which turns the item's half height of 0.5 into a
  // viewport fraction. It also serves the way back below: v.y * viewH - kCameraSize gives 0 for a
  // v.y of 0.5.
  float viewH = 2 * kCameraSize;
  float halfH = 0.5f / viewH;
  Vector3 v = camera->WorldToViewportPoint(Pos(item));
  // 168 / 1920 = 0.0875 is the strip. The upper bound on the next line shows that the item is
  // pushed just to the edge of the allowed area and not further in.
  EXPECT_GE(v.y, halfH + 0.0875f - 1e-4f);
  EXPECT_LE(v.y, halfH + 0.0875f + 0.005f);
  EXPECT_FALSE(item->isReturning);
  EXPECT_TRUE(item->ACTIVE);

  // Inside the allowed area: not moved at all.
  Drag({0, v.y * viewH - kCameraSize, 0}, {1, 1, 0});
  Vector3 dropped = Pos(item);
  Seconds(0.6);
  EXPECT_EQ(Pos(item), dropped);
}

// A push back normally ends with the item active, as the test before this one checks. Here ACTIVE
// is cleared while the item is returning, and the end of the return must not set it again.
TEST_F(DraggableTest, APushBackLeavesAStepsDecisionAlone) {
  auto* item = Item({0, 0, 0});
  Frame();
  Drag({0, 0, 0}, {0, -6.4f, 0});
  ASSERT_TRUE(item->isReturning);
  item->ACTIVE = false;  // the owning step ended meanwhile
  Seconds(0.6);
  EXPECT_FALSE(item->isReturning);
  EXPECT_FALSE(item->ACTIVE) << "the finished step's item stays put";
}

// Two rounds show that neither value drifts. A lift added to the current order without being
// undone would reach 205 in the second press, and a scale recorded after the effect was hidden
// would be 0 instead of 2.
TEST_F(DraggableTest, TheLiftAndTheDragEffectsComeFromWhatWasRecordedAtWake) {
  GameObject* fx = nullptr;
  auto* item = Item({0, 0, 0}, [&](DraggableItem* i) {
    fx = Obj("Glow", i->gameObject());
    fx->transform()->SetLocalScale({2, 2, 1});
    i->m_ListObjFXOnDrag = {fx};
  });
  auto* sprite = item->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(fx->transform()->localScale(), (Vector3{0, 0, 0})) << "effects start hidden";
  Frame();
  for (int round = 0; round < 2; ++round) {
    Press({0, 0, 0});
    Frame();
    EXPECT_EQ(sprite->sortingOrder, 105) << "round " << round << ": no stacking";
    // Time for the effect to finish growing. The same wait after the release lets it shrink back
    // to 0.
    Seconds(0.3);
    EXPECT_NEAR(fx->transform()->localScale().x, 2, 1e-4f);
    Release({0, 0, 0});
    Frame();
    EXPECT_EQ(sprite->sortingOrder, 5);
    Seconds(0.3);
    EXPECT_NEAR(fx->transform()->localScale().x, 0, 1e-4f);
  }
}

}  // namespace
