#pragma once
// The cut step: while the primary button is held anywhere, the cutter
// turns its local up axis towards the pointer (each physics step). Its
// guide line turns green when the cutter's angle (-180..180) comes within
// m_RotationAccept of m_TargetRotation and red when it leaves that band;
// a release of the cutter inside the band ends the task and hides the
// cutter.
#include "sequence/TweenEventModel.h"

namespace engine {
class LineRenderer;
}

namespace game {

class PizzaCutter : public InteractiveItem {
  ENGINE_OBJECT(PizzaCutter, InteractiveItem)
 public:
  engine::Ref<engine::GameObject> m_Cutter;
  engine::Ref<engine::LineRenderer> m_LineCut;
  float m_TargetRotation = 0;  // degrees, -180..180
  float m_RotationAccept = 5;  // half width of the band
  bool m_AcceptTarget = false;
  float cur_rotation = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnMouseUp() override;
  // Reads the cutter's angle and recolours the line at a band edge.
  void UpdateLine();
  void OnDone();

  static void Reflect(engine::TypeBuilder<PizzaCutter>& t);

 private:
  bool m_Ended = false;
};

}  // namespace game
