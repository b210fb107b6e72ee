#pragma once
// Software drawing into a target RGBA texture: filled rectangles and
// transformed quads, textures and sprites (simple, 9-sliced, tiled) with a
// source rectangle, tint, alpha, flips, fill amounts, clip rectangles and an
// 8-bit stencil for masks, lines, and alpha-coverage blits for text glyphs.
//
// Coordinates are target pixels, y up: (0, 0) is the bottom-left corner of
// the bottom-left pixel; pixel (x, y) covers [x, x+1) x [y, y+1) and is
// sampled at its centre. A Matrix2D maps a drawing's local space into
// target pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpanSampler.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // The map that leaves every point where it is.
  static Matrix2D Identity() { return {}; }
  // Moves by (x, y).
  static Matrix2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  // Scales about the origin.
  static Matrix2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Turns counter-clockwise about the origin.
  static Matrix2D Rotate(float degrees);
  // Translate * Rotate * Scale.
  static Matrix2D TRS(Vector2 t, float degrees, Vector2 s);
  // this after o: (A * B)(p) = A(B(p)).
  Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Maps a point.
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Maps a direction (no translation).
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // Area factor of the map; negative when it mirrors.
  float Determinant() const { return a * d - b * c; }
  // The map undoing this one (all zeros when it is singular).
  Matrix2D Inverse() const;
  // True without rotation or shear.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
};

enum class StencilTest : uint8_t {
  None,      // draw everywhere
  Inside,    // draw where stencil >= stencilRef
  Outside,   // draw where stencil < stencilRef
};

enum class StencilWrite : uint8_t {
  Off,       // draw colour
  Replace,   // write stencilRef where the drawing's alpha > alphaCutoff; no colour
  Zero,      // write 0 there; no colour
};

// Partial drawing of an image along its local rectangle (progress bars,
// radial timers): only the part `amount` (0..1) of the image is drawn.
struct ImageFill {
  enum class Method : uint8_t { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
  Method method = Method::None;
  float amount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  // Radial180: edge 0 bottom, 1 left, 2 top, 3 right.
  // Radial360: start 0 bottom, 1 right, 2 top, 3 left.
  int origin = 0;
  bool clockwise = true;  // radial methods
  // True when the local point (u, v in 0..1 of the image rect) is drawn.
  bool Covers(float u, float v) const;
};

struct DrawOptions {
  Color tint = Color::white();    // multiplies the source colour
  float alpha = 1;                // multiplies the source alpha
  bool flipX = false, flipY = false;
  std::optional<Rect> clip;       // target pixels; intersected with the context's clip
  StencilTest stencilTest = StencilTest::None;
  StencilWrite stencilWrite = StencilWrite::Off;
  uint8_t stencilRef = 1;
  float alphaCutoff = 0.01f;      // stencil writes: minimum source alpha
  ImageFill fill;
  float greyscale = 0;            // 0..1: mix of the source towards its luminance
  // Smooth (bilinear) sampling; Point is used anyway when the source maps
  // 1:1 onto whole pixels.
  bool bilinear = true;
};

class RenderContext {
 public:
  // Draws into `target`, which must outlive the context.
  explicit RenderContext(Texture2D& target);

  // The texture being drawn into.
  Texture2D& target() { return *m_Target; }
  // World units to target pixels for world renderers (set by the render
  // system for the camera being drawn).
  Matrix2D worldToPixels;
  // Pixels per world unit of worldToPixels.
  float pixelsPerUnit = 1;
  // A stencil test (against 1) applied to draws whose options have none:
  // the render system sets it around renderers that interact with masks.
  StencilTest maskTest = StencilTest::None;
  // Target size in pixels.
  int width() const { return m_Target->width(); }
  int height() const { return m_Target->height(); }

  // Sets every pixel to `c` (no blending, no clip).
  void Clear(Color c);

  // Clip rectangles stack: each push intersects with the current one.
  void PushClipRect(const Rect& pixels);
  // Back to the clip before the last push.
  void PopClipRect();
  // The current clip in target pixels (the whole target without one).
  Rect clipRect() const;

  // The stencil buffer, the target's size, 0 after construction.
  void ClearStencil(uint8_t value = 0);
  // The stencil value at pixel (x, y); 0 outside the target.
  uint8_t GetStencil(int x, int y) const;

