#pragma once
// One tile of the sliding puzzle. It glides toward targetPos (40 % of the
// remaining way per 1/60 s of scaled time, the same path at any frame rate)
// and knows whether that target is its solved place, judged by the target,
// not by where the tile is drawn at the moment.
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class Tiles : public engine::Script {
  ENGINE_OBJECT(Tiles, engine::Script)
 public:
  engine::Vector3 targetPos;   // world position the tile glides to
  engine::Vector3 correctPos;  // world position of its solved place
  bool usePosOnScene = false;  // take correctPos from m_CorrectPosOnScene
  engine::Ref<engine::GameObject> m_CorrectPosOnScene;
  bool isInCorrectPos = false;  // refreshed every frame from the target
  int number = 0;               // order number for the solvability count

  // targetPos = own position; correctPos = the marker's position when
  // usePosOnScene is set (and the marker exists), else own position.
  void Awake() override;
  // Glides toward the target and refreshes isInCorrectPos.
  void Update() override;
  // True when the target is the solved place (squared distance < 1e-10).
  bool TargetIsCorrect() const;

  static void Reflect(engine::TypeBuilder<Tiles>& t);
};

}  // namespace game
