/*
 * Calls OnSkipTween on the step in its sequence field, or does nothing when that is unset.
 */
#include "sequence/SkipTween.h"

#include "engine/core/Serialize.h"
#include "sequence/TweenSequence.h"

namespace game {

void SkipTween::PlayAction() {
  if (sequence) sequence->OnSkipTween();
}

void SkipTween::Reflect(engine::TypeBuilder<SkipTween>& t) { t.Field("sequence", &SkipTween::sequence); }

ENGINE_REGISTER(SkipTween)

}  // namespace game
