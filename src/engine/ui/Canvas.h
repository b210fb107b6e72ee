#pragma once
// Interface canvases: the root of a tree of rect transforms laid over the
// screen (overlay and camera modes are drawn alike, after the world).
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;

// Overlay and camera canvases cover the screen alike (drawn after the
// world); a world-space canvas keeps its own rect and is drawn where its
// camera sees it.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
  ENGINE_OBJECT(Canvas, UIBehaviour)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher draws later (on top) and is hit first.
  int sortingOrder = 0;
  // A nested canvas with its own sorting order (drawn as a separate layer).
  bool overrideSorting = false;
  // The camera a world-space canvas is seen through (the main camera when
  // unset).
  Ref<Camera> worldCamera;

  // Canvas units to screen pixels (set by the canvas scaler; 1 without one).
  float scaleFactor() const { return m_ScaleFactor; }
  // Set by the interface system each frame from the canvas scaler.
  void SetScaleFactor(float f) { m_ScaleFactor = f; }
  // Not under another canvas.
  bool isRootCanvas() const;
  // The outermost canvas above this one (itself when it is the root).
  Canvas* rootCanvas() const;
  // The order this canvas is sorted by: its own when root or overriding,
  // else its parent canvas's.
  int effectiveSortingOrder() const;
  // Sprite pixels per canvas unit at a sprite's own pixels-per-unit of
  // this value (from the canvas scaler; 100 without one).
  float referencePixelsPerUnit() const;
  // Sizes a root canvas to the screen (pixels) at its scale factor.
  void FitToScreen(Vector2 screenPixels);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  float m_ScaleFactor = 1;
};

}  // namespace engine
