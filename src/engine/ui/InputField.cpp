/*
 * Edits the text of one focused field at a time. A click focuses the field, then Update gathers
 * the frame's keys into a string and hands it to SendText, which injected text also reaches
 * through TypeText. SendText works out the new text and commits it through SetText, which limits,
 * displays and reports it. Lengths and cuts are counted in UTF-8 characters, so a multi-byte
 * character stays in one piece.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Serialize.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// The one focus slot shared by the fields; ActivateInputField sets it together with m_Focused.
Ref<InputField>& Focused() {
  static Ref<InputField> f;
  return f;
}

// Byte length of the first `chars` UTF-8 characters of `s`.
size_t Utf8Prefix(const std::string& s, size_t chars) {
  size_t i = 0;
  for (size_t n = 0; n < chars && i < s.size(); ++n) DecodeUtf8(s, i);
  return i;
}

size_t Utf8Length(const std::string& s) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}
}  // namespace

InputField* InputField::focused() { return Focused().get(); }

void InputField::TypeText(const std::string& typed) {
  if (InputField* f = focused()) f->SendText(typed);
}

std::string InputField::Limit(const std::string& t) const {
  if (characterLimit <= 0 || Utf8Length(t) <= static_cast<size_t>(characterLimit)) return t;
  return t.substr(0, Utf8Prefix(t, static_cast<size_t>(characterLimit)));
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text = Limit(t);
  Refresh();
}

void InputField::SetText(const std::string& t) {
  std::string next = Limit(t);
  if (next == text) return;
  text = next;
  Refresh();
  onValueChanged.Invoke(text);
  onValueChangedCalls.Invoke(MethodArg(text));
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  // The old field ends its edit first, so its onEndEdit runs before this one is focused.
  if (InputField* other = focused(); other && other != this) other->DeactivateInputField();
  m_Focused = true;
  Focused() = this;
}

void InputField::DeactivateInputField() {
  if (!m_Focused) return;
  // Cleared before the callbacks, so a handler that deactivates the field again gets the early
  // return.
  m_Focused = false;
  if (focused() == this) Focused() = nullptr;
  onEndEdit.Invoke(text);
  onEndEditCalls.Invoke(MethodArg(text));
}

void InputField::SendText(const std::string& typed) {
  if (!m_Focused) return;
  std::string next = text;
  size_t i = 0;
  while (i < typed.size()) {
    char c = typed[i];
    if (c == '\b') {
      // Delete the last whole UTF-8 character.
      size_t n = Utf8Length(next);
      next = next.substr(0, Utf8Prefix(next, n > 0 ? n - 1 : 0));
      ++i;
    } else if (c == '\n' || c == '\r') {
      // Commits before ending the edit, so onEndEdit gets the final text; whatever follows the
      // line break is dropped.
      SetText(next);
      DeactivateInputField();
      return;
    } else {
      size_t start = i;
      DecodeUtf8(typed, i);
      // The index has already moved on, so characters over the limit are skipped whole: limit 3
      // with "ab" present and "cd" typed gives "abc".
      if (characterLimit <= 0 || Utf8Length(next) < static_cast<size_t>(characterLimit))
        next += typed.substr(start, i - start);
    }
  }
  SetText(next);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Refresh() {
  if (textComponent) textComponent->text = text;
  if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::Update() {
  Selectable::Update();
  if (!m_Focused) return;
  std::string typed;
  bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  // Relies on consecutive key codes for the letters, and below for the digits.
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) typed += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
  if (Input::GetKeyDown(KeyCode::Space)) typed += ' ';
  if (Input::GetKeyDown(KeyCode::Backspace)) typed += '\b';
  // Added last, so characters typed in the same frame are in the text before it is submitted.
  if (Input::GetKeyDown(KeyCode::Return)) typed += '\n';
  if (!typed.empty()) SendText(typed);
}

// Shows direct writes to the public text field, which bypass SetText.
void InputField::LateUpdate() { Refresh(); }

void InputField::Reflect(TypeBuilder<InputField>& t) {
  t.Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChangedCalls)
      .Field("onEndEdit", &InputField::onEndEditCalls);
}

ENGINE_REGISTER(InputField)

}  // namespace engine
