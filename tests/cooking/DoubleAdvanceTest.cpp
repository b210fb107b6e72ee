// Every cooking step reports its end once: after the end, the input that
// ended it is repeated (and the late reports their parts can still send are
// sent), and neither the step's own report nor the step list moves again.
#include <cmath>

#include "cooking/CookingProgress.h"
#include "cooking/DraggableItemScoopAndPour.h"
#include "cooking/HoldAndMoveIn.h"
#include "cooking/KnifeChop.h"
#include "cooking/ParallelKnifeChopMulti.h"
#include "cooking/StirObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Runs each kind of cooking step to its end inside a small step list, then repeats the input that
// ended it and checks that two counters stay at one. The first counter is `ends`, raised by the
// step's own report; the second is ListMoves, read from the trace of the probe that follows the
// step. InList builds the list and starts it, and each case supplies the scene, the winning input
// and the repeat. The kit's helpers are made public because the case functions reach them through
// a reference to the fixture.
class DoubleAdvanceTest : public SequenceTest {
 public:
  using SequenceTest::DragPath;
  using SequenceTest::Frame;
  using SequenceTest::Frames;
  using SequenceTest::MakeDraggable;
  using SequenceTest::MakeTarget;
  using SequenceTest::Move;
  using SequenceTest::Obj;
  using SequenceTest::Press;
  using SequenceTest::Release;
  using SequenceTest::Seconds;

  // A step list: the step under test, then a probe.
  template <typename Step>
  Step* InList(std::function<void(Step*)> setup) {
    GameObject* stage = Obj("Stage");
    list = Add<TweenStep>(stage, "List");
    GameObject* go = Obj("Step", list->gameObject());
    // The step is inactive while `setup` fills its fields, so it wakes with its references in
    // place.
    go->SetActive(false);
    auto* s = go->AddComponent<Step>();
    setup(s);
    go->SetActive(true);
    // The report is hooked before the sequence starts, so an end that came at once would be
    // counted too.
    s->onDone = [this](InteractiveItem*) { ++ends; };
    // The probe comes second and starts only when the list moves past the step under test. It must
    // exist before LoadListTween gathers the list.
    Add<ProbeAction>(list->gameObject(), "Next");
    list->LoadListTween();
    list->StartSequence();
    Frames(2);
    return s;
  }
  // Each start of the probe leaves a trace line beginning with "Next start@", and comparing at
  // position 0 counts those lines alone. One means the list moved on once; a second advance would
  // have to show as more.
  int ListMoves() const {
    int n = 0;
    for (auto& t : trace)
      if (t.rfind("Next start@", 0) == 0) ++n;
    return n;
  }
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // Makes a chopping board with its mask collider, knife and sprite mask. It is switched on last,
  // so it wakes fully wired.
  KnifeChop* Board(GameObject* parent = nullptr) {
    GameObject* go = Obj("Board", parent);
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider2D>()->size = {3, 2};
    auto* b = go->AddComponent<KnifeChop>();
    auto* mask = Add<engine::BoxCollider2D>(go, "ColMask");
    mask->size = {2, 1};
    b->m_ColMask = mask;
    b->m_Knife = Obj("Knife", go);
    b->m_SpriteMask = Obj("Mask", go);
    go->SetActive(true);
    return b;
  }

  // Set anew by each InList call. The cleanup at the end of a case destroys the object it points
  // to, so it must not be used between cases.
  TweenStep* list = nullptr;
  int ends = 0;
};

// One row of the table. The function that `play` returns runs after `play` has finished, so it has
// to capture the scene pointers by value; the fixture alone may be captured by reference.
struct Case {
  const char* name;
  // Builds the step in its list, plays it to its end, and returns the
  // repeat of what ended it.
  std::function<std::function<void()>(DoubleAdvanceTest&)> play;
};

