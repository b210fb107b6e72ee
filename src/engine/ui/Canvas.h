#pragma once
// Interface canvases: the root of a tree of rect transforms laid over the
// screen (overlay and camera modes are drawn alike, after the world), the
// canvas scaler that sets its scale factor, and canvas groups that fade and
// gate whole subtrees.
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera;

// Base of the interface components: scripts, so they get per-frame hooks.
class UIBehaviour : public Script {
  ENGINE_OBJECT(UIBehaviour, Script)
 public:
  RectTransform* rectTransform() const;
  // Enabled and on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }
};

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
  void SetScaleFactor(float f) { m_ScaleFactor = f; }
  // Not under another canvas.
  bool isRootCanvas() const;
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

class CanvasGroup : public UIBehaviour {
  ENGINE_OBJECT(CanvasGroup, UIBehaviour)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// The combined effect of the canvas groups above an object (itself
// included): alpha product, interactable and raycast blocking.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState ResolveGroups(const GameObject& go);

}  // namespace engine
