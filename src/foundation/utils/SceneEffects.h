#pragma once
// Small visual components: a scrolling texture offset, a greyscale sprite and
// a camera-to-texture capture.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace game {

enum class TextureType { LineRenderer = 0, Image = 1 };

// Moves the main texture offset of the object's material by a speed per
// second of scaled time. This engine draws line renderers untextured and has
// no materials: the offset is kept here (wrapped into [0, 1), which looks the
// same and keeps its precision) and shown on the object's raw image, whose
// uv rectangle is the texture offset, when it has one.
class MovingTextureOffset : public engine::Script {
  ENGINE_OBJECT(MovingTextureOffset, engine::Script)
 public:
  float m_TextureMoveSpeedX = 0.25f;
  float m_TextureMoveSpeedY = 0;
  TextureType m_TextureType = TextureType::LineRenderer;
  engine::Vector2 m_Offset;  // the main texture offset

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<MovingTextureOffset>& t);

 private:
  void ApplyOffset();
};

// Draws the object's sprite in greyscale: the renderer's "Greyscale" amount,
// which this engine's sprite renderer draws, is the greyscale material.
class GrayscaleSprite : public engine::Script {
  ENGINE_OBJECT(GrayscaleSprite, engine::Script)
 public:
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  bool ENABLE = true;
  float Value = 1;

  void Awake() override;
  // The editor's reaction to an edited field: the component follows ENABLE
  // and, when that changed or is on, the amount follows Value.
  void OnValidate();

  static void Reflect(engine::TypeBuilder<GrayscaleSprite>& t);
};

class ScreenShot {
 public:
  // The camera (the main camera when none) rendered into a new screen-sized
  // texture.
  static std::shared_ptr<engine::Texture2D> GetScreenShotTexture(engine::Camera* camera = nullptr);
};

}  // namespace game
