#pragma once
// The heart row of option-tool levels: up to five heart objects.
#include <functional>
#include <vector>

#include "engine/core/Script.h"

namespace game {

class UILife : public engine::Script {
  ENGINE_OBJECT(UILife, engine::Script)
 public:
  int MAX_HEART = 5;
  std::vector<engine::Ref<engine::GameObject>> m_Listheart;
  int m_CurrentHeart = 0;
  std::function<void()> onLifeDown;

  // Stores `count` clamped to 0..5 and shows that many hearts.
  void SetHeart(int count);
  void ResetLife();
  void Remove1Heart() { SetHeart(m_CurrentHeart - 1); }

  static void Reflect(engine::TypeBuilder<UILife>& t);
};

}  // namespace game
