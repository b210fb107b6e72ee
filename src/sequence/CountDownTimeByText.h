#pragma once
// A countdown display in a text, "m:ss" of the whole seconds left: it counts
// m_Time seconds in physics steps once, from its start, then deactivates its
// object. It reports to no step.
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Text.h"
#include "sequence/TweenEventModel.h"

namespace game {

class CountDownTimeByText : public engine::Script {
  ENGINE_OBJECT(CountDownTimeByText, engine::Script)
 public:
  engine::Ref<engine::Text> m_txt;
  bool start = false;                              // counting
  float m_Time = 4;                                // seconds to count
  float curTime = 0;                               // seconds counted
  engine::Ref<TweenEventModel> m_TweenSoundClock;  // must be set

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  // "m:ss" of whole m_Time seconds minus whole curTime seconds (0 at least).
  static std::string Format(float total, float counted);

  static void Reflect(engine::TypeBuilder<CountDownTimeByText>& t);
};

}  // namespace game
