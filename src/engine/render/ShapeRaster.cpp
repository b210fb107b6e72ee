// Vector shapes and masks: convex polygons, lines with flat ends, and
// alpha-coverage blits (text glyphs).
#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderContextInternal.h"

namespace engine {

using namespace raster;

namespace {
// Signed distance (pixels, positive inside) of p to the convex polygon's
// edge i; the polygon is counter-clockwise.
struct Edge {
  // The normal has unit length, which makes the result a distance in pixels and not just a sign.
  float nx, ny, c;  // inside where nx*x + ny*y + c >= 0
};
// Builds the inward-facing edges. Points may run either way round: the sum gives twice the signed
// area, and a negative one flips the normals. For a counter-clockwise square, the edge from (0,0)
// to (4,0) gets normal (0,1) and c 0, so (2,1) lies 1 pixel inside.
std::vector<Edge> EdgesOf(const std::vector<Vector2>& pts) {
  std::vector<Edge> e;
  size_t n = pts.size();
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  float sign = area >= 0 ? 1.f : -1.f;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction and would divide by almost zero, so the result can hold
    // fewer edges than points.
    if (len < 1e-6f) continue;
    float nx = -dy / len * sign, ny = dx / len * sign;
    e.push_back({nx, ny, -(nx * a.x + ny * a.y)});
  }
  return e;
}
}  // namespace

void RenderContext::FillConvex(const std::vector<Vector2>& points, Color color, const DrawOptions& opt) {
  if (points.size() < 3) return;
  auto edges = EdgesOf(points);
  // Checked again because skipped edges may leave too few to enclose an area.
  if (edges.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (auto& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Clip c = EffectiveClip(opt);
  // The box is half-open and limited to the clip, so the loops below stay within the clip's
  // pixels.
  int x0 = std::max(c.x0, static_cast<int>(std::floor(minX))), x1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(minY))), y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
  Color32 col = Color32::From(color);
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  // Must come before the row pointers into m_Stencil are taken below.
  if (st) EnsureStencil();
  const int W = width(), H = height();
  for (int y = y0; y < y1; ++y) {
    Color32* row = m_Target->PixelPtr(0, y);
    // Stencil rows are stored top first while y counts upwards: with height 600, y 0 uses stencil
    // row 599.
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    float py = y + 0.5f;
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, cov = 1;
      for (auto& e : edges) {
        // The half pixel centres the smoothing on the edge: a pixel centre on the edge gets 0.5,
        // one half a pixel inside gets 1, and one half a pixel outside gets 0.
        float dist = e.nx * px + e.ny * py + e.c + 0.5f;
        if (dist <= 0) {
          cov = 0;
          break;
        }
        // The nearest edge decides the coverage; starting from 1 keeps interior pixels at full
        // alpha.
        cov = std::min(cov, dist);
      }
      if (cov <= 0) continue;
      uint32_t a = static_cast<uint32_t>(col.a * cov + 0.5f);
      if (sink.Put(row[x], st ? srow + x : nullptr, col.r, col.g, col.b, a)) ++m_PixelsDrawn;
    }
  }
}

void RenderContext::DrawLine(Vector2 a, Vector2 b, float thickness, Color color, const DrawOptions& opt) {
  DrawLine(a, b, thickness, thickness, color, color, opt);
}

