#pragma once
// Automatic page turns of a MyBookPro: towards a target paper, one turn of
// PageFlipTime every PageFlipTime + TimeBetweenPages real seconds after a
// first delay, the book taking no finger meanwhile; and single turns for
// the book's arrows (FlipRightPage, FlipLeftPage).
#include "engine/core/Script.h"
#include "ui/home/MyBookPro.h"

namespace game {

class MyAutoFlip : public engine::Script {
  ENGINE_OBJECT(MyAutoFlip, engine::Script)
 public:
  engine::Ref<MyBookPro> ControledBook;  // the book on this object when unset
  FlipMode Mode = FlipMode::RightToLeft;
  float PageFlipTime = 1;
  float DelayBeforeStart = 0;
  float TimeBetweenPages = 5;
  bool AutoStartFlip = true;  // on start, turns forward to the last paper

  bool flippingStarted = false;
  bool isPageFlipping = false;
  float elapsedTime = 0;
  float nextPageCountDown = 0;
  bool isBookInteractable = true;
  int targetPaper = 0;

  // Turns paper by paper towards `target` and stops there or at the end of
  // the flippable papers.
  void StartFlipping(int target);
  // One turn forward / back, unless a turn runs or the book is at its
  // last / first flippable paper.
  void FlipRightPage();
  void FlipLeftPage();

  void Start() override;
  void Update() override;
  // Hiding the book ends a run towards a target; the book takes the finger
  // again.
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<MyAutoFlip>& t);

 private:
  bool Busy() const;
  void Turn(FlipMode mode);
  void Stop();
};

}  // namespace game
