#pragma once
// How far a cooking step that fills with continued effort (stirring, moving
// an item inside a zone) has got: one number within 0..1. The effort steps
// write it; the followers turn it into a visual.
#include "engine/core/Script.h"

namespace game {

class CookingProgress : public engine::Script {
  ENGINE_OBJECT(CookingProgress, engine::Script)
 public:
  float m_Progress = 0;  // 0..1 once written

  // Stores `progress` clamped to 0..1 (NaN stores 0).
  void SetProgress(float progress);
  float GetProgress() const { return m_Progress; }

  static void Reflect(engine::TypeBuilder<CookingProgress>& t);
};

}  // namespace game
