/*
 * Expresses the safe area as anchors, as fractions of the screen, so the rect follows it without
 * offsets.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"

namespace engine {

void SafeAreaFitter::Apply() {
  RectTransform* rt = rectTransform();
  if (!rt || Screen::width <= 0 || Screen::height <= 0) return;
  Rect safe = Screen::safeArea();
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // On a screen 2000 high, a safe area from 100 to 1900 gives y anchors 0.05 and 0.95.
  Vector2 amin{safe.x / w, safe.y / h}, amax{safe.xMax() / w, safe.yMax() / h};
  // Nothing is written while the rect already matches, as Apply runs in each layout pass.
  if (amin == rt->anchorMin && amax == rt->anchorMax && rt->sizeDelta() == Vector2{} &&
      rt->anchoredPosition() == Vector2{})
    return;
  rt->anchorMin = amin;
  rt->anchorMax = amax;
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

ENGINE_REGISTER(SafeAreaFitter)

}  // namespace engine
