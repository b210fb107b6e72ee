#pragma once
// Base of everything drawn in the world (sprites, lines, particles,
// skeletons): sorting layer and order, world bounds, and the draw hook the
// render system calls in back-to-front order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderContext;  // the drawing surface of one frame (RenderContext.h)

// Named sorting layers, drawn in the order they were declared; "Default"
// always exists.
class SortingLayer {
 public:
  // Position of the named layer in drawing order; 0 when unknown.
  static int GetLayerValueFromName(const std::string& name);  // index; 0 when unknown
  // The layer's id: its position in drawing order.
  static int NameToID(const std::string& name) { return GetLayerValueFromName(name); }
  // The layer's name; "Default" for an unknown id.
  static std::string IDToName(int id);
  // Declares the layers in drawing order ("Default" first when missing).
  static void SetLayers(std::vector<std::string> namesInOrder);
  // Every layer name in drawing order.
  static const std::vector<std::string>& Layers();
};

class Renderer : public Behaviour {
  ENGINE_OBJECT(Renderer, Behaviour)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // The drawing position of sortingLayerName.
  int sortingLayerID() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

  // World-space axis-aligned bounds; zero-sized at the object when empty.
  virtual Bounds bounds() const;
  // Draws the renderer into the frame (the render system calls it in order).
  virtual void Draw(RenderContext& /*ctx*/) {}
  // True when enabled and active in the hierarchy.
  bool isVisible() const;

  // Declares the template fields.
  static void Reflect(TypeBuilder<Renderer>& t);
};

}  // namespace engine
