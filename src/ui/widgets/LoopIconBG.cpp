/*
 * Tints a raw image and scrolls its texture by moving the uv rectangle. Update works the offset
 * out from the unscaled time instead of adding steps, so the speed does not depend on the frame
 * rate and the scroll goes on at time scale 0.
 */
#include "ui/widgets/LoopIconBG.h"

#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"

namespace game {

void LoopIconBG::Start() {
  if (!m_MainTexture) m_MainTexture = GetComponent<engine::RawImage>();
  // The moved rectangle reaches past the texture's edge, so the texture has to repeat.
  if (m_MainTexture && m_MainTexture->texture) m_MainTexture->texture->repeat = true;
  UpdateUI();
}

void LoopIconBG::UpdateUI() {
  if (!m_MainTexture) return;
  m_MainTexture->color = m_MainColor;
}

void LoopIconBG::Update() {
  if (!m_UpdateEffect || !m_MainTexture) return;
  engine::Vector2 offset = m_ScrollDirect * (m_ScrollSpeed * static_cast<float>(engine::Time::unscaledTime));
  engine::Rect& uv = m_MainTexture->uvRect;
  // Keeps the fraction alone: 2.75 and -0.25 both become 0.75, which looks the same on a repeating
  // texture.
  uv.x = offset.x - std::floor(offset.x);
  uv.y = offset.y - std::floor(offset.y);
}

void LoopIconBG::Reflect(engine::TypeBuilder<LoopIconBG>& t) {
  t.Field("m_MainColor", &LoopIconBG::m_MainColor)
      .Field("m_MainTexture", &LoopIconBG::m_MainTexture)
      .Field("m_ScrollDirect", &LoopIconBG::m_ScrollDirect)
      .Field("m_ScrollSpeed", &LoopIconBG::m_ScrollSpeed)
      .Field("m_UpdateEffect", &LoopIconBG::m_UpdateEffect)
      .Method("UpdateUI", &LoopIconBG::UpdateUI);
}

ENGINE_REGISTER(LoopIconBG)

}  // namespace game
