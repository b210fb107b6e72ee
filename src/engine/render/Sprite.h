#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale
// and a 9-slice border. Loaded from "<path>.png" or from a procedural
// declaration "<path>.sprite.json" (see ProceduralSprite.h for the format):
//   Resources::Load<Sprite>("Images/Level/bowl")
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;                      // in texture pixels, y up
  Vector2 pivot{0.5f, 0.5f};      // normalised inside rect: (0, 0) bottom-left
  float pixelsPerUnit = 100;
  Vector4 border;                 // 9-slice insets in pixels: left, bottom, right, top
  bool isPlaceholder = false;     // drawn in place of a missing or broken asset

  // A sprite over the whole texture when `rect` is empty.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                        Vector4 border = {});
  // A visible stand-in (magenta and black checker with the name written on
  // it) for an asset that is missing or does not decode.
  static std::shared_ptr<Sprite> Placeholder(const std::string& name, int width = 100, int height = 100);

  // Size in world units at scale 1.
  Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space bounds (pivot at the origin), in world units.
  Rect localRect() const {
    Vector2 s = worldSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }

  // Resources::Load<Sprite>, or (after the loader's error line) a
  // placeholder named after the path when the sprite is missing or broken.
  static std::shared_ptr<Sprite> LoadOrPlaceholder(const std::string& path);
};

// Sprite fields of templates: a resource path; a sprite that is missing or
// does not decode is reported with where it was asked for and replaced by a
// placeholder, so the object stays visible.
struct LoadContext;
struct CloneContext;
template <typename T, typename>
struct FieldTraits;
template <>
struct FieldTraits<std::shared_ptr<Sprite>, void> {
  // A resource path; a missing sprite logs and draws a placeholder.
  static void Read(std::shared_ptr<Sprite>& v, const nlohmann::json& j, LoadContext& ctx);
  // The sprite's resource path; null for none.
  static nlohmann::json Write(const std::shared_ptr<Sprite>& v);
  // Copies share the sprite.
  static void Clone(const std::shared_ptr<Sprite>& s, std::shared_ptr<Sprite>& d, CloneContext&) { d = s; }
};

}  // namespace engine
