/*
 * Drives a slider and its text from a current and a maximum value. The SetValue overloads send the
 * ratio through SetRatio and then write the text; the slider, the text and the bar image may each
 * be unset.
 */
#include "ui/widgets/FillBar.h"

#include "engine/core/Serialize.h"

namespace game {

void FillBar::SetRatio(float current, float max) {
  // 5 of 20 sends 0.25, and 0 of 0 sends 1 without dividing. The ratio is not clamped here.
  if (slider) slider->SetValue(max <= 0 ? 1.f : current / max);
}

void FillBar::SetValue(int current, int max) {
  SetRatio(static_cast<float>(current), static_cast<float>(max));
  if (displayText) displayText->text = std::to_string(current) + "/" + std::to_string(max) + suffix;
}

void FillBar::SetValue(int current, int max, const std::string& text) {
  SetRatio(static_cast<float>(current), static_cast<float>(max));
  if (displayText) displayText->text = text;
}

void FillBar::SetValue(float current, float max, const std::string& text) {
  SetRatio(current, max);
  if (displayText) displayText->text = text;
}

void FillBar::setFillColor(engine::Color color) {
  if (imgBar) imgBar->color = color;
}

void FillBar::Reflect(engine::TypeBuilder<FillBar>& t) {
  t.Field("slider", &FillBar::slider)
      .Field("displayText", &FillBar::displayText)
      .Field("suffix", &FillBar::suffix)
      .Field("imgBg", &FillBar::imgBg)
      .Field("imgBar", &FillBar::imgBar);
}

ENGINE_REGISTER(FillBar)

}  // namespace game
