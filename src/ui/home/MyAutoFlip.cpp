/*
 * Turns the pages of a book without a finger, either as a timed run or one turn at a time.
 * StartFlipping locks the book and records the target, Update counts down and starts each turn,
 * and Stop or OnDisable gives the book its former interactable value back. Runs and arrow turns
 * both go through Turn, which hands the movement to MyPageFlipper and holds isPageFlipping until
 * its callback arrives.
 */
#include "ui/home/MyAutoFlip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "ui/home/MyPageFlipper.h"

namespace game {

void MyAutoFlip::Start() {
  if (!ControledBook) ControledBook = gameObject()->GetComponent<MyBookPro>();
  // This target lies one past the last flippable paper, so the EndFlippingPaper bound in Update is
  // what ends the run.
  if (AutoStartFlip && ControledBook) StartFlipping(ControledBook->EndFlippingPaper + 1);
}

void MyAutoFlip::StartFlipping(int target) {
  if (!ControledBook) return;
  // Saved only when no run is active: a restart during a run would otherwise save the false set
  // below, and the book would stay locked afterwards.
  if (!flippingStarted) isBookInteractable = ControledBook->interactable;
  ControledBook->interactable = false;
  elapsedTime = 0;
  nextPageCountDown = 0;
  flippingStarted = true;
  targetPaper = target;
  // If the target is already the current paper, Mode stays as it was and Update's first check
  // stops the run.
  if (ControledBook->currentPaper < target)
    Mode = FlipMode::RightToLeft;
  else if (ControledBook->currentPaper > target)
    Mode = FlipMode::LeftToRight;
  SetEnabled(true);
}

void MyAutoFlip::Update() {
  if (!flippingStarted) return;
  if (!ControledBook) {
    flippingStarted = false;
    return;
  }
  float dt = engine::Time::unscaledDeltaTime;
  elapsedTime += dt;
  if (elapsedTime <= DelayBeforeStart) return;
  // The countdown starts at 0, which is not below 0, so the first pass only subtracts and the
  // first turn starts a frame later.
  if (nextPageCountDown < 0) {
    MyBookPro& book = *ControledBook;
    // A turn past the flippable papers would have nothing to show: the run
    // stops there as it does at the target.
    if (Mode == FlipMode::RightToLeft && book.currentPaper < targetPaper && book.currentPaper < book.EndFlippingPaper)
      Turn(FlipMode::RightToLeft);
    else if (Mode == FlipMode::LeftToRight && targetPaper < book.currentPaper &&
             book.currentPaper > book.StartFlippingPaper)
      Turn(FlipMode::LeftToRight);
    else
      Stop();
    // Adding dt offsets the subtraction below, so a flip time of 1 and a pause of 5 leave exactly
    // 6 seconds after this frame.
    nextPageCountDown = PageFlipTime + TimeBetweenPages + dt;
  }
  nextPageCountDown -= dt;
}

void MyAutoFlip::Stop() {
  if (ControledBook) ControledBook->interactable = isBookInteractable;
  // Cleared before disabling, so that OnDisable finds no run left to end.
  flippingStarted = false;
  SetEnabled(false);
}

void MyAutoFlip::OnDisable() {
  if (!flippingStarted) return;
  if (ControledBook) ControledBook->interactable = isBookInteractable;
  flippingStarted = false;
}

bool MyAutoFlip::Busy() const {
  // Also true without a book, which lets the flip methods dereference ControledBook after this
  // test.
  return isPageFlipping || !ControledBook || ControledBook->pageDragging || ControledBook->tweening;
}

void MyAutoFlip::Turn(FlipMode mode) {
  // Must be set before FlipPage, which runs the callback at once when the book refuses the turn;
  // set afterwards, the flag would stay true.
  isPageFlipping = true;
  engine::Ref<MyAutoFlip> self = this;
  MyPageFlipper::FlipPage(ControledBook.get(), PageFlipTime, mode, [self] {
    if (self) self->isPageFlipping = false;
  });
}

void MyAutoFlip::FlipRightPage() {
  if (!ControledBook) ControledBook = gameObject()->GetComponent<MyBookPro>();
  if (Busy() || ControledBook->currentPaper >= ControledBook->EndFlippingPaper) return;
  Turn(FlipMode::RightToLeft);
}

void MyAutoFlip::FlipLeftPage() {
  if (!ControledBook) ControledBook = gameObject()->GetComponent<MyBookPro>();
  if (Busy() || ControledBook->currentPaper <= ControledBook->StartFlippingPaper) return;
  Turn(FlipMode::LeftToRight);
}

void MyAutoFlip::Reflect(engine::TypeBuilder<MyAutoFlip>& t) {
  t.Field("ControledBook", &MyAutoFlip::ControledBook)
      .Field("Mode", &MyAutoFlip::Mode)
      .Field("PageFlipTime", &MyAutoFlip::PageFlipTime)
      .Field("DelayBeforeStart", &MyAutoFlip::DelayBeforeStart)
      .Field("TimeBetweenPages", &MyAutoFlip::TimeBetweenPages)
      .Field("AutoStartFlip", &MyAutoFlip::AutoStartFlip)
      .Method("FlipRightPage", &MyAutoFlip::FlipRightPage)
      .Method("FlipLeftPage", &MyAutoFlip::FlipLeftPage)
      .Method("StartFlipping", &MyAutoFlip::StartFlipping);
}

ENGINE_REGISTER(MyAutoFlip)

}  // namespace game
