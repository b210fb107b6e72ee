#pragma once
// A step action that sends a first-journey milestone when it reports its end,
// during the player's first journey only.
#include "sequence/TweenEventModel.h"
#include "tracking/GameTracking.h"

namespace game {

class TrackFirstJourneyObject : public TweenEventModel {
  ENGINE_OBJECT(TrackFirstJourneyObject, TweenEventModel)
 public:
  tracking::TrackingFirstJourney_Step m_TrackStep = tracking::TrackingFirstJourney_Step::ClickStartGame;

  void OnEndTween() override;

  static void Reflect(engine::TypeBuilder<TrackFirstJourneyObject>& t);
};

}  // namespace game
