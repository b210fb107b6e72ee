/*
 * Stores the screen settings and derives the safe area. Unless one was set, the area is rebuilt
 * from width and height at each call and so follows a later SetResolution.
 */
#include "engine/camera/Screen.h"

#include <algorithm>

namespace engine {


Rect Screen::safeArea() {
  if (s_HasSafeArea) return s_SafeArea;
  return Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}
void Screen::SetSafeArea(const Rect& r) {
  s_SafeArea = r;
  s_HasSafeArea = true;
}
void Screen::ClearSafeArea() { s_HasSafeArea = false; }
void Screen::SetResolution(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
}
void Screen::Reset() {
  // These repeat the header's initial values; change a default in both places.
  width = 1080;
  height = 1920;
  dpi = 440;
  orientation = ScreenOrientation::Portrait;
  s_HasSafeArea = false;
  s_SafeArea = {};
}

}  // namespace engine
