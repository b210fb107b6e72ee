#pragma once
// The device screen as settings: size in pixels, density, orientation and
// the safe area. The window and tests set them; the camera and the
// interface read them.
#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static inline int width = 1080;
  static inline int height = 1920;
  static inline float dpi = 440;
  static inline ScreenOrientation orientation = ScreenOrientation::Portrait;

  // The part of the screen not covered by notches or rounded corners, in
  // pixels from the bottom-left. The whole screen unless set.
  static Rect safeArea();
  // Sets the safe area (pixels from the bottom-left) until ClearSafeArea or Reset.
  static void SetSafeArea(const Rect& r);
  // Back to the whole screen.
  static void ClearSafeArea();
  // Sets the size in pixels (negative values count as 0).
  static void SetResolution(int w, int h);

  // Back to the defaults above (tests).
  static void Reset();

 private:
  static inline bool s_HasSafeArea = false;
  static inline Rect s_SafeArea;
};

}  // namespace engine
