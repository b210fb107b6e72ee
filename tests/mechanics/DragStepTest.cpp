// The drag steps' end report: once, and, when the goal is reached before
// the step list starts the step, at the start.
#include "mechanics/DragStep.h"
#include "mechanics/DragStepTestKit.h"

using namespace game;
using namespace dragtest;

namespace {

// Each case ends the step a set number of times before and after the list reaches it, and checks
// the report count and the list's progress at both points. A probe ahead of the step keeps it
// waiting, so ReportEnd can be called too early; EndBefore then lets the list reach it.
class DragStepEndTest : public DragStepTest {};

TEST_F(DragStepEndTest, TheEndIsReportedOnceAndNeverBeforeTheStart) {
  struct Case {
    const char* name;
    int endsBeforeStart, endsAfterStart;
    bool rearmBetween;
    int reportsAtStart, reportsAtLast;
  } cases[] = {
      {"an end after the start", 0, 1, false, 0, 1},
      {"a second end after the start", 0, 2, false, 0, 1},
      {"an end before the start waits for it", 1, 0, false, 1, 1},
      {"ends before and after the start", 2, 2, false, 1, 1},
      {"re-armed on purpose: ends again", 0, 1, true, 0, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's counter outlives a case, so it has to start again from zero.
    reports = 0;
    auto* step = StepUnderTest<DragStep>({}, false);
    for (int i = 0; i < c.endsBeforeStart; ++i) step->ReportEnd();
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(ListWentOn());
    EndBefore();
    EXPECT_EQ(reports, c.reportsAtStart);
    EXPECT_EQ(ListWentOn(), c.reportsAtStart > 0);
    for (int i = 0; i < c.endsAfterStart; ++i) step->ReportEnd();
    if (c.rearmBetween) {
      step->Rearm();
      step->ReportEnd();
    }
    EXPECT_EQ(reports, c.reportsAtLast);
    EXPECT_TRUE(ListWentOn());
    EXPECT_TRUE(step->IsDone());
    // The list's parent is the stage made by StepUnderTest, so this removes the list, the probes
    // and the step together.
    engine::Object::DestroyImmediate(list->gameObject()->transform()->parent()->gameObject());
  }
}

}  // namespace