TEST_F(DoubleAdvanceTest, EachStepEndsOnceWhateverComesAfter) {
  Case cases[] = {
      {"hold and move in: a second release, a forced end",
       [](DoubleAdvanceTest& t) -> std::function<void()> {
         auto* item = t.MakeDraggable("Salt", {-3, 0, -1}, [](DraggableItem* i) { i->forceInScreen = false; });
         auto* zone = t.MakeTarget("Pot", {0, 0, 0}, 3);
         auto* hold = t.InList<HoldAndMoveIn>([&](HoldAndMoveIn* h) {
           h->m_Dragitem = item;
           h->m_DragCollider = zone;
           h->m_ProgressTime = 0.3f;
         });
         t.Press({-3, 0, 0});
         t.Frame();
         // The pointer swings between x = -0.5 and 0.5, one swing in about 12.6 frames (2 pi /
         // 0.5). The item thus stays over the pot while it keeps moving for 60 frames, and the
         // step asks for 0.3 s of progress.
         for (int i = 0; i < 60; ++i) {
           t.Move({0.5f * std::sin(static_cast<float>(i) * 0.5f), 0, 0});
           t.Frame();
         }
         t.Release({0, 0, 0});
         t.Frames(2);
         return [&t, item, hold] {
           t.Press(item->transform()->position());
           t.Frame();
           t.Release(item->transform()->position());
           t.Frame();
           // The step is also told of a drag end directly, so it gets a second release even if the
           // finished item can no longer be picked up.
           hold->OnEndDrag(item);
         };
       }},
      {"stir: a press and release after the end",
       [](DoubleAdvanceTest& t) -> std::function<void()> {
         GameObject* spoon = t.Obj("Spoon");
         GameObject* toolGo = t.Obj("Tool", spoon);
         // The tool sits 1.5 to the side of the spoon's pivot. Moving the pointer from there to
         // (0, 1.5) is a quarter turn at the same radius.
         toolGo->transform()->SetLocalPosition({1.5f, 0, 0});
         toolGo->AddComponent<engine::CircleCollider2D>()->radius = 0.6f;
         auto* tool = toolGo->AddComponent<StirTool>();
         auto* stir = t.InList<StirObject>([&](StirObject* s) {
           s->m_StirTool = tool;
           s->m_RotateObj = spoon;
           s->m_CookingProgress = s->gameObject()->AddComponent<CookingProgress>();
           s->m_TweenOnDoneHolder = t.Obj("OnDone", s->gameObject());
           s->m_ProgressAngle = 20;
         });
         t.Press(tool->transform()->position());
         t.Frame();
         t.Move({0, 1.5f, 0});
         t.Seconds(0.5);
         t.Release({0, 1.5f, 0});
         t.Frames(2);
         return [&t, tool, stir] {
           t.Press(tool->transform()->position());
           t.Frame();
           t.Release(tool->transform()->position());
           t.Frame();
           // The check is called directly as well, because the press may no longer take hold of
           // the tool. The progress is already full at this point, so a step without a guard would
           // end again here.
           stir->CheckProgress();
         };
       }},
      {"knife chop: taps after the end, a late board report",
       [](DoubleAdvanceTest& t) -> std::function<void()> {
         auto* board = t.Board();
         t.InList<KnifeChopObject>([&](KnifeChopObject* s) { s->m_KnifeChop = board; });
         for (int i = 0; i < 5; ++i) t.Tap({0.5f, 0.5f, 0});
         t.Seconds(0.6);
         return [&t, board] {
           for (int i = 0; i < 5; ++i) t.Tap({0.5f, 0.5f, 0});
           t.Seconds(0.6);
           // The board's own report is fired again by hand, since the taps above need not make a
           // finished board send it.
           board->onDone();
         };
       }},
      {"board of ingredients: a late board report, the board brought again",
       [](DoubleAdvanceTest& t) -> std::function<void()> {
         GameObject* go = t.Obj("Ingredient");
         go->SetActive(false);
         go->AddComponent<engine::BoxCollider2D>()->size = {3, 2};
         auto* b = go->AddComponent<ParallelKnifeChopMultiObject>();
         auto* mask = t.Obj("ColMask", go)->AddComponent<engine::BoxCollider2D>();
         mask->size = {2, 1};
         b->m_ColMask = mask;
         go->SetActive(true);
         auto* multi = t.InList<ParallelKnifeChopMulti>([&](ParallelKnifeChopMulti* m) {
           m->m_ListKnifeChopMultiObject = {b};
         });
         // The ingredient is started first and the knife set after it, and only then do the taps
         // follow. The repeat makes the same two calls in the same order.
         multi->DoStartChopObject(b);
         multi->DoSetKnife();
         for (int i = 0; i < 5; ++i) t.Tap({0.5f, 0.5f, 0});
         t.Seconds(0.6);
         return [&t, b, multi] {
           b->onDone();
           multi->DoStartChopObject(b);
           multi->DoSetKnife();
           multi->CheckOnDone();
           t.Frames(2);
         };
       }},
      {"scoop and pour: the last pour repeated",
       [](DoubleAdvanceTest& t) -> std::function<void()> {
         auto* spoon = t.MakeDraggable("Spoon", {0, -3, -1}, [](DraggableItem* i) {
           i->forceInScreen = false;
           i->INFINITY_ACTIVE = true;  // still draggable after the end
         });
         auto* jar = t.MakeTarget("Jar", {-2.5f, 2, 0}, 1.2f);
         auto* source = jar->gameObject()->AddComponent<ScoopAndPourObject>();
         source->m_TargetCollider = t.MakeTarget("Bowl", {-2.5f, -1, 0}, 1.2f);
         t.InList<DraggableItemScoopAndPour>([&](DraggableItemScoopAndPour* s) {
           s->m_DragItem = spoon;
           s->m_ListScoopAndPourObj = {source};
         });
         // One stroke from the spoon's place through the jar, where it scoops, to the bowl, where
         // it pours. With a single source in the list this one pour ends the step.
         t.DragPath({{0, -3, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}});
         t.Frames(2);
         // The repeat presses at the bowl, because that is where the first stroke let go of the
         // spoon.
         return [&t] { t.DragPath({{-2.5f, -1, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}}); };
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the counter and the trace must be emptied before each;
    // otherwise the ends of earlier cases would be added in.
    ends = 0;
    trace.clear();
    auto repeat = c.play(*this);
    // A step that never ended would make the repeat meaningless, so the test stops here instead of
    // going on.
    ASSERT_EQ(ends, 1) << "played to its end";
    EXPECT_EQ(ListMoves(), 1);
    repeat();
    Frames(3);
    EXPECT_EQ(ends, 1) << "no second end";
    EXPECT_EQ(ListMoves(), 1) << "the list did not move again";
    // The names are the root objects that the cases create, and a new case with another root must
    // add its name. The inner loop runs until Find gives nothing, which also removes roots of the
    // same name; it needs DestroyImmediate, as an object destroyed later would be found again and
    // again.
    for (const char* name : {"Stage", "Salt", "Pot", "Spoon", "Board", "Ingredient", "Jar", "Bowl"})
      while (GameObject* root = GameObject::Find(name)) engine::Object::DestroyImmediate(root);
  }
}

}  // namespace
