#include "cooking/Tiles.h"

#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// The share of the remaining way covered in one 1/60 s frame.
constexpr float kGlidePerFrame = 0.4f;
constexpr float kReferenceFps = 60.f;
}  // namespace

void Tiles::Awake() {
  targetPos = transform()->position();
  correctPos = (usePosOnScene && m_CorrectPosOnScene) ? m_CorrectPosOnScene->transform()->position() : targetPos;
}

void Tiles::Update() {
  // 1 - 0.6^(frames of 1/60 s): 40 % per frame at 60 fps, and the same
  // distance per second at any other rate.
  float dt = engine::Time::deltaTime;
  float share = 1.f - std::pow(1.f - kGlidePerFrame, dt * kReferenceFps);
  engine::Vector3 p = transform()->position();
  transform()->SetPosition(p + (targetPos - p) * share);
  isInCorrectPos = TargetIsCorrect();
}

bool Tiles::TargetIsCorrect() const {
  engine::Vector3 d = targetPos - correctPos;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

void Tiles::Reflect(engine::TypeBuilder<Tiles>& t) {
  t.Field("usePosOnScene", &Tiles::usePosOnScene)
      .Field("m_CorrectPosOnScene", &Tiles::m_CorrectPosOnScene)
      .Field("number", &Tiles::number);
}

ENGINE_REGISTER(Tiles)

}  // namespace game
