#pragma once
// The device back key (Escape): invokes the action in the frame the key is
// released. On a dialog (a MyPopup on the same object) it acts only while the
// dialog is open: a hidden dialog keeps its object active, and its last
// action must not run again.
#include <functional>

#include "engine/core/Script.h"

namespace game {

class OnBackPressListener : public engine::Script {
  ENGINE_OBJECT(OnBackPressListener, engine::Script)
 public:
  std::function<void()> m_OnBackPress;

  // The listener on `object` (added when missing) with `action` as its only
  // action.
  static OnBackPressListener* AddListenerForObject(engine::GameObject* object, std::function<void()> action);

  void Update() override;

  static void Reflect(engine::TypeBuilder<OnBackPressListener>&) {}
};

}  // namespace game
