#pragma once
// A tinted pattern background that scrolls diagonally without end: the
// texture of a raw image (made to repeat) is offset by direction x speed x
// real time since start.
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"

namespace game {

class LoopIconBG : public engine::Script {
  ENGINE_OBJECT(LoopIconBG, engine::Script)
 public:
  engine::Color m_MainColor{1, 1, 1, 0.06f};
  engine::Ref<engine::RawImage> m_MainTexture;  // the raw image on this object when empty
  engine::Vector2 m_ScrollDirect{0.5f, 0.5f};
  float m_ScrollSpeed = 1;
  bool m_UpdateEffect = true;

  void Start() override;
  void Update() override;
  // Tints the image with m_MainColor.
  void UpdateUI();

  static void Reflect(engine::TypeBuilder<LoopIconBG>& t);
};

}  // namespace game
