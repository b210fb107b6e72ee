#pragma once
// A button that sends a fixed text through an event (the language list's
// rows send their language code).
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

// An event carrying one text.
class ActionButtonEvent {
 public:
  engine::DelegateHandle AddListener(std::function<void(const std::string&)> fn) { return m_Event.Add(std::move(fn)); }
  void Invoke(const std::string& text) { m_Event.Invoke(text); }

 private:
  engine::Delegate<const std::string&> m_Event;
};

class ActionButton : public engine::Script {
  ENGINE_OBJECT(ActionButton, engine::Script)
 public:
  std::string action;
  std::shared_ptr<ActionButtonEvent> buttonAction;
  engine::Ref<engine::Text> txtLabel;

  void SetAction(const std::string& actionText, const std::string& label);
  // Sends the text through the event (nothing when either is missing).
  void OnClick();

  static void Reflect(engine::TypeBuilder<ActionButton>& t);
};

}  // namespace game
