#pragma once
// Lays a drawn line through the positions of its object's direct children,
// in hierarchy order: the hint line of the tutorial hand. Its texture
// scrolls through a MovingTextureOffset on the same object.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class LineRenderer;
}

namespace game {

class MovingTextureOffset;

class LineRendererSmoother : public engine::Script {
  ENGINE_OBJECT(LineRendererSmoother, engine::Script)
 public:
  engine::Ref<engine::LineRenderer> Line;
  engine::Ref<MovingTextureOffset> m_MovingTextureOfferController;
  std::vector<engine::Vector3> InitialState{engine::Vector3{0, 0, 0}};  // not read
  float SmoothingLength = 2;                                             // not read
  int SmoothingSections = 10;                                            // not read

  // Takes the object's scrolling texture, adding one when it has none.
  void Awake() override;
  // One line point per direct child, at its world position.
  void GetHintPos();

  static void Reflect(engine::TypeBuilder<LineRendererSmoother>& t);
};

}  // namespace game
