/*
 * Keeps the process-wide list of sorting layer names, where a layer's id is its index, and
 * supplies the base renderer's defaults.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace engine {
namespace {
// Built on first use, so it is ready even for callers running during static initialisation.
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto& n = LayerNames();
  auto it = std::find(n.begin(), n.end(), name);
  // An unknown name shares index 0 with whichever layer is declared first.
  return it == n.end() ? 0 : static_cast<int>(it - n.begin());
}

std::string SortingLayer::IDToName(int id) {
  auto& n = LayerNames();
  return id >= 0 && id < static_cast<int>(n.size()) ? n[static_cast<size_t>(id)] : std::string("Default");
}

void SortingLayer::SetLayers(std::vector<std::string> namesInOrder) {
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    namesInOrder.insert(namesInOrder.begin(), "Default");
  // Replaces the whole list, so ids obtained earlier may now mean another layer; renderers look
  // theirs up by name on each call.
  LayerNames() = std::move(namesInOrder);
}

const std::vector<std::string>& SortingLayer::Layers() { return LayerNames(); }

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3{}); }

bool Renderer::isVisible() const { return isActiveAndEnabled(); }

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Field("sortingLayerName", &Renderer::sortingLayerName).Field("sortingOrder", &Renderer::sortingOrder);
}

ENGINE_REGISTER(Renderer)

}  // namespace engine
