/*
 * Key names and KeyCode values are converted both ways through one table indexed by the enum
 * value.
 */
#include "engine/input/KeyCode.h"

#include <cstddef>

namespace engine {

namespace {
// The order must match the enum: "Tab" is at index 2 because KeyCode::Tab is 2. The assert below
// checks only the count, so swapped names would still compile.
const char* const kKeyNames[] = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  // Matching is exact, including case. Index 0 is skipped because "None" gives the same result as
  // an unknown name.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeyNames[i] : "None";
}

}  // namespace engine
