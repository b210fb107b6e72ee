#pragma once
// A step action that switches a scratch card between erasing and restoring
// its cover; a stroke in progress ends, so the next one starts afresh.
#include "mechanics/ScratchCard.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetScratchCardMode : public TweenEventModel {
  ENGINE_OBJECT(SetScratchCardMode, TweenEventModel)
 public:
  engine::Ref<ScratchCard> m_CardManager;
  ScratchMode m_ScratchMode = ScratchMode::Erase;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetScratchCardMode>& t);
};

}  // namespace game
