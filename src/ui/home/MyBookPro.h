#pragma once
// The book whose pages slide flat and turn over the right-hand page in both
// directions (the book view's own way of turning), driven by the finger or
// by an automatic turn (MyPageFlipper), which sets m_IsAutoFlip while it runs.
#include "ui/home/BookView.h"

namespace game {

class MyBookPro : public BookView {
  ENGINE_OBJECT(MyBookPro, BookView)
 public:
  bool m_IsAutoFlip = false;  // an automatic turn drives the current turn

  // The book view's flip, then the automatic turn is over.
  void Flip() override;

  static void Reflect(engine::TypeBuilder<MyBookPro>& t);
};

}  // namespace game
