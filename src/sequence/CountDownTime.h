#pragma once
// A countdown display on the game scene's cooking bar (or, without
// m_UsingUI, on its own slider): it counts m_Time seconds in physics steps
// from each enabling, shows the share counted, stops its clock sound and, with
// m_DisableOnDone, deactivates its object at the end. It reports to no step.
#include "engine/core/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sequence/TweenEventModel.h"

namespace game {

class CountDownTime : public engine::Script {
  ENGINE_OBJECT(CountDownTime, engine::Script)
 public:
  engine::Ref<engine::Slider> m_Slider;
  bool start = false;  // counting
  float m_Time = 4;    // seconds to count
  float curTime = 0;   // seconds counted
  engine::Ref<TweenEventModel> m_TweenSoundClock;
  engine::Ref<engine::Image> m_ImgUI;  // taken when enabled
  bool m_UsingUI = true;
  bool m_DisableOnDone = true;

  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<CountDownTime>& t);
};

}  // namespace game
