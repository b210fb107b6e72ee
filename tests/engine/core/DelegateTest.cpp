#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(DelegateTest, HandlersAddedOrRemovedDuringInvoke) {
  Delegate<int> d;
  std::vector<std::string> calls;
  DelegateHandle second;
  d.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    d.Remove(second);                                      // removed before its turn: skipped
    d.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });  // runs from the next invoke
  });
  second = d.Add([&](int) { calls.push_back("second"); });
  d.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  d.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
  d.Assign([&](int) { calls.push_back("only"); });
  calls.clear();
  d.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
}

class TransformTest : public testsupport::WorldTest {};

TEST_F(TransformTest, ReparentKeepsOrNotTheWorldPose) {
  auto* parent = world->CreateGameObject("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  auto* a = world->CreateGameObject("A");
  a->transform()->SetPosition({10, 4, 0});
  a->transform()->SetParent(parent->transform(), true);
  Vector3 p = a->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(a->transform()->localPosition().x, 2, 1e-4) << "rotated 90 and scaled 2 by the parent";
  EXPECT_NEAR(a->transform()->eulerAngles().z, 0, 1e-3);
  auto* b = world->CreateGameObject("B");
  b->transform()->SetPosition({1, 0, 0});
  b->transform()->SetParent(parent->transform(), false);
  EXPECT_NEAR(b->transform()->position().x, 10, 1e-4);
  EXPECT_NEAR(b->transform()->position().y, 2, 1e-4);
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
}

}  // namespace