void RenderContext::DrawLine(Vector2 a, Vector2 b, float ta, float tb, Color ca, Color cb, const DrawOptions& opt) {
  Vector2 d = b - a;
  float len = d.magnitude();
  // Too short a line has no usable direction. One positive thickness is enough, since the line can
  // taper to a point.
  if (len < 1e-4f || (ta <= 0 && tb <= 0)) return;
  Vector2 dir = d / len, n{-dir.y, dir.x};
  float ha = std::max(ta, 0.f) / 2, hb = std::max(tb, 0.f) / 2;
  // The extra pixel leaves room for the smoothed fringe outside the half thickness.
  float pad = std::max(ha, hb) + 1;
  float minX = std::min(a.x, b.x) - pad, maxX = std::max(a.x, b.x) + pad;
  float minY = std::min(a.y, b.y) - pad, maxY = std::max(a.y, b.y) + pad;
  Clip c = EffectiveClip(opt);
  int x0 = std::max(c.x0, static_cast<int>(std::floor(minX))), x1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(minY))), y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
  Color32 c0 = Color32::From(ca), c1 = Color32::From(cb);
  bool same = c0 == c1;
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  for (int y = y0; y < y1; ++y) {
    Color32* row = m_Target->PixelPtr(0, y);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W)] : nullptr;
    for (int x = x0; x < x1; ++x) {
      Vector2 p{x + 0.5f - a.x, y + 0.5f - a.y};
      // Splits the pixel centre's offset from `a` into distance along the line and distance to
      // either side of it.
      float along = p.x * dir.x + p.y * dir.y, across = std::fabs(p.x * n.x + p.y * n.y);
      float t = along / len;
      // Thickness changes linearly between the ends: from 2 to 6 the half widths are 1 and 3, so
      // halfway it is 2.
      float half = ha + (hb - ha) * Mathf::Clamp01(t);
      // Coverage: one pixel of smoothing across the sides and the flat ends.
      float cov = std::min({half + 0.5f - across, along + 0.5f, len - along + 0.5f, 1.f});
      if (cov <= 0) continue;
      Color32 col = c0;
      if (!same) {
        // The smoothed ends reach half a pixel beyond the line, where t leaves 0..1; without the
        // clamp, channels would be extrapolated and could overflow a byte.
        float k = Mathf::Clamp01(t);
        col = {static_cast<uint8_t>(c0.r + (c1.r - c0.r) * k), static_cast<uint8_t>(c0.g + (c1.g - c0.g) * k),
               static_cast<uint8_t>(c0.b + (c1.b - c0.b) * k), static_cast<uint8_t>(c0.a + (c1.a - c0.a) * k)};
      }
      uint32_t al = static_cast<uint32_t>(col.a * cov + 0.5f);
      if (sink.Put(row[x], st ? srow + x : nullptr, col.r, col.g, col.b, al)) ++m_PixelsDrawn;
    }
  }
}

void RenderContext::BlendAlphaMask(int x, int y, int w, int h, const uint8_t* coverage, Color color,
                                   const DrawOptions& opt, int stride) {
  if (!coverage || w <= 0 || h <= 0) return;
  // A missing stride means the rows are tightly packed.
  if (stride <= 0) stride = w;
  Clip c = EffectiveClip(opt);
  Color32 col = Color32::From(color);
  PixelSink sink(opt, maskTest);
  bool st = sink.needsStencil();
  if (st) EnsureStencil();
  const int W = width(), H = height();
  int ys = std::max(c.y0, y), ye = std::min(c.y1, y + h);
  int xs = std::max(c.x0, x), xe = std::min(c.x1, x + w);
  for (int py = ys; py < ye; ++py) {
    // Coverage rows also run top first, so the lowest pixel row reads the last one: with y 5 and h
    // 10, py 5 reads row 9 and py 14 reads row 0.
    const uint8_t* mrow = coverage + static_cast<size_t>(h - 1 - (py - y)) * static_cast<size_t>(stride);
    Color32* row = m_Target->PixelPtr(0, py);
    uint8_t* srow = st ? &m_Stencil[static_cast<size_t>(H - 1 - py) * static_cast<size_t>(W)] : nullptr;
    for (int px = xs; px < xe; ++px) {
      uint32_t cv = mrow[px - x];
      if (cv == 0) continue;
      // Adding 127 rounds the division to nearest: alpha 255 with coverage 128 gives exactly 128,
      // and alpha 100 with coverage 128 gives 50.
      if (sink.Put(row[px], st ? srow + px : nullptr, col.r, col.g, col.b, (col.a * cv + 127) / 255)) ++m_PixelsDrawn;
    }
  }
}

}  // namespace engine
