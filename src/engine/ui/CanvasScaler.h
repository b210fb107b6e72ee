#pragma once
// Sets the scale factor of its root canvas: a constant, from the screen size
// against a reference resolution, or from the screen's density.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public UIBehaviour {
  ENGINE_OBJECT(CanvasScaler, UIBehaviour)
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float referencePixelsPerUnit = 100;
  float physicalUnitDpi = 96;    // ConstantPhysicalSize: scale = dpi / this

  // The scale factor for a screen of `screen` pixels (and `dpi`).
  float ComputeScaleFactor(Vector2 screen, float dpi) const;

  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine
