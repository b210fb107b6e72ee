/*
 * Draws ImGui triangles on the CPU, straight into the context's target texture. RasterizeImGui
 * walks the command lists, intersects each command's clip rectangle with the context's and passes
 * triangles on in top-down pixels. DrawTriangle tests pixel centres against the three edges,
 * interpolates colour and texture coordinates, and blends over what is there. Draw order decides
 * what ends up on top, as there is no depth test.
 */
#include "engine/imgui/ImGuiRasterizer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Vert {
  float x, y, u, v;
  float r, g, b, a;
};

// Twice the signed area of a, b and the point: (0,0), (4,0) and (0,4) give 16, and swapping two
// corners gives -16.
float Edge(const Vert& a, const Vert& b, float px, float py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }

// Top-left fill rule for a triangle with positive area in y-down pixels.
bool IsTopLeft(const Vert& a, const Vert& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  // A shared edge runs in opposite directions in its two triangles, so exactly one of them claims
  // pixel centres lying on it; otherwise translucent shapes would show a seam blended twice.
  return (dy == 0 && dx < 0) || dy > 0;
}

void DrawTriangle(Vert v0, Vert v1, Vert v2, const ImGuiTexture* tex, int cx0, int cy0, int cx1, int cy1,
                  Texture2D& target) {
  float area = Edge(v0, v1, v2.x, v2.y);
  // Non-finite corners must stop here, before the casts to int below.
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {
    // Swapping two corners makes the area positive, so inside means that no edge value is
    // negative, whichever winding came in.
    std::swap(v1, v2);
    area = -area;
  }
  int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}))));
  int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
  int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}))));
  int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
  if (x0 >= x1 || y0 >= y1) return;
  bool tl0 = IsTopLeft(v1, v2), tl1 = IsTopLeft(v2, v0), tl2 = IsTopLeft(v0, v1);
  const int h = target.height();
  for (int y = y0; y < y1; ++y) {
    float py = y + 0.5f;
    // Texture rows run bottom-up: with h 100, screen row 0 is texture row 99.
    Color32* row = target.PixelPtr(0, h - 1 - y);
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f;
      float w0 = Edge(v1, v2, px, py), w1 = Edge(v2, v0, px, py), w2 = Edge(v0, v1, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      // Each weight comes from the edge opposite its corner; taking b2 as the remainder makes the
      // three sum to 1.
      float b0 = w0 / area, b1 = w1 / area, b2 = 1 - b0 - b1;
      float a = v0.a * b0 + v1.a * b1 + v2.a * b2;
      if (tex && !tex->alpha.empty()) {
        float u = v0.u * b0 + v1.u * b1 + v2.u * b2;
        float v = v0.v * b0 + v1.v * b1 + v2.v * b2;
        // The clamp keeps u = 1 on the last texel: at width 512 it would otherwise index 512.
        int tx = std::clamp(static_cast<int>(u * tex->width), 0, tex->width - 1);
        int ty = std::clamp(static_cast<int>(v * tex->height), 0, tex->height - 1);
        a *= tex->alpha[static_cast<size_t>(ty) * tex->width + tx] / 255.f;
      }
      if (a <= 0) continue;
      float r = v0.r * b0 + v1.r * b1 + v2.r * b2;
      float g = v0.g * b0 + v1.g * b1 + v2.g * b2;
      float b = v0.b * b0 + v1.b * b1 + v2.b * b2;
      Color32& d = row[x];
      float da = d.a / 255.f, inv = 1 - a;
      auto mix = [&](float s, uint8_t dst) {
        // Source-over with rounding: white at alpha 0.5 over black gives 127.5 + 0.5 = 128.
        return static_cast<uint8_t>(std::clamp(s * a * 255.f + dst * inv + 0.5f, 0.f, 255.f));
      };
      d.r = mix(r, d.r);
      d.g = mix(g, d.g);
      d.b = mix(b, d.b);
      d.a = static_cast<uint8_t>(std::clamp((a + da * inv) * 255.f, 0.f, 255.f));
    }
  }
}
}  // namespace

void RasterizeImGui(const ImDrawData& data, RenderContext& ctx) {
  Texture2D& target = ctx.target();
  const int w = target.width(), h = target.height();
  // The context's clip (y up) in y-down pixels.
  Rect clip = ctx.clipRect();
  int ox0 = std::max(0, static_cast<int>(std::floor(clip.x)));
  int ox1 = std::min(w, static_cast<int>(std::ceil(clip.x + clip.width)));
  // Flipping y swaps the edges: with h 100, a clip from y 10 to 30 covers rows 70 up to, but not
  // including, 90.
  int oy0 = std::max(0, h - static_cast<int>(std::ceil(clip.y + clip.height)));
  int oy1 = std::min(h, h - static_cast<int>(std::floor(clip.y)));
  ImVec2 origin = data.DisplayPos;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // The reset value is a marker rather than a callable function, and this rasteriser keeps
        // no state between commands to reset.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds left, top, right and bottom in x, y, z and w, not a width and height.
      int cx0 = std::max(ox0, static_cast<int>(std::floor(cmd.ClipRect.x - origin.x)));
      int cy0 = std::max(oy0, static_cast<int>(std::floor(cmd.ClipRect.y - origin.y)));
      int cx1 = std::min(ox1, static_cast<int>(std::ceil(cmd.ClipRect.z - origin.x)));
      int cy1 = std::min(oy1, static_cast<int>(std::ceil(cmd.ClipRect.w - origin.y)));
      if (cx0 >= cx1 || cy0 >= cy1) continue;
      auto* tex = static_cast<const ImGuiTexture*>(cmd.TextureId);
      for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
        Vert v[3];
        for (int k = 0; k < 3; ++k) {
          const ImDrawVert& s = vtx[cmd.VtxOffset + idx[cmd.IdxOffset + i + k]];
          ImVec4 c = ImGui::ColorConvertU32ToFloat4(s.col);
          v[k] = {s.pos.x - origin.x, s.pos.y - origin.y, s.uv.x, s.uv.y, c.x, c.y, c.z, c.w};
        }
        DrawTriangle(v[0], v[1], v[2], tex, cx0, cy0, cx1, cy1, target);
      }
    }
  }
}

}  // namespace engine
