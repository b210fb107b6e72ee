#pragma once
// A one-line text input: click to focus, then typed text edits `text` up
// to characterLimit. Text arrives injected (SendText / TypeText; "\b"
// deletes the last character, "\n" submits) or from the keys pressed this
// frame (letters, digits, space, Backspace, Return; Shift for capitals).
// Submitting or DeactivateInputField ends the edit and reports onEndEdit.
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(InputField, Selectable)
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Delegate<std::string> onValueChanged;
  EventList onValueChangedCalls;
  Delegate<std::string> onEndEdit;
  EventList onEndEditCalls;

  // Whether typed text goes to this field now.
  bool isFocused() const { return m_Focused; }
  // Focuses the field (unfocusing any other) when it is active and interactable.
  void ActivateInputField();
  // Ends the edit: unfocuses the field and reports onEndEdit with the text (nothing when not focused).
  void DeactivateInputField();
  // Sets the text (cut to the limit); notifies when it changed.
  void SetText(const std::string& t);
  // Sets the text (cut to the limit) without reporting onValueChanged.
  void SetTextWithoutNotify(const std::string& t);
  // Typed characters for this field when focused.
  void SendText(const std::string& typed);
  // Typed characters for the focused field, if any.
  static void TypeText(const std::string& typed);
  // The field that has the focus (null when none).
  static InputField* focused();

  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<InputField>& t);

 private:
  std::string Limit(const std::string& t) const;
  void Refresh();
  bool m_Focused = false;
};

}  // namespace engine
