#pragma once
// A countdown display on the game scene's cooking bar: it counts m_Time
// seconds in physics steps from each enabling, fills the bar and deactivates
// its object at the end, which hides the bar. It reports to no step.
#include "engine/core/Script.h"
#include "engine/ui/Image.h"
#include "sequence/TweenEventModel.h"

namespace game {

class CountDownTimeUI : public engine::Script {
  ENGINE_OBJECT(CountDownTimeUI, engine::Script)
 public:
  bool start = false;                              // counting
  float m_Time = 4;                                // seconds to count
  float curTime = 0;                               // seconds counted
  engine::Ref<TweenEventModel> m_TweenSoundClock;  // must be set
  engine::Ref<engine::Image> m_ImgUI;              // taken when enabled

  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<CountDownTimeUI>& t);
};

}  // namespace game
