#pragma once
// One icon of a hint page: one per image, in an open or a locked look, larger
// while selected.
#include <memory>

#include "engine/core/Script.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace game {

class HintItemIcon : public engine::Script {
  ENGINE_OBJECT(HintItemIcon, engine::Script)
 public:
  bool m_IsSelected = false;
  bool m_IsUnlocked = false;
  engine::Ref<engine::Image> m_ImgMain;  // the open look
  engine::Ref<engine::Image> m_ImgLock;  // the locked look
  std::shared_ptr<engine::Sprite> m_SprLock, m_SprUnlock, m_SpriteLockSelected, m_SpriteUnlockSelected;

  // Shows the open or the locked look, in its selected or plain sprite.
  void SetIcon(bool unlocked, bool selected);
  // Grows the icon to 1.2 (selected) or back to 1 in 0.25 s of real time.
  void ShowSelected(bool selected);
  void ShowIconUnlock(bool unlocked);

  static void Reflect(engine::TypeBuilder<HintItemIcon>& t);
};

}  // namespace game
