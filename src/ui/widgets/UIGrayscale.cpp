/*
 * Swaps an image to its grey look on enable and puts the saved sprite and colour back on disable;
 * m_Applied marks that a saved look exists.
 */
#include "ui/widgets/UIGrayscale.h"

#include "engine/core/Serialize.h"
#include "engine/ui/Image.h"

namespace game {

void UIGrayscale::Awake() {
  if (!m_Image) m_Image = GetComponent<engine::Image>();
}

void UIGrayscale::OnEnable() {
  // A second pass while applied would save the grey look as the original.
  if (!m_Image || m_Applied) return;
  m_Sprite = m_Image->sprite;
  m_Color = m_Image->color;
  if (m_GreySprite)
    m_Image->sprite = m_GreySprite;
  else
    m_Image->color = m_Color * m_GreyTint;
  m_Applied = true;
}

void UIGrayscale::OnDisable() {
  if (!m_Applied) return;
  m_Applied = false;
  if (!m_Image) return;
  // Both are written back, so a sprite or colour set in the meantime is replaced.
  m_Image->sprite = m_Sprite;
  m_Image->color = m_Color;
}

void UIGrayscale::Reflect(engine::TypeBuilder<UIGrayscale>& t) {
  t.Field("m_Image", &UIGrayscale::m_Image)
      .Field("m_GreySprite", &UIGrayscale::m_GreySprite)
      .Field("m_GreyTint", &UIGrayscale::m_GreyTint);
}

ENGINE_REGISTER(UIGrayscale)

}  // namespace game
