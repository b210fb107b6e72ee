#pragma once
// The software rasteriser of ImGui draw lists.
#include <cstdint>
#include <vector>

#include "engine/render/RenderContext.h"

struct ImDrawData;

namespace engine {

// Draws ImGui draw data into `ctx`: textured triangles with vertex colours,
// clipped by each command's clip rectangle (ImGui pixels, y down from the
// target's top-left corner). A command's texture id is a `const ImGuiTexture*`.
struct ImGuiTexture {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // one byte per texel, top row first; colour is white
};
// Draws every command list of `data` into the context's target, inside its clip rectangle.
void RasterizeImGui(const ImDrawData& data, RenderContext& ctx);

}  // namespace engine
