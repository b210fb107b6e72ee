/*
 * Runs a stored action in the frame Escape is released. An object holds a single listener, so
 * registering again replaces the earlier action.
 */
#include "ui/popup/OnBackPressListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "ui/popup/MyPopup.h"
#include "engine/input/KeyCode.h"

namespace game {

OnBackPressListener* OnBackPressListener::AddListenerForObject(engine::GameObject* object,
                                                              std::function<void()> action) {
  if (!object) return nullptr;
  auto* listener = object->GetComponent<OnBackPressListener>();
  if (!listener) listener = object->AddComponent<OnBackPressListener>();
  listener->m_OnBackPress = std::move(action);
  return listener;
}

void OnBackPressListener::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || !m_OnBackPress) return;
  // An object without a MyPopup passes this test and acts on each release.
  if (auto* dialog = GetComponent<MyPopup>(); dialog && !dialog->IsShowing()) return;
  auto action = m_OnBackPress;  // the action may replace itself
  // Calling the copy keeps the running closure alive when the action assigns m_OnBackPress.
  action();
}

ENGINE_REGISTER(OnBackPressListener)

}  // namespace game
