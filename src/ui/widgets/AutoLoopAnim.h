#pragma once
// A skeletal animation shown after a delay: the object hides when it starts
// and, delayShowAnim seconds of real time later, shows and plays its start
// animation followed by its loop.
#include <string>

#include "engine/core/Script.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace game {

class AutoLoopAnim : public engine::Script {
  ENGINE_OBJECT(AutoLoopAnim, engine::Script)
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;  // world skeleton (optional)
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;      // interface skeleton (optional)
  std::string anim_start, anim_loop;
  bool playBoth = true;
  bool onlyPlayStart = false, onlyPlayIdle = false;
  float delayShowIdle = 0;  // queue delay of the loop after the start
  float delayShowAnim = 0;

  void Start() override;
  void PlayAnim();

  static void Reflect(engine::TypeBuilder<AutoLoopAnim>& t);
};

}  // namespace game
