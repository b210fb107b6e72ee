/*
 * Builds tweens for interface widgets by pairing a getter and a setter lambda with an end value
 * and a duration. A null widget is caught up front by Check, which logs an error, and the caller
 * gets an empty Tween. The lambdas capture the raw widget pointer, and the same widget is passed
 * on as the tween's target.
 */
#include "engine/tween/Shortcuts.UI.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {
namespace {

using detail::MakeTweener;

bool Check(const void* w, const char* what) {
  if (w) return true;
  Debug::LogError(std::string(what) + ": no widget (null); no tween was made");
  return false;
}

}  // namespace

Tween DOColor(Graphic* g, Color end, float duration) {
  if (!Check(g, "DOColor")) return {};
  return MakeTweener<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration, g);
}

Tween DOFade(Graphic* g, float endAlpha, float duration) {
  if (!Check(g, "DOFade")) return {};
  return MakeTweener<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration, g);
}

Tween DOFillAmount(Image* image, float end, float duration) {
  if (!Check(image, "DOFillAmount")) return {};
  // The end is clamped as well as the written values: asking for 1.5 eases towards 1 over the full
  // duration instead of hitting 1 early and waiting there.
  return MakeTweener<float>([image] { return image->fillAmount; },
                            [image](float f) { image->fillAmount = Mathf::Clamp01(f); }, Mathf::Clamp01(end),
                            duration, image);
}

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!Check(group, "DOFade")) return {};
  return MakeTweener<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha,
                            duration, group);
}

Tween DOValue(Slider* slider, float end, float duration, bool snapping) {
  if (!Check(slider, "DOValue")) return {};
  return MakeTweener<float>([slider] { return slider->value; }, [slider](float v) { slider->SetValue(v); }, end,
                            duration, slider, snapping);
}

}  // namespace engine::tween
