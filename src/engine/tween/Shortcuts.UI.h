#pragma once
// Tween shortcuts for interface widgets. Targets are the widgets.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::tween {

// Images, texts and every other graphic.
Tween DOColor(Graphic* g, Color end, float duration);
// The graphic's alpha only.
Tween DOFade(Graphic* g, float endAlpha, float duration);
// Image fill, kept within [0, 1] (overshooting eases stop at the ends).
Tween DOFillAmount(Image* image, float end, float duration);
// The group's alpha.
Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
// Slider value through SetValue, so listeners hear every step; with
// `snapping` the value is rounded to whole numbers.
Tween DOValue(Slider* slider, float end, float duration, bool snapping = false);

}  // namespace engine::tween
