#pragma once
// An interactive step that holds its step list until the sliding puzzle is
// solved. When its object starts it takes over the board's OnDone; the
// first report ends the step (done report, then the step's object is
// hidden), later reports do nothing.
//
// A board solved before the step started is taken as solved: the step ends
// as soon as its list starts it. A step without a board, or with a board
// that cannot play, logs an error naming the field and ends once started,
// so that the level does not wait for ever.
#include "sequence/TweenEventModel.h"

namespace game {

class SlidingPuzzleController;

class WaitForEndMinigame : public InteractiveItem {
  ENGINE_OBJECT(WaitForEndMinigame, InteractiveItem)
 public:
  engine::Ref<SlidingPuzzleController> m_SlidingController;  // required
  bool isDone = false;                                       // the board has reported

  // The base start hook, then the board's OnDone = DoneMinigame.
  void Start() override;
  // Starting also ends a step whose board already reported.
  void StartTween() override;
  // Once only: the end report and the step's object hidden (the end waits
  // for the start when the list has not started the step yet).
  void DoneMinigame();
  // Reports the end once; repeats are ignored.
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<WaitForEndMinigame>& t);

 private:
  void Finish();
  bool m_Ended = false;
  bool m_Pending = false;  // solved before the list started the step
};

}  // namespace game
