#pragma once
// An automatic page turn of a MyBookPro: the follow point runs straight
// along the bottom edge from one end of the book to the other in
// `duration` real seconds, then the turn completes and the action runs.
#include <functional>

#include "engine/core/Script.h"
#include "ui/home/MyBookPro.h"

namespace game {

class MyPageFlipper : public engine::Script {
  ENGINE_OBJECT(MyPageFlipper, engine::Script)
 public:
  engine::Ref<MyBookPro> book;
  float duration = 0;
  float elapsedTime = 0;
  bool isFlipping = false;
  std::function<void()> finish;
  float xc = 0;         // x of the book's middle
  float pageWidth = 0;  // half the book's width
  float pageHeight = 0;
  FlipMode flipMode = FlipMode::RightToLeft;

  // Turns one page of `book` (the flipper on the book's object, added when
  // it has none). When the book cannot turn that way nothing moves and
  // `onComplete` runs at once.
  static void FlipPage(MyBookPro* book, float duration, FlipMode mode, std::function<void()> onComplete);

  void Update() override;
  // A turn cut short by hiding the book is dropped: nothing is flipped, and
  // the action runs so its owner is free again.
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<MyPageFlipper>& t);

 private:
  void Finish();
};

}  // namespace game
