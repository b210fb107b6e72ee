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
  static int GetLayerValueFromName(const std::string& name);  // index; 0 when unknown
  static int NameToID(const std::string& name) { return GetLayerValueFromName(name); }
  static std::string IDToName(int id);
  static void SetLayers(std::vector<std::string> namesInOrder);
  static const std::vector<std::string>& Layers();
};

class Renderer : public Behaviour {
  ENGINE_OBJECT(Renderer, Behaviour)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  int sortingLayerID() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

  // World-space axis-aligned bounds; zero-sized at the object when empty.
  virtual Bounds bounds() const;
  virtual void Draw(RenderContext& /*ctx*/) {}
  bool isVisible() const;

  static void Reflect(TypeBuilder<Renderer>& t);
};

}  // namespace engine
