/*
 * Changes how things are drawn, in three unrelated helpers. MovingTextureOffset advances m_Offset
 * each frame and copies it to a raw image through ApplyOffset. GrayscaleSprite passes Value to the
 * sprite renderer in Awake and again from OnValidate. ScreenShot renders a camera into a texture
 * on request and keeps no state.
 */
#include "foundation/utils/SceneEffects.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace game {

ENGINE_ENUM(TextureType, {TextureType::LineRenderer, "LineRenderer"}, {TextureType::Image, "Image"})

namespace {
constexpr const char* kGreyscale = "Greyscale";
// Keeps the fraction, also for negative input: 1.25 gives 0.25 and -0.25 gives 0.75. A tiny
// negative value can round up to exactly 1, which the second step turns into 0.
float Wrap01(float v) {
  float r = v - std::floor(v);
  return r >= 1.f ? 0.f : r;
}
}  // namespace

void MovingTextureOffset::Awake() {
  if (m_TextureType == TextureType::LineRenderer && !gameObject()->GetComponent<engine::LineRenderer>())
    engine::Debug::LogWarning("MovingTextureOffset on " + gameObject()->name() + ": no line renderer to move");
}

void MovingTextureOffset::Start() {
  m_Offset = {0, 0};
  ApplyOffset();
}

void MovingTextureOffset::Update() {
  // At a speed of 0.25 the offset wraps every four seconds.
  m_Offset.x = Wrap01(m_Offset.x + m_TextureMoveSpeedX * engine::Time::deltaTime);
  m_Offset.y = Wrap01(m_Offset.y + m_TextureMoveSpeedY * engine::Time::deltaTime);
  ApplyOffset();
}

void MovingTextureOffset::ApplyOffset() {
  // With the type LineRenderer the offset still advances but is not written to any component.
  if (m_TextureType != TextureType::Image) return;
  if (auto* raw = gameObject()->GetComponent<engine::RawImage>()) {
    // Only the rectangle's position moves; its size, and so the tiling, is left alone.
    raw->uvRect.x = m_Offset.x;
    raw->uvRect.y = m_Offset.y;
  }
}

void MovingTextureOffset::Reflect(engine::TypeBuilder<MovingTextureOffset>& t) {
  t.Field("m_TextureMoveSpeedX", &MovingTextureOffset::m_TextureMoveSpeedX)
      .Field("m_TextureMoveSpeedY", &MovingTextureOffset::m_TextureMoveSpeedY)
      .Field("m_TextureType", &MovingTextureOffset::m_TextureType);
}

ENGINE_REGISTER(MovingTextureOffset)

void GrayscaleSprite::Awake() {
  m_SpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (m_SpriteRenderer) m_SpriteRenderer->SetFloat(kGreyscale, Value);
}

void GrayscaleSprite::OnValidate() {
  // Compared before SetEnabled, which would make the two equal.
  bool changed = enabled() != ENABLE;
  SetEnabled(ENABLE);
  if ((changed || ENABLE) && m_SpriteRenderer) m_SpriteRenderer->SetFloat(kGreyscale, Value);
}

void GrayscaleSprite::Reflect(engine::TypeBuilder<GrayscaleSprite>& t) {
  t.Field("m_SpriteRenderer", &GrayscaleSprite::m_SpriteRenderer)
      .Field("ENABLE", &GrayscaleSprite::ENABLE)
      .Field("Value", &GrayscaleSprite::Value)
      .Method("OnValidate", &GrayscaleSprite::OnValidate);
}

ENGINE_REGISTER(GrayscaleSprite)

std::shared_ptr<engine::Texture2D> ScreenShot::GetScreenShotTexture(engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  auto rendered = engine::ScreenCapture::RenderCameraToTexture(camera, engine::Screen::width, engine::Screen::height);
  // A capture that fails gives the caller null.
  if (!rendered) return nullptr;
  return std::make_shared<engine::Texture2D>(*rendered);
}

}  // namespace game