  // Axis-aligned rectangle in target pixels.
  void FillRect(const Rect& pixels, Color color, const DrawOptions& opt = {});
  // The local rectangle `local` mapped by `m`.
  void FillQuad(const Matrix2D& m, const Rect& local, Color color, const DrawOptions& opt = {});

  // The texture's `src` rectangle (texture pixels, y up; empty = whole
  // texture) stretched over the local rectangle `local` mapped by `m`.
  void DrawTexture(const Texture2D& tex, const Rect& src, const Matrix2D& m, const Rect& local,
                   const DrawOptions& opt = {});
  // Axis-aligned convenience: `src` stretched over `dstPixels`.
  void DrawTexture(const Texture2D& tex, const Rect& src, const Rect& dstPixels, const DrawOptions& opt = {});

  // The sprite's rectangle over `local` (in the caller's units) mapped by `m`.
  void DrawSprite(const Sprite& sprite, const Matrix2D& m, const Rect& local, const DrawOptions& opt = {});
  // 9-slice: corners keep their size (sprite border pixels * borderScale
  // local units per pixel), edges stretch along one axis, the centre along
  // both. The corners shrink when `local` is smaller than the borders.
  void DrawSpriteSliced(const Sprite& sprite, const Matrix2D& m, const Rect& local, float borderScale,
                        const DrawOptions& opt = {});
  // Repeats the sprite at its own size (sprite pixels * tileScale local
  // units per pixel) over `local`, from its bottom-left corner; tiles at
  // the far edges are cut. With borders, corners and edges are kept and
  // the centre is tiled.
  void DrawSpriteTiled(const Sprite& sprite, const Matrix2D& m, const Rect& local, float tileScale,
                       const DrawOptions& opt = {});

  // A line with flat ends: thickness in pixels, colour and
  // thickness interpolated from a to b.
  void DrawLine(Vector2 a, Vector2 b, float thickness, Color color, const DrawOptions& opt = {});
  // The same with thickness and colour changing from a to b.
  void DrawLine(Vector2 a, Vector2 b, float thicknessA, float thicknessB, Color colorA, Color colorB,
                const DrawOptions& opt = {});
  // A filled convex polygon in target pixels (line joins, wedges).
  void FillConvex(const std::vector<Vector2>& points, Color color, const DrawOptions& opt = {});

  // Blends `color` into the w x h pixel box whose bottom-left pixel is
  // (x, y), weighted by `coverage` (one byte per pixel, top row first, rows
  // `stride` bytes apart; 0 = w). Text glyphs are drawn through this.
  void BlendAlphaMask(int x, int y, int w, int h, const uint8_t* coverage, Color color,
                      const DrawOptions& opt = {}, int stride = 0);

  // Pixels written since construction (diagnostics, benchmarks).
  uint64_t pixelsDrawn() const { return m_PixelsDrawn; }

 private:
  struct Clip {
    int x0, y0, x1, y1;  // half-open pixel bounds
  };
  Clip EffectiveClip(const DrawOptions& opt) const;
  // The pixel rows and columns the parallelogram O + aU + bV (a, b in 0..1)
  // may cover, within the clip; x0 >= x1 or y0 >= y1 when none.
  static Clip ParallelogramBox(Vector2 O, Vector2 U, Vector2 V, const Clip& clip);
  void EnsureStencil();
  // Rasterises the parallelogram `m(local)`; `shade` gets the pixel and
  // its (u, v) in 0..1 across `local` and writes it.
  template <typename Shade>
  void Raster(const Matrix2D& m, const Rect& local, const DrawOptions& opt, Shade&& shade);

  // Draws the texture's `src` over the parallelogram `m(local)`, stepping
  // fixed-point texel coordinates along each row's span; `smooth` filters.
  void RasterTexture(const Texture2D& tex, const Rect& src, const Matrix2D& m, const Rect& local,
                     const DrawOptions& opt, bool smooth);

  Texture2D* m_Target;
  std::vector<Rect> m_ClipStack;
  std::vector<uint8_t> m_Stencil;  // top row first, like the pixels
  std::vector<Color32> m_Row;      // scratch: one row of source colours
  // Scratch of whole-quad filtering: row spans and the queue of pixels
  // filtered last (block maps are kept per texture, see ResampleCache.h).
  std::vector<detail::RowSpan> m_Spans;
  std::vector<int32_t> m_Queue;
  uint64_t m_PixelsDrawn = 0;
};

}  // namespace engine
