#pragma once
// A value bar: the slider shows current / max (full when max is 0 or less)
// and the text "current/max" with a suffix, or a text of the caller's.
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class FillBar : public engine::Script {
  ENGINE_OBJECT(FillBar, engine::Script)
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> displayText;
  std::string suffix;
  engine::Ref<engine::Image> imgBg, imgBar;

  void SetValue(int current, int max);
  void SetValue(int current, int max, const std::string& text);
  void SetValue(float current, float max, const std::string& text);
  void setFillColor(engine::Color color);

  static void Reflect(engine::TypeBuilder<FillBar>& t);

 private:
  void SetRatio(float current, float max);
};

}  // namespace game
