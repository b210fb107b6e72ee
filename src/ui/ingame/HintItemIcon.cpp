/*
 * Keeps two flags, unlocked and selected, and redraws the icon from both when either is set.
 * ShowSelected and ShowIconUnlock each store their own flag and pass the pair to SetIcon, which
 * picks the image and sprite, so neither call undoes what the other one set.
 */
#include "ui/ingame/HintItemIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

using namespace engine::tween;

void HintItemIcon::SetIcon(bool unlocked, bool selected) {
  if (m_ImgMain) {
    m_ImgMain->gameObject()->SetActive(unlocked);
    if (unlocked) m_ImgMain->sprite = selected ? m_SpriteUnlockSelected : m_SprUnlock;
  }
  if (m_ImgLock) {
    m_ImgLock->gameObject()->SetActive(!unlocked);
    if (!unlocked) m_ImgLock->sprite = selected ? m_SpriteLockSelected : m_SprLock;
  }
}

void HintItemIcon::ShowSelected(bool selected) {
  m_IsSelected = selected;
  if (m_ImgMain) {
    engine::Transform* t = m_ImgMain->transform();
    // Ends a scale tween still running on this transform; without it, quick selecting and
    // deselecting would leave two tweens pulling towards 1.2 and 1 at once.
    Tweens::Kill(t);
    DOScale(t, selected ? 1.2f : 1.f, 0.25f).SetUpdate(true);
  }
  SetIcon(m_IsUnlocked, m_IsSelected);
}

void HintItemIcon::ShowIconUnlock(bool unlocked) {
  m_IsUnlocked = unlocked;
  SetIcon(m_IsUnlocked, m_IsSelected);
}

void HintItemIcon::Reflect(engine::TypeBuilder<HintItemIcon>& t) {
  t.Field("m_ImgMain", &HintItemIcon::m_ImgMain)
      .Field("m_ImgLock", &HintItemIcon::m_ImgLock)
      .Field("m_SprLock", &HintItemIcon::m_SprLock)
      .Field("m_SprUnlock", &HintItemIcon::m_SprUnlock)
      .Field("m_SpriteLockSelected", &HintItemIcon::m_SpriteLockSelected)
      .Field("m_SpriteUnlockSelected", &HintItemIcon::m_SpriteUnlockSelected);
}

ENGINE_REGISTER(HintItemIcon)

}  // namespace game
