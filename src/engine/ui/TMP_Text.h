#pragma once
// The text components some screens use: TMP_Text and its canvas form
// TextMeshProUGUI, both drawn like Text (they add no members).
#include "engine/ui/Text.h"

namespace engine {

class TMP_Text : public Text {
  ENGINE_OBJECT(TMP_Text, Text)
 public:
  static void Reflect(TypeBuilder<TMP_Text>&) {}
};

class TextMeshProUGUI : public TMP_Text {
  ENGINE_OBJECT(TextMeshProUGUI, TMP_Text)
 public:
  static void Reflect(TypeBuilder<TextMeshProUGUI>&) {}
};

}  // namespace engine
