// The collect step, played through injected pointer input and spawns from a
// template: the empty step, three drops, destruction after the drop, the
// spawn that lands on the target, the bounds test, and re-arming.
#include "engine/core/Template.h"
#include "mechanics/CollectObject.h"
#include "mechanics/CollectObjectItem.h"
#include "mechanics/CreateCollectObjectItem.h"
#include "mechanics/DragStepTestKit.h"

using namespace game;
using namespace dragtest;

namespace {

// A 1 x 1 collectable with a 0.5 x 0.5 drag collider. Collectables lie in
// the target's plane: the bounds test compares all three axes.
const char* kToy = R"({"name": "Toy",
 "components": [
   {"type": "SpriteRenderer", "sprite": "Images/Level/Breakfast/egg", "sortingOrder": 10},
   {"type": "BoxCollider2D", "size": [1, 1]},
   {"type": "Rigidbody2D", "bodyType": "Kinematic"},
   {"type": "DraggableItem", "forceInScreen": false, "m_DragCollider": {"ref": "Drag", "type": "Collider2DController"}},
   {"type": "CollectObjectItem", "m_CollectTime": 0.5}],
 "children": [
   {"name": "Drag", "tag": "DraggableItemCollider",
    "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}, {"type": "Collider2DController"}]}]})";

// Spawns toys from a template, drags them onto a basket at (0, 2) and checks how the step counts
// them and when it ends. Build must come before Spawn, which uses its step and prefab. Each spawn
// raises the number to collect, and each drop on the target moves a toy from the waiting list to
// the collected count. Once nothing is left to collect the step ends after a short delay, and a
// later spawn arms it again.
class CollectObjectTest : public DragStepTest {
 protected:
  CollectObject* Build(bool startNow = true) {
    target = MakeTarget("Basket", {0, 2, 0});
    prefab = engine::Prefab::FromJson(kToy, "toy.json");
    return step = StepUnderTest<CollectObject>([&](CollectObject* c) { c->m_Target = target; }, startNow);
  }
  // A spawn action at `at`, played at once.
  GameObject* Spawn(Vector3 at) {
    // The spawn action takes its position from a transform, so an empty object is put at the
    // wanted point to supply it.
    GameObject* where = Obj("SpawnAt");
    where->transform()->SetPosition(at);
    auto* spawn = Obj("Spawner")->AddComponent<CreateCollectObjectItem>();
    spawn->collectObject = step;
    spawn->collectObjectItemPrefab = prefab;
    spawn->spawnPosition = where->transform();
    // Toys waiting plus toys collected make up all spawned so far, and the spawn must add exactly
    // one to that. With one waiting and two collected the sum is 3, and the step must then ask for
    // 4. It is read before the action runs because the action changes these numbers.
    size_t before = step->m_CollectObjectItems.size() + static_cast<size_t>(step->m_ItemCollected);
    spawn->PlayAction();
    EXPECT_EQ(step->m_ItemToCollect, static_cast<int>(before) + 1);
    auto* made = engine::GameObject::Find("Toy");
    // The new name takes this toy out of the next search for Toy, which would otherwise be able to
    // find an old one.
    if (made) made->SetName("Toy" + std::to_string(++spawned));
    return made;
  }
  void DropOnTarget(GameObject* toy) {
    Vector3 from = toy->transform()->position();
    from.z = 0;
    PressAndGlide(from, {{0, 2, 0}});
    LetGo({0, 2, 0});
  }
  engine::Collider2D* target = nullptr;
  std::shared_ptr<engine::Prefab> prefab;
  CollectObject* step = nullptr;
  int spawned = 0;
};

TEST_F(CollectObjectTest, AStepWithNothingToCollectEndsShortlyAfterItStarts) {
  Build();
  EXPECT_FALSE(ListWentOn());
  // Slightly longer than the 0.05 s the step waits before it ends.
  Seconds(0.07);
  EXPECT_TRUE(ListWentOn());
}

TEST_F(CollectObjectTest, ThreeDropsEndTheStepAndEachToyGoesAfterTwiceItsTime) {
  Build(false);
  // The refs turn false once their object is destroyed, which the end of the test relies on. A raw
  // pointer could not show that.
  std::vector<engine::Ref<GameObject>> toys;
  // Spawned before the step starts, so it does not start empty and end by itself.
  for (float x : {-2.f, 0.f, 2.f}) toys.emplace_back(Spawn({x, -2, 0}));
  EndBefore();
  for (auto& t : toys) ASSERT_TRUE(t);
  DropOnTarget(toys[0].get());
  DropOnTarget(toys[1].get());
  EXPECT_EQ(step->m_ItemCollected, 2);
  PressAndGlide({2, -2, 0}, {{2, 0, 0}});  // a miss stays in the list
  LetGo({2, 0, 0});
  EXPECT_EQ(step->m_CollectObjectItems.size(), 1u);
  DropOnTarget(toys[2].get());
  EXPECT_FALSE(ListWentOn());
  Seconds(0.07);
  EXPECT_TRUE(ListWentOn()) << "0.05 s after the third";
  // By now 0.07 + 0.8 = 0.87 s have passed since the third drop, short of the 1 s after which the
  // toy goes. The next 0.2 s bring it to 1.07 s.
  Seconds(0.8);
  EXPECT_TRUE(toys[2]) << "still there before 2 x 0.5 s";
  Seconds(0.2);
  EXPECT_FALSE(toys[2]) << "gone 1 s after its drop";
  EXPECT_EQ(reports, 1);
}

TEST_F(CollectObjectTest, ASpawnOnTheTargetIsCollectedWithoutADrag) {
  Build(false);
  EndBefore();
  Spawn({-2, -2, 0});
  EXPECT_EQ(step->m_ItemCollected, 0);
  Spawn({0, 2, 0});
  EXPECT_EQ(step->m_ItemCollected, 1) << "collected at once";
  // The one still waiting is the first toy, spawned away from the target.
  EXPECT_EQ(step->m_CollectObjectItems.size(), 1u);
}

TEST_F(CollectObjectTest, TouchingBoundsCountAsInside) {
  Build();
  auto* toy = Spawn({-3, -3, 0});
  auto* drag = toy->GetComponent<DraggableItem>();
  struct Case {
    const char* name;
    float x;  // the target spans x in [-0.75, 0.75], the drag collider +-0.25
    bool inside;
  } cases[] = {{"overlapping", 0.6f, true}, {"edge on edge", 1.0f, true}, {"a gap", 1.02f, false}};
  // At x = 0.6 the collider's left edge is at 0.35, well inside. At 1.0 it is at 0.75, exactly the
  // target's edge, which still counts. At 1.02 it is at 0.77, which leaves a gap of 0.02.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    toy->transform()->SetPosition({c.x, 2, 0});
    Frame();
    EXPECT_EQ(step->IsInTargetSlot(drag), c.inside);
  }
  // Centred on the target in x and y, so only the depth can make the test fail.
  toy->transform()->SetPosition({0, 2, -1});
  Frame();
  EXPECT_FALSE(step->IsInTargetSlot(drag)) << "in front of the target's plane";
  EXPECT_FALSE(step->IsInTargetSlot(nullptr));
}

TEST_F(CollectObjectTest, ASpawnAfterTheEndRearmsTheStep) {
  Build();
  auto* toy = Spawn({-2, -2, 0});
  DropOnTarget(toy);
  Seconds(0.1);
  EXPECT_TRUE(ListWentOn());
  EXPECT_EQ(reports, 1);
  auto* late = Spawn({2, -2, 0});
  // The spawn alone makes the finished step active and not done again, before the new toy is
  // touched.
  EXPECT_TRUE(step->ACTIVE) << "armed again";
  EXPECT_FALSE(step->IsDone());
  DropOnTarget(late);
  Seconds(0.1);
  EXPECT_TRUE(step->IsDone());
  // The count goes on from the first end, so 2 means one report for each time the step ended.
  EXPECT_EQ(reports, 2) << "ends again";
}

}  // namespace
