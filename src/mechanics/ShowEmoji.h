#pragma once
// An interactive step without input: hides its object, waits m_Delay scaled
// seconds, pops the object in (scale 0 to the step's own scale at wake in
// 0.5 s, out-back) with an optional one-shot sound, keeps it shown m_Time
// scaled seconds, hides it again and ends.
#include <memory>

#include "engine/core/Math.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
}

namespace game {

class ShowEmoji : public InteractiveItem {
  ENGINE_OBJECT(ShowEmoji, InteractiveItem)
 public:
  static constexpr float kPopTime = 0.5f;

  engine::Ref<engine::GameObject> m_GameObj;      // the object shown (optional)
  std::shared_ptr<engine::AudioClip> m_AudioClip;  // played once at the pop (optional)
  engine::Vector3 startScale{1, 1, 1};             // the step object's local scale at wake

  // Records startScale (the step's own local scale).
  void Awake() override;
  // Hide, wait m_Delay, PlayAction, wait m_Time, hide, end.
  engine::Routine IETween() override;
  // Shows the object, pops it in from scale 0 and plays the clip.
  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<ShowEmoji>& t);
};

}  // namespace game
