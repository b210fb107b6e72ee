/*
 * Turns the screen size or density into one scale factor for a canvas. The scale mode is settled
 * first; only scaling with the screen goes on to compare width and height with the reference
 * resolution. Unusable input gives a factor of 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0 ? scaleFactor : 1;
    case ScaleMode::ConstantPhysicalSize:
      // A 192 dpi screen against a unit of 96 gives 2.
      return (dpi > 0 && physicalUnitDpi > 0) ? dpi / physicalUnitDpi : 1;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Keeps zero and negative sizes away from the divisions and logarithms below.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio leaves the canvas at least as large as the reference on both axes: 1600
      // x 600 against 800 x 600 gives 1, a 1600 x 600 canvas.
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      // The larger ratio keeps the canvas within the reference: the same screen gives 2, an 800 x
      // 300 canvas.
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Interpolated in log space, so a match of 0.5 treats width and height alike.
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // With ratios 2 and 0.5 and a match of 0.5, the logs 1 and -1 cancel and the factor is 1; a
  // plain average would give 1.25.
  float logScale = std::log2(rw) * (1 - m) + std::log2(rh) * m;
  return std::pow(2.f, logScale);
}

ENGINE_ENUM(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
            {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
            {ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"})
ENGINE_ENUM(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
            {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"})

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
      .Field("physicalUnitDpi", &CanvasScaler::physicalUnitDpi);
}

ENGINE_REGISTER(CanvasScaler)

}  // namespace engine
