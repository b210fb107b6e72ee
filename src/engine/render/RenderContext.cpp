/*
 * Draws solid rectangles and quads into a texture, with the affine maps, clip stack and stencil
 * storage that drawing relies on. A fill turns its local rectangle into a parallelogram in target
 * pixels, bounds it by the combined clip, then walks it row by row. For each pixel a shading
 * callback supplies a colour or declines, and PixelSink applies tint, stencil and blending.
 * Coordinates are y up while stencil rows are stored top first, so row indices are flipped.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderContextInternal.h"

namespace engine {

using namespace raster;

Matrix2D Matrix2D::Rotate(float degrees) {
  float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// The scale acts on a point first and the translation last: with t = (5, 0), 90 degrees and s =
// (2, 2), the point (1, 0) goes to (2, 0), then (0, 2), then (5, 2).
Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) {
  return Translate(t.x, t.y) * Rotate(degrees) * Scale(s.x, s.y);
}

// Inverts the 2x2 part, then runs the negated translation through it. For scale (2, 4) with tx =
// 10, det is 8, ia is 4 / 8 = 0.5 and the new tx is -5.
Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

RenderContext::RenderContext(Texture2D& target) : m_Target(&target) {}

void RenderContext::Clear(Color c) { m_Target->Fill(Color32::From(c)); }

void RenderContext::PushClipRect(const Rect& r) {
  Rect cur = clipRect();
  float x0 = std::max(cur.x, r.x), y0 = std::max(cur.y, r.y);
  float x1 = std::min(cur.xMax(), r.xMax()), y1 = std::min(cur.yMax(), r.yMax());
  // Rectangles that don't overlap give zero size rather than a negative one, so later
  // intersections stay empty.
  m_ClipStack.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
}

void RenderContext::PopClipRect() {
  if (m_ClipStack.empty()) {
    Debug::LogError("RenderContext: PopClipRect without a matching PushClipRect");
    return;
  }
  m_ClipStack.pop_back();
}

Rect RenderContext::clipRect() const {
  if (!m_ClipStack.empty()) return m_ClipStack.back();
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

// Allocates on first need, so drawing without masks costs no buffer. A changed pixel count resets
// all values to 0.
void RenderContext::EnsureStencil() {
  size_t n = static_cast<size_t>(width()) * static_cast<size_t>(height());
  if (m_Stencil.size() != n) m_Stencil.assign(n, 0);
}

void RenderContext::ClearStencil(uint8_t value) {
  EnsureStencil();
  std::fill(m_Stencil.begin(), m_Stencil.end(), value);
}

uint8_t RenderContext::GetStencil(int x, int y) const {
  if (m_Stencil.empty() || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return m_Stencil[static_cast<size_t>(height() - 1 - y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

// Edges at 1.5 and 3.5 give x0 = ceil(1.0) = 1 and x1 = ceil(3.0) = 3, so pixels 1 and 2;
// rectangles sharing an edge share no pixel.
RenderContext::Clip RenderContext::EffectiveClip(const DrawOptions& opt) const {
  Rect r = clipRect();
  if (opt.clip) {
    const Rect& o = *opt.clip;
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  // Pixels whose centres are inside the rectangle.
  Clip c{static_cast<int>(std::ceil(r.x - 0.5f)), static_cast<int>(std::ceil(r.y - 0.5f)),
         static_cast<int>(std::ceil(r.xMax() - 0.5f)), static_cast<int>(std::ceil(r.yMax() - 0.5f))};
  // Raster indexes rows without further bounds checks, so the box must lie within the target. x0
  // may still end up above x1, which callers must treat as empty.
  c.x0 = std::max(c.x0, 0);
  c.y0 = std::max(c.y0, 0);
  c.x1 = std::min(c.x1, width());
  c.y1 = std::min(c.y1, height());
  return c;
}

RenderContext::Clip RenderContext::ParallelogramBox(Vector2 O, Vector2 U, Vector2 V, const Clip& c) {
  const Vector2 pts[4] = {O, O + U, O + V, O + U + V};
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Clip{std::max(c.x0, static_cast<int>(std::floor(minX))), std::max(c.y0, static_cast<int>(std::floor(minY))),
              std::min(c.x1, static_cast<int>(std::ceil(maxX))), std::min(c.y1, static_cast<int>(std::ceil(maxY)))};
}

template <typename Shade>
void RenderContext::Raster(const Matrix2D& m, const Rect& local, const DrawOptions& opt, Shade&& shade) {
  if (local.width == 0 || local.height == 0 || width() == 0 || height() == 0) return;
  Vector2 O = m.Apply(local.min());
  Vector2 U = m.ApplyVector({local.width, 0});
  Vector2 V = m.ApplyVector({0, local.height});
  float det = U.x * V.y - U.y * V.x;
  // A quad collapsed to a line or point has no inverse, and the divisions below need a nonzero
  // det.
  if (std::fabs(det) < 1e-9f) return;
  // (u, v) of a pixel point p: inverse of [U V] applied to p - O.
  float iux = V.y / det, iuy = -V.x / det, ivx = -U.y / det, ivy = U.x / det;
  const Clip box = ParallelogramBox(O, U, V, EffectiveClip(opt));
  const int y0 = box.y0, y1 = box.y1, bx0 = box.x0, bx1 = box.x1;
  if (y0 >= y1 || bx0 >= bx1) return;
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  uint64_t drawn = 0;
  for (int y = y0; y < y1; ++y) {
    int x0, x1;
    float u, v;
    if (!QuadRowSpan(O, iux, iuy, ivx, ivy, bx0, bx1, y, x0, x1, u, v)) continue;
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    for (int x = x0; x < x1; ++x, u += iux, v += ivx) {
      // Stepping accumulates rounding error, so u and v are held just inside 0..1 before shading.
      float cu = Mathf::Clamp(u, 0.f, 0.99999f), cv = Mathf::Clamp(v, 0.f, 0.99999f);
      uint32_t r, g, b, a;
      if (!shade(cu, cv, r, g, b, a)) continue;
      // Stencil-only draws count here too, as Put returns true for them.
      if (sink.Put(row[x], st ? srow + x : nullptr, r, g, b, a)) ++drawn;
    }
  }
  m_PixelsDrawn += drawn;
}

void RenderContext::FillRect(const Rect& pixels, Color color, const DrawOptions& opt) {
  FillQuad(Matrix2D::Identity(), pixels, color, opt);
}

void RenderContext::FillQuad(const Matrix2D& m, const Rect& local, Color color, const DrawOptions& opt) {
  // A fully transparent fill changes no pixel (a stencil write still counts).
  if (opt.stencilWrite == StencilWrite::Off && (color.a * opt.tint.a * opt.alpha <= 0)) return;
  // The tint is left out here because PixelSink multiplies it in; doing both would apply it twice.
  Color32 c = Color32::From(color);
  const ImageFill& fill = opt.fill;
  bool filled = fill.method != ImageFill::Method::None;
  Raster(m, local, opt, [&](float u, float v, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
    // Declining a pixel skips its stencil write as well, so a partial fill also shapes a mask.
    if (filled && !fill.Covers(u, v)) return false;
    r = c.r;
    g = c.g;
    b = c.b;
    a = c.a;
    return true;
  });
}

}  // namespace engine
