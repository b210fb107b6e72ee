#pragma once
// Between the local space of a rect transform and screen pixels, through
// the canvas above it (screen-space canvases are in screen pixels; a
// world-space canvas is seen through its camera).
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Local rect of a rect transform mapped to screen pixels.
Matrix2D ScreenMatrix(const Transform& t);
// The screen-aligned bounds of `local` mapped by `m`.
Rect TransformedBounds(const Matrix2D& m, const Rect& local);
// Maps world points to screen pixels for the canvas above `t`: identity
// for screen-space canvases, the camera's view for a world-space one (false
// when it has no camera).
bool CanvasView(const Transform& t, Matrix2D& view);
// A screen point in the rect transform's local space (false when the
// transform is degenerate).
bool ScreenToLocal(const RectTransform& rt, Vector2 screen, Vector2& local);

}  // namespace engine
