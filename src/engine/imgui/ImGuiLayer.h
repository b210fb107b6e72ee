#pragma once
// The engine's immediate-mode GUI: Dear ImGui on a context owned by the
// world, fed with the screen size, the unscaled clock and the pointer, and
// drawn by a software rasteriser as a render overlay above everything else.
// Windows are builder functions run inside every GUI frame.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/imgui/ImGuiRasterizer.h"
#include "engine/render/RenderContext.h"

struct ImGuiContext;

namespace engine {

class ImGuiLayer : public WorldSystem {
 public:
  using Builder = std::function<void()>;
  static constexpr int OverlayPriority = 1000000;

  ImGuiLayer();
  ~ImGuiLayer() override;

  // Builders run in the order added; the handle removes one.
  int AddWindow(Builder build);
  // Removes the builder of a handle AddWindow returned (nothing for an unknown handle).
  void RemoveWindow(int handle);
  // Builders added and not removed.
  size_t windowCount() const { return m_Builders.size(); }

  // One GUI frame of the given size: input, every builder, then drawing
  // into `ctx` (when given). Called by the render overlay each rendered frame.
  void Frame(int width, int height, float deltaTime, RenderContext* ctx);
  // The layer's own ImGui context (made current only during a GUI frame).
  ImGuiContext* context() const { return m_Context; }

 private:
  void EnsureOverlay();
  ImGuiContext* m_Context = nullptr;
  ImGuiTexture m_Font;
  std::map<int, Builder> m_Builders;
  int m_NextHandle = 1;
  bool m_OverlayAdded = false;
  bool m_InFrame = false;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace engine
