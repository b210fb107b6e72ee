#pragma once
// An interactive step that connects the water-pour bottles: pressing a
// receiving bottle makes the main bottle pour and the receiver fill up to
// m_MaxLevelOfWater; the release stops both. A release after which the main
// bottle has poured more than 89 starts the done actions, once. The step
// never ends by itself: its done actions (a force-done action, for example)
// end it, and it reports that end once.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class BottleController;

class WaterSorting : public InteractiveItem {
  ENGINE_OBJECT(WaterSorting, InteractiveItem)
 public:
  static constexpr float kDoneAmount = 89;

  engine::Ref<BottleController> m_MainBottle;  // required
  std::vector<engine::Ref<BottleController>> m_ReceiveBottle;
  float m_CurMainBottleWater = 0;  // copy of the main bottle's amount
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenMainDone;
  int m_MaxLevelOfWater = 0;  // a receiver is full at this amount
  bool m_MainDone = false;    // the done actions have started

  // Every receiver's m_OnStartDrag and m_OnEndDrag become this step's.
  void Start() override;
  // Copies the main bottle's amount.
  void Update() override;
  // The main bottle pours, `bottle` fills.
  void OnStartDrag(BottleController* bottle);
  // While the main bottle pours: it turns back, `bottle` stops filling, and
  // above 89 the done actions start (the first time only).
  void OnEndDrag(BottleController* bottle);
  // Reports the end once; repeats are ignored.
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<WaterSorting>& t);

 private:
  bool m_Ended = false;
};

}  // namespace game
