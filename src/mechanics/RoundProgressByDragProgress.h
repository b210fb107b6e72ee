#pragma once
// A bar that fills with a hold step's real progress (1 at the full hold
// time) each physics step: a slider, or with m_UsingUI the game scene's
// progress image. Enabling it starts the clock sound action and shows the
// bar; when full it stops that action's loop and switches its own object
// off; disabling it hides the game scene's cooking-progress object. Outside
// a game scene the scene's parts are skipped.
#include "engine/core/Script.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class InteractiveItem;
class TweenEventModel;

class RoundProgressByDragProgress : public engine::Script {
  ENGINE_OBJECT(RoundProgressByDragProgress, engine::Script)
 public:
  engine::Ref<engine::Slider> Slider;
  bool start = false;
  float progress = 0;
  engine::Ref<TweenEventModel> m_TweenSoundClock;
  engine::Ref<InteractiveItem> dragHold;  // a hold step offering HoldProgressSource
  bool m_UsingUI = false;
  engine::Ref<engine::Image> m_ImgUI;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnDisable() override;
  static void Reflect(engine::TypeBuilder<RoundProgressByDragProgress>& t);
};

}  // namespace game
