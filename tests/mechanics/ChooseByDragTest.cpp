// Choose by dragging, played through injected pointer input: the release on
// an option, moving between options, overlapping options, the release
// before the start, and the tool's replaced release subscribers.
#include "mechanics/ChooseItemByDraggleObject.h"
#include "mechanics/ChooseOptionByDraggableObject.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/ScratchObject.h"

using namespace game;
using namespace dragtest;

namespace {

// Drags a tool over a row of options and checks which one the step takes at the release. Build
// comes first in each test: it makes the tool at (0, -3), then for each x an option with its own
// card, scratch object and done actions, and hands them to the step as parallel lists. Entering an
// option sets the chosen index, leaving one records its skin and runs the unselect actions, and
// the release keeps the chosen option's card and ends the step. The probes and the report count
// show what ran.
class ChooseByDragTest : public DragStepTest {
 protected:
  ChooseOptionByDraggableObject* Build(std::vector<float> xs, bool startNow = true) {
    tool = MakeItem<DraggableItem>("Brush", {0, -3, -1});
    // Subscribed before the step is built, so the counter shows whether the step keeps release
    // handlers that were there before it. The first test expects it to stay at 0.
    tool->m_OnEndDrag.Add([this](DraggableItem*) { ++otherReleases; });
    for (size_t i = 0; i < xs.size(); ++i) {
      // Option numbers start at 1 and the vectors at 0, so option 2 owns cards[1], scratch[1] and
      // doneProbes[1]. An index of 0 is left to mean that nothing is chosen.
      int k = static_cast<int>(i) + 1;
      options.push_back(MakeSlot<ChooseItemByDraggleObject>("Option" + std::to_string(k), {xs[i], 2, 0},
                                                            [&](ChooseItemByDraggleObject* o) {
                                                              o->index = k;
                                                              // The number is part of both paths, so a test can
                                                              // tell which option a recorded skin came from:
                                                              // leaving option 1 must give skin/1 and list/1.
                                                              o->pathSkeletonAnim = "skin/" + std::to_string(k);
                                                              o->listPathSkeletonAnim = {"list/" + std::to_string(k)};
                                                            }));
      seqtest::ProbeAction* p = nullptr;
      // This probe sits on the option itself and is the one selected action the first test counts.
      // The Done probe below belongs to the step's list for the finished choice.
      Add<seqtest::ProbeAction>(options.back()->gameObject(), "Touched" + std::to_string(k));
      doneHolders.push_back(Holder("Done" + std::to_string(k), &p));
      doneProbes.push_back(p);
      cards.push_back(Obj("Card" + std::to_string(k)));
      scratch.push_back(Add<ScratchObject>(Obj("Scratch" + std::to_string(k)), "ScratchStep"));
    }
    return step = StepUnderTest<ChooseOptionByDraggableObject>(
               [&](ChooseOptionByDraggableObject* c) {
                 c->m_DragItem = tool;
                 // The lists are filled in the same order, so one position stands for the same
                 // option in each of them.
                 for (auto* o : options) c->m_ListOption.emplace_back(o);
                 for (auto* h : doneHolders) c->listActionChooseDone.emplace_back(h);
                 for (auto* g : cards) c->scratchCard.emplace_back(g);
                 for (auto* s : scratch) c->scratchManager.emplace_back(s);
                 c->ActionsUnselectHolder = Holder("Unselect", &unselect);
               },
               startNow);
  }
  DraggableItem* tool = nullptr;
  std::vector<ChooseItemByDraggleObject*> options;
  std::vector<GameObject*> doneHolders, cards;
  std::vector<seqtest::ProbeAction*> doneProbes;
  std::vector<ScratchObject*> scratch;
  seqtest::ProbeAction* unselect = nullptr;
  ChooseOptionByDraggableObject* step = nullptr;
  int otherReleases = 0;
};

TEST_F(ChooseByDragTest, ReleasingOnTheSecondOfThreeKeepsOnlyItsCardAndEndsAtOnce) {
  Build({-2.5f, 0, 2.5f});
  PressAndGlide({0, -3, 0}, {{0, 2, 0}});
  EXPECT_EQ(step->chosenIndex, 2);
  EXPECT_EQ(step->m_listSelectedTween.size(), 1u) << "the option's own actions";
  LetGo({0, 2, 0});
  EXPECT_TRUE(ListWentOn()) << "at once";
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cards[i]->activeSelf(), i == 1);
    EXPECT_EQ(scratch[i]->gameObject()->activeSelf(), i == 1);
    // A probe's start frame stays at -1 until it runs, so only the done actions of the second
    // option may have started.
    EXPECT_EQ(doneProbes[i]->startFrame != -1, i == 1);
  }
  EXPECT_EQ(otherReleases, 0) << "the tool's other release subscribers were dropped";
  // The tool was let go at (0, 2), so the second drag has to pick it up there and not at its first
  // place.
  PressAndGlide({0, 2, 0}, {{2.5f, 2, 0}});
  LetGo({2.5f, 2, 0});
  EXPECT_FALSE(cards[2]->activeSelf()) << "a later release chooses nothing";
  EXPECT_EQ(reports, 1);
}

TEST_F(ChooseByDragTest, LeavingAnOptionRecordsItsSkinAndRunsTheUnselectActions) {
  Build({-2.5f, 0, 2.5f});
  PressAndGlide({0, -3, 0}, {{-2.5f, 2, 0}});
  EXPECT_EQ(step->chosenIndex, 1);
  Glide({-2.5f, 2, 0}, {0, 2, 0});
  // The glide leaves option 1 and ends on option 2. The recorded skins are those of the option
  // left, while the chosen index is already that of the one entered.
  EXPECT_NE(unselect->startFrame, -1);
  EXPECT_EQ(step->animSkeletonPath, "skin/1") << "the option left last";
  EXPECT_EQ(step->listAnimSkeletonPath, std::vector<std::string>{"list/1"});
  EXPECT_EQ(step->chosenIndex, 2);
  LetGo({0, 2, 0});
}

TEST_F(ChooseByDragTest, LeavingOneOfTwoOverlappingOptionsChoosesNothing) {
  Build({-0.5f, 0.5f});
  // With options at -0.5 and 0.5 the tool at x = 0 touches both. At -0.9 it has left the second
  // only.
  PressAndGlide({0, -3, 0}, {{0, 2, 0}});
  EXPECT_TRUE(step->isOnItem);
  Glide({0, 2, 0}, {-0.9f, 2, 0});  // out of the second, still on the first
  // Leaving either option clears the index, and the first is not entered again because the tool
  // never left it. The release then finds no choice, so both cards stay on.
  EXPECT_EQ(step->chosenIndex, 0);
  LetGo({-0.9f, 2, 0});
  EXPECT_FALSE(ListWentOn()) << "the release does nothing";
  EXPECT_TRUE(cards[0]->activeSelf());
  EXPECT_TRUE(cards[1]->activeSelf());
}

TEST_F(ChooseByDragTest, AReleaseBeforeTheStartChoosesAndEndsWhenTheStepStarts) {
  Build({-2.5f, 0, 2.5f}, false);
  PressAndGlide({0, -3, 0}, {{2.5f, 2, 0}});
  LetGo({2.5f, 2, 0});
  // The choice takes effect at the release, but the report is held back until the step before this
  // one ends.
  EXPECT_TRUE(cards[2]->activeSelf());
  EXPECT_FALSE(cards[0]->activeSelf());
  EXPECT_EQ(reports, 0);
  EndBefore();
  EXPECT_TRUE(ListWentOn());
  EXPECT_EQ(reports, 1);
}

}  // namespace
