/*
 * Moves a book's follow point frame by frame to play one page turn. FlipPage prepares the flipper
 * and starts the drag, Update moves the point, and Finish flips the page. A refused, finished or
 * interrupted turn runs the stored action, and isFlipping tells OnDisable whether a turn is still
 * open.
 */
#include "ui/home/MyPageFlipper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"

namespace game {

void MyPageFlipper::FlipPage(MyBookPro* book, float duration, FlipMode mode, std::function<void()> onComplete) {
  if (!book) return;
  auto* flipper = book->gameObject()->GetComponent<MyPageFlipper>();
  if (!flipper) flipper = book->gameObject()->AddComponent<MyPageFlipper>();
  flipper->SetEnabled(true);
  flipper->book = book;
  flipper->finish = std::move(onComplete);
  flipper->flipMode = mode;
  flipper->isFlipping = true;
  // One frame's time is taken off. If nothing remains, Update goes straight to Finish and never
  // divides by the duration.
  flipper->duration = duration - engine::Time::unscaledDeltaTime;
  flipper->elapsedTime = 0;
  book->m_IsAutoFlip = true;
  engine::Vector3 l = book->EndBottomLeft(), r = book->EndBottomRight();
  flipper->xc = (l.x + r.x) * 0.5f;
  flipper->pageWidth = std::fabs(r.x - l.x) * 0.5f;
  flipper->pageHeight = std::fabs(r.y);
  if (mode == FlipMode::RightToLeft)
    book->DragRightPageToPoint({flipper->xc + 0.99f * flipper->pageWidth, -flipper->pageHeight, 0});
  else
    book->DragLeftPageToPoint({flipper->xc - 0.99f * flipper->pageWidth, -flipper->pageHeight, 0});
  if (!book->pageDragging) {  // the book refused the turn
    book->m_IsAutoFlip = false;
    // Cleared before disabling, or OnDisable would treat the refused turn as an interrupted one.
    flipper->isFlipping = false;
    flipper->SetEnabled(false);
    // Moved to a local first, so a new turn started by the action can store its own finish.
    if (auto action = std::move(flipper->finish)) action();
  }
}

void MyPageFlipper::Update() {
  if (!isFlipping) return;
  if (!book) {
    isFlipping = false;
    SetEnabled(false);
    return;
  }
  elapsedTime += engine::Time::unscaledDeltaTime;
  if (elapsedTime < duration) {
    // Runs from +pageWidth down to -pageWidth: with width 400 and duration 1, 0.25 seconds give
    // (0.5 - 0.25) * 2 * 400 = 200.
    float run = (0.5f - elapsedTime / duration) * 2 * pageWidth;
    book->f = {flipMode == FlipMode::RightToLeft ? xc + run : xc - run, -pageHeight, 0};
    return;
  }
  Finish();
}

void MyPageFlipper::OnDisable() {
  if (!isFlipping) return;
  isFlipping = false;
  // No Flip happens on this path, so the flag has to be cleared here.
  if (book) book->m_IsAutoFlip = false;
  if (auto action = std::move(finish)) action();
}

void MyPageFlipper::Finish() {
  book->Flip();
  isFlipping = false;
  SetEnabled(false);
  if (auto action = std::move(finish)) action();
}

void MyPageFlipper::Reflect(engine::TypeBuilder<MyPageFlipper>& t) {
  t.Field("duration", &MyPageFlipper::duration).Field("elapsedTime", &MyPageFlipper::elapsedTime);
}

ENGINE_REGISTER(MyPageFlipper)

}  // namespace game
