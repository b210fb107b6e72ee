#pragma once
// Two one-shot effects, played each time their object is enabled:
// KnifeSlashFX sweeps a knife from m_StartPos to m_EndPos (in-back ease) with
// a sound and hides its own object m_Duration + 0.25 s (scaled) later;
// SlashFX plays a sound and the "cut_1" animation of its skeleton once.
#include <memory>

#include "engine/core/Script.h"

namespace engine {
class AudioClip;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class KnifeSlashFX : public engine::Script {
  ENGINE_OBJECT(KnifeSlashFX, engine::Script)
 public:
  static constexpr float kHideAfter = 0.25f;

  engine::Ref<engine::GameObject> m_Knife;
  std::shared_ptr<engine::AudioClip> m_SoundFX;
  engine::Ref<engine::GameObject> m_StartPos, m_EndPos;
  float m_Duration = 0.5f;

  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<KnifeSlashFX>& t);
};

class SlashFX : public engine::Script {
  ENGINE_OBJECT(SlashFX, engine::Script)
 public:
  std::shared_ptr<engine::AudioClip> soundFx;
  engine::Ref<engine::SkeletonAnimation> m_AnimSlash;

  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<SlashFX>& t);
};

}  // namespace game
