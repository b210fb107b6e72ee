#pragma once
// World-space drawing components: SpriteRenderer, SpriteMask, SortingGroup
// and LineRenderer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// 2D affine map of a transform's local space into world x/y (rotations
// about x and y foreshorten, as an orthographic camera sees them).
Matrix2D LocalToWorld2D(const Transform* t);

// Per-renderer material values by property name. The renderer draws the
// effect of "_FillAmount" / "_Fill" (0..1: the image is drawn from the
// bottom up to that fraction) and "Greyscale" / "_Greyscale" (0..1
// desaturation); other names are kept for the game to read back.
class MaterialPropertyBlock {
 public:
  // Sets a property.
  void SetFloat(const std::string& name, float v) { m_Floats[name] = v; }
  // The property; 0 when unset.
  float GetFloat(const std::string& name) const {
    auto it = m_Floats.find(name);
    return it == m_Floats.end() ? 0.f : it->second;
  }
  // True when the property is set.
  bool HasFloat(const std::string& name) const { return m_Floats.count(name) != 0; }
  // Removes every property.
  void Clear() { m_Floats.clear(); }
  // Every property by name.
  std::map<std::string, float>& floats() { return m_Floats; }
  // Every property by name.
  const std::map<std::string, float>& floats() const { return m_Floats; }

 private:
  std::map<std::string, float> m_Floats;
};

class SpriteRenderer : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World-unit size for Sliced and Tiled; (0, 0) uses the sprite's size.
  Vector2 size;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // Values set in templates ("materialFloats": {"_FillAmount": 0.5}).
  std::map<std::string, float> materialFloats;

  // Sets a material value.
  void SetFloat(const std::string& name, float v) { materialFloats[name] = v; }
  // The material value; 0 when unset.
  float GetFloat(const std::string& name) const;
  // True when the material value is set.
  bool HasFloat(const std::string& name) const { return materialFloats.count(name) != 0; }
  // Replaces the material values with the block's.
  void SetPropertyBlock(const MaterialPropertyBlock& b) { materialFloats = b.floats(); }
  // Copies the material values into the block.
  void GetPropertyBlock(MaterialPropertyBlock& b) const { b.floats() = materialFloats; }

  // The drawn rectangle in local units (pivot at the origin).
  Rect localRect() const;
  // World bounds of the drawn rectangle.
  Bounds bounds() const override;
  // Draws the sprite: simple, sliced or tiled, with tint, flips, fill and mask.
  void Draw(RenderContext& ctx) override;

  // Declares the template fields.
  static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

// Limits renderers with a mask interaction to where the mask's sprite is
// opaque (alpha above alphaCutoff). With a custom range, it affects only
// renderers sorted after (back layer, back order) and up to (front layer,
// front order); otherwise every masked renderer.
class SpriteMask : public Renderer {
  ENGINE_OBJECT(SpriteMask, Renderer)
 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  std::string frontSortingLayerName = "Default";
  int frontSortingOrder = 0;
  std::string backSortingLayerName = "Default";
  int backSortingOrder = 0;

  // True when a renderer at this layer and order is limited by the mask.
  bool Affects(int layerValue, int order) const;
  // World bounds of the mask's sprite.
  Bounds bounds() const override;
  // Writes the mask's shape into the context's stencil (no colour).
  void DrawStencil(RenderContext& ctx, uint8_t ref);

  // Declares the template fields.
  static void Reflect(TypeBuilder<SpriteMask>& t);
};

// Renderers under this object sort as one unit by the group's layer and
// order, and by their own inside it.
class SortingGroup : public Behaviour {
  ENGINE_OBJECT(SortingGroup, Behaviour)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // The drawing position of sortingLayerName.
  int sortingLayerID() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

  // Declares the template fields.
  static void Reflect(TypeBuilder<SortingGroup>& t);
};

class LineRenderer : public Renderer {
  ENGINE_OBJECT(LineRenderer, Renderer)
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Color startColor = Color::white(), endColor = Color::white();

  // The number of points.
  int positionCount() const { return static_cast<int>(positions.size()); }
  // Keeps the first n points, adding points at the origin.
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  // Sets point i; an index out of range logs an error.
  void SetPosition(int i, Vector3 p);
  // Point i; the origin (and a logged error) for an index out of range.
  Vector3 GetPosition(int i) const;
  // Replaces every point.
  void SetPositions(const std::vector<Vector3>& p) { positions = p; }
  // The positions in world space.
  std::vector<Vector3> WorldPositions() const;

  // World bounds of the points, widened by the line width.
  Bounds bounds() const override;
  // Draws the segments with widths and colours from start to end.
  void Draw(RenderContext& ctx) override;

  // Declares the template fields.
  static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace engine
