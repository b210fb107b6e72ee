/*
 * Plays one clip on its own object by keeping a play time and sampling the clip at the wrapped
 * time. Play and OnEnable both hand the component to the AnimatorSystem.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ClipWrapModeNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace engine {


bool Animation::Play() {
  if (!clip) {
    Debug::LogWarning("Animation on '" + GetName() + "': Play without a clip");
    return false;
  }
  m_Playing = true;
  m_Time = 0;
  // Applied at once, so the object does not keep its old pose until the next update.
  clip->SampleAnimation(*gameObject(), 0);
  World::Current().GetSystem<AnimatorSystem>().Add(this);
  return true;
}

void Animation::Stop() {
  m_Playing = false;
  m_Time = 0;
}

void Animation::Update(float dt) {
  if (!m_Playing || !clip) return;
  m_Time += dt;
  ClipWrapMode mode = wrapMode == ClipWrapMode::Default ? clip->wrapMode : wrapMode;
  clip->SampleAnimation(*gameObject(), clip->WrapTime(m_Time, mode));
  // Default here means that the clip names no mode either, and it ends like Once. The last pose
  // has already been sampled: with length 1 and time 1.02, the clip is applied at 1 and then
  // stops.
  if ((mode == ClipWrapMode::Once || mode == ClipWrapMode::Default) && m_Time + 1e-5f >= clip->length) m_Playing = false;
}

void Animation::OnEnable() {
  World::Current().GetSystem<AnimatorSystem>().Add(this);
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { m_Playing = false; }

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Field("unscaledTime", &Animation::unscaledTime)
      .Method("Stop", &Animation::Stop);
}

ENGINE_REGISTER(Animation)

}  // namespace engine
