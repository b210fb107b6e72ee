#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
    d.Remove(second);                                      // still runs in this invoke, not in the next
    d.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });  // runs from the next invoke
  });
  second = d.Add([&](int) { calls.push_back("second"); });
  d.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}));
  calls.clear();
  d.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
  d.Assign([&](int) { calls.push_back("only"); });
  calls.clear();
  d.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
}

// Three handlers; the first or second changes the delegate, or destroys the
// object owning it, while it invokes. Every handler present when the invoke
// began runs in it; the change shows from the next invoke on.
struct ChangeDuringInvokeCase {
  const char* name;
  int by;  // the handler (0-based) that makes the change
  std::function<void(std::unique_ptr<Delegate<>>& owner, DelegateHandle self)> change;
  std::vector<std::string> next;  // the next invoke's calls (none when the owner is gone)
};

TEST(DelegateTest, AChangeDuringAnInvokeTakesEffectFromTheNextOne) {
  std::vector<std::string> calls;
  const ChangeDuringInvokeCase cases[] = {
      {"cleared", 0, [](auto& d, DelegateHandle) { d->Clear(); }, {}},
      {"assigned", 0, [&](auto& d, DelegateHandle) { d->Assign([&] { calls.push_back("new"); }); }, {"new"}},
      {"a handler removes itself", 1, [](auto& d, DelegateHandle self) { d->Remove(self); }, {"h0", "h2"}},
      {"the owner destroyed", 0, [](auto& d, DelegateHandle) { d.reset(); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = std::make_unique<Delegate<>>();
    calls.clear();
    std::vector<DelegateHandle> handles(3);
    for (int i = 0; i < 3; ++i)
      handles[i] = owner->Add([&, i] {
        calls.push_back("h" + std::to_string(i));
        if (i == c.by) c.change(owner, handles[i]);
      });
    Delegate<>* d = owner.get();
    d->Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"h0", "h1", "h2"}));
    calls.clear();
    if (owner) owner->Invoke();
    EXPECT_EQ(calls, c.next);
  }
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
