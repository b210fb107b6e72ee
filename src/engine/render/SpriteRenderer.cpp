/*
 * Draws sprites, sprite masks and lines through a RenderContext and computes their world bounds.
 * LocalToWorld2D flattens a transform and its parents into one 2D matrix; bounds use it alone,
 * while sprite drawing puts ctx.worldToPixels in front of it. Masks write a reference value into
 * the stencil, and Affects tells which sorting positions a mask applies to. Lines become tapered
 * segments in pixel space, with joins filled in after them.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace engine {

ENGINE_ENUM(SpriteDrawMode, {SpriteDrawMode::Simple, "Simple"}, {SpriteDrawMode::Sliced, "Sliced"},
            {SpriteDrawMode::Tiled, "Tiled"})
ENGINE_ENUM(SpriteMaskInteraction, {SpriteMaskInteraction::None, "None"},
            {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
            {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"})

Matrix2D LocalToWorld2D(const Transform* t) {
  // A null transform skips both loops and returns this starting matrix.
  Matrix2D m;
  std::vector<const Transform*> chain;
  for (const Transform* p = t; p; p = p->parent()) chain.push_back(p);
  // The chain was collected from child to root, so it is walked backwards. The product is then
  // root * ... * child, and a point passes through the child's own transform first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* x = *it;
    Vector3 s = x->localScale(), pos = x->localPosition(), e = x->localEulerAngles();
    Matrix2D local;
    if (e.x == 0 && e.y == 0) {
      local = Matrix2D::TRS({pos.x, pos.y}, e.z, {s.x, s.y});
    } else {
      // A turn about x or y is flattened by rotating the scaled axes in 3D and dropping their z:
      // 60 degrees about y halves the drawn width. Each level of the chain is flattened on its
      // own.
      Quaternion q = x->localRotation();
      Vector3 ax = q * Vector3{s.x, 0, 0}, ay = q * Vector3{0, s.y, 0};
      local = {ax.x, ax.y, ay.x, ay.y, pos.x, pos.y};
    }
    m = m * local;
  }
  return m;
}

namespace {
// The upright box around the mapped rect, which grows when the rect is rotated. It has no depth
// and lies at z.
Bounds BoundsOf(const Matrix2D& m, const Rect& r, float z) {
  Rect b = MappedRectBounds(r, [&](Vector2 p) { return m.Apply(p); });
  return Bounds({b.center().x, b.center().y, z}, {b.width, b.height, 0});
}
}  // namespace

// ---- SpriteRenderer ----

float SpriteRenderer::GetFloat(const std::string& name) const {
  auto it = materialFloats.find(name);
  // A missing name reads as 0, the same as a stored 0. Draw searches the map itself, so that a
  // missing name leaves its option at the default.
  return it == materialFloats.end() ? 0.f : it->second;
}

Rect SpriteRenderer::localRect() const {
  if (!sprite) return {};
  Rect r = sprite->localRect();
  // `size` replaces the sprite's natural size only in the sliced and tiled modes, and only when
  // both sides are positive. The pivot is a fraction, so it scales along: pivot 0.5 with size (4,
  // 2) gives a rect from (-2, -1).
  if (drawMode != SpriteDrawMode::Simple && size.x > 0 && size.y > 0)
    r = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
  return r;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  return BoundsOf(LocalToWorld2D(transform()), localRect(), transform()->position().z);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite || !sprite->texture) return;
  DrawOptions opt;
  opt.tint = color;
  opt.flipX = flipX;
  opt.flipY = flipY;
  // Either name switches on the vertical fill. When both are present, the later one in this list
  // wins; the greyscale names below follow the same rule.
  for (const char* n : {"_FillAmount", "_Fill"})
    if (auto it = materialFloats.find(n); it != materialFloats.end()) {
      opt.fill.method = ImageFill::Method::Vertical;
      opt.fill.amount = it->second;
    }
  for (const char* n : {"Greyscale", "_Greyscale"})
    if (auto it = materialFloats.find(n); it != materialFloats.end()) opt.greyscale = it->second;
  Matrix2D m = ctx.worldToPixels * LocalToWorld2D(transform());
  Rect r = localRect();
  // Takes texture pixels, in which the border is given, to the units of r: at 100 pixels per unit,
  // a border of 10 pixels is 0.1 units.
  float unitsPerPixel = 1.f / sprite->pixelsPerUnit;
  switch (drawMode) {
    case SpriteDrawMode::Simple: ctx.DrawSprite(*sprite, m, r, opt); break;
    case SpriteDrawMode::Sliced: ctx.DrawSpriteSliced(*sprite, m, r, unitsPerPixel, opt); break;
    case SpriteDrawMode::Tiled: ctx.DrawSpriteTiled(*sprite, m, r, unitsPerPixel, opt); break;
  }
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("maskInteraction", &SpriteRenderer::maskInteraction)
      .Field("materialFloats", &SpriteRenderer::materialFloats);
}

ENGINE_REGISTER(SpriteRenderer)

// ---- SpriteMask ----

bool SpriteMask::Affects(int layerValue, int order) const {
  if (!isCustomRangeActive) return true;
  // Packs layer and order into one number in which the layer dominates. The factor 2^33 exceeds
  // the whole span of a 32-bit order, so layer 1 with order -5 still ranks above layer 0 with the
  // largest order.
  auto key = [](int l, int o) { return static_cast<long long>(l) * (1LL << 33) + o; };
  long long r = key(layerValue, order);
  long long back = key(SortingLayer::GetLayerValueFromName(backSortingLayerName), backSortingOrder);
  long long front = key(SortingLayer::GetLayerValueFromName(frontSortingLayerName), frontSortingOrder);
  // The back end is excluded and the front end included: within one layer, back 0 and front 5
  // cover the orders 1 to 5, and equal ends cover nothing.
  return r > back && r <= front;
}

Bounds SpriteMask::bounds() const {
  if (!sprite) return Renderer::bounds();
  return BoundsOf(LocalToWorld2D(transform()), sprite->localRect(), transform()->position().z);
}

void SpriteMask::DrawStencil(RenderContext& ctx, uint8_t ref) {
  if (!sprite || !sprite->texture) return;
  DrawOptions opt;
  opt.stencilWrite = StencilWrite::Replace;
  opt.stencilRef = ref;
  opt.alphaCutoff = alphaCutoff;
  // Without filtering, the cutoff is held against the alpha of single texels, not of blended
  // neighbours.
  opt.bilinear = false;
  ctx.DrawSprite(*sprite, ctx.worldToPixels * LocalToWorld2D(transform()), sprite->localRect(), opt);
}

void SpriteMask::Reflect(TypeBuilder<SpriteMask>& t) {
  t.Field("sprite", &SpriteMask::sprite)
      .Field("alphaCutoff", &SpriteMask::alphaCutoff)
      .Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
      .Field("frontSortingLayerName", &SpriteMask::frontSortingLayerName)
      .Field("frontSortingOrder", &SpriteMask::frontSortingOrder)
      .Field("backSortingLayerName", &SpriteMask::backSortingLayerName)
      .Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

ENGINE_REGISTER(SpriteMask)

// ---- SortingGroup ----

void SortingGroup::Reflect(TypeBuilder<SortingGroup>& t) {
  t.Field("sortingLayerName", &SortingGroup::sortingLayerName).Field("sortingOrder", &SortingGroup::sortingOrder);
}

ENGINE_REGISTER(SortingGroup)

// ---- LineRenderer ----

void LineRenderer::SetPosition(int i, Vector3 p) {
  // Negative indices have to be caught before the cast to size_t, which would turn them into huge
  // values. A bad index changes nothing.
  if (i < 0 || i >= positionCount()) {
    Debug::LogError("LineRenderer '" + GetName() + "': SetPosition index " + std::to_string(i) + " out of range (" +
                    std::to_string(positionCount()) + " positions)");
    return;
  }
  positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) {
    Debug::LogError("LineRenderer '" + GetName() + "': GetPosition index " + std::to_string(i) + " out of range");
    // The same value as a real point at the origin, so only the log line tells a bad index apart.
    return {};
  }
  return positions[static_cast<size_t>(i)];
}

// Returns a copy in both cases, which is why Draw may append the closing point without changing
// `positions`.
std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  for (auto& p : positions) out.push_back(transform()->TransformPoint(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  auto pts = WorldPositions();
  if (pts.empty()) return Renderer::bounds();
  Bounds b(pts[0], {});
  for (auto& p : pts) b.Encapsulate(p);
  // Half of the wider end is added on each side, since extents are half sizes: widths 0.2 and 0.4
  // grow the box by 0.2 in x and y.
  float w = std::max(startWidth, endWidth) / 2;
  b.extents += Vector3{w, w, 0};
  return b;
}

void LineRenderer::Draw(RenderContext& ctx) {
  auto pts = WorldPositions();
  // Tested before the loop is closed, or a single point would count as two.
  if (pts.size() < 2) return;
  if (loop) pts.push_back(pts.front());
  std::vector<Vector2> px;
  px.reserve(pts.size());
  for (auto& p : pts) px.push_back(ctx.worldToPixels.Apply({p.x, p.y}));
  // Width and colour follow the fraction of the length travelled.
  std::vector<float> along(px.size(), 0.f);
  for (size_t i = 1; i < px.size(); ++i) along[i] = along[i - 1] + (px[i] - px[i - 1]).magnitude();
  float total = along.back();
  // All points coincide in pixel space, and the fractions below would divide by zero.
  if (total <= 0) return;
  // With points at 0, 30 and 40 pixels along the line, the middle one is at 0.75; widths 0.1 to
  // 0.5 give 0.4 units there, or 40 pixels at 100 pixels per unit.
  auto widthAt = [&](size_t i) { return Mathf::Lerp(startWidth, endWidth, along[i] / total) * ctx.pixelsPerUnit; };
  auto colorAt = [&](size_t i) { return Color::Lerp(startColor, endColor, along[i] / total); };
  for (size_t i = 0; i + 1 < px.size(); ++i)
    ctx.DrawLine(px[i], px[i + 1], widthAt(i), widthAt(i + 1), colorAt(i), colorAt(i + 1));
  // Bevel joins fill the gap on the outer side of each bend.
  auto bevel = [&](size_t prev, size_t cur, size_t next) {
    Vector2 d0 = (px[cur] - px[prev]).normalized(), d1 = (px[next] - px[cur]).normalized();
    float cross = d0.x * d1.y - d0.y * d1.x;
    // The cross product is the sine of the bend, so bends below about 0.06 degrees count as
    // straight and get no join.
    if (std::fabs(cross) < 1e-3f) return;
    float h = widthAt(cur) / 2, side = cross > 0 ? -1.f : 1.f;  // the outer side of the bend
    Vector2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
    // The triangle spans the joint and the outer corners of the two segments that meet there.
    ctx.FillConvex({px[cur], px[cur] + n0 * (h * side), px[cur] + n1 * (h * side)}, colorAt(cur));
  };
  for (size_t i = 1; i + 1 < px.size(); ++i) bevel(i - 1, i, i + 1);
  // The closing point repeats point 0, so the last joint runs from the point before it, through 0,
  // to 1, with the width and colour of the line's start.
  if (loop && px.size() > 2) bevel(px.size() - 2, 0, 1);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

ENGINE_REGISTER(LineRenderer)

}  // namespace engine
