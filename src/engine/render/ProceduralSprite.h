#pragma once
// Sprites drawn from a shape declaration instead of an image, so the game
// needs no art files. A "<path>.sprite.json" file:
//   {"shape": "roundedRect", "size": [200, 120], "color": "#F2C14EFF",
//    "radius": 24, "outline": {"color": "#5A3E1BFF", "width": 4},
//    "label": {"text": "Bowl", "color": "#000000FF", "size": 30},
//    "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [24, 24, 24, 24]}
// shape: rect, roundedRect, circle, ellipse, triangle, diamond, star, heart,
// capsule. size in pixels. "label" may also be just the text; its colour
// defaults to black or white, whichever reads better on the fill; its size
// shrinks to fit the shape. star: "points" (5), "innerRatio" (0.45).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ShapeSpec {
  enum class Shape { Rect, RoundedRect, Circle, Ellipse, Triangle, Diamond, Star, Heart, Capsule };
  Shape shape = Shape::Rect;
  int width = 100, height = 100;
  Color color = Color::white();
  float radius = 16;          // roundedRect corners
  Color outlineColor = Color::black();
  float outlineWidth = 0;     // 0 = none
  std::string label;
  bool labelColorSet = false;
  Color labelColor = Color::black();
  float labelSize = 0;        // 0 = fit the shape
  int points = 5;             // star
  float innerRatio = 0.45f;   // star
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vector4 border;

  // The shape named as in a declaration file ("roundedRect"); false when none is.
  static bool ShapeFromName(const std::string& name, Shape& out);
};

// Rasterises the shape (anti-aliased edges) with its outline and label.
std::shared_ptr<Sprite> MakeProceduralSprite(const ShapeSpec& spec, const std::string& name = {});

// Reads a sprite declaration through the reflection reader; false with
// `error` naming `source` (the file) and the bad field.
bool ParseShapeSpec(const std::string& jsonText, const std::string& source, ShapeSpec& out, std::string& error);

}  // namespace engine
