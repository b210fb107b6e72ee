// A frame of the tween system: values inside and across loops, tweens
// killed by their own setter or by their target's destruction, and the
// order in which the live tweens advance as others die.
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace {

using namespace tweentest;
using namespace engine;

// Follows single frames of the tween system and checks what is written, which callbacks run and in
// what order tweens take their turn. Tweens write into the fixture's value, a counter or a journal
// of names, and each test compares that record after a known number of frames. Kills come from
// between frames, from inside a setter and from a destroyed target.
TEST_F(TweenTest, ValuesFrameByFrameInsideAndAcrossLoops) {
  struct Case {
    LoopType type;
    Ease ease;
    std::vector<float> values;  // after each frame of 0.25 s
  };
  // Frame 4 lands exactly on the loop end: Restart already shows the next start, 0, while the
  // others show 1. Yoyo mirrors the eased curve on its way back, so InQuad at 1.25 s gives 0.75 *
  // 0.75 = 0.5625.
  const Case cases[] = {
      {LoopType::Restart, Ease::Linear, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f}},
      {LoopType::Yoyo, Ease::Linear, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}},
      {LoopType::Incremental, Ease::Linear, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f}},
      {LoopType::Yoyo, Ease::InQuad, {0.0625f, 0.25f, 0.5625f, 1, 0.5625f, 0.25f, 0.0625f, 0, 0.0625f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 100 + static_cast<int>(c.ease));
    value = 0;
    Tween t = FloatTween(1, 1, c.ease).SetLoops(-1, c.type);
    std::vector<float> seen;
    for (size_t i = 0; i < c.values.size(); ++i) {
      Frames(1);
      seen.push_back(value);
    }
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(seen[i], c.values[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(t.CompletedLoops(), 2);
    // An endless tween would go on writing the shared value during the next case.
    t.Kill();
  }
}

TEST_F(TweenTest, ASetterThatKillsItsTweenEndsTheFrameThere) {
  int updates = 0, kills = 0, sets = 0;
  // Declared before it is assigned because the setter captures it by reference and kills through
  // it.
  Tween t;
  t = Tweens::To<float>([] { return 0.f; },
                        [&](float) {
                          if (++sets == 2) t.Kill();
                        },
                        1, 1)
          .OnUpdate([&] { ++updates; })
          .OnKill([&] { ++kills; });
  Frames(4);
  EXPECT_EQ(sets, 2);
  // Frame 1 sets and updates; frame 2 sets, dies in the setter and skips its OnUpdate.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesWithoutApplying) {
  GameObject* go = world->CreateGameObject("Mover");
  int kills = 0, updates = 0;
  Tween t = tween::DOLocalMove(go->transform(), {4, 0, 0}, 1).OnKill([&] { ++kills; }).OnUpdate([&] { ++updates; });
  Frames(1);
  EXPECT_EQ(updates, 1);
  Object::DestroyImmediate(go);
  Frames(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, LiveTweensAdvanceInCreationOrderAsOthersDie) {
  std::vector<std::string> journal;
  auto make = [&](const std::string& name) {
    return Tweens::To<float>([] { return 0.f; }, [&journal, name](float) { journal.push_back(name); }, 1, 10);
  };
  Tween a = make("a"), b = make("b"), c = make("c");
  Frames(1);
  b.Kill();
  // Made after b has died, yet it runs after c: a new tween goes to the end and does not take over
  // the freed turn.
  Tween d = make("d");
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 3);
  a.Kill();
  d.Kill();
  Tween e = make("e");
  journal.clear();
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "e", "c", "e"}));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 2);
}

}  // namespace
