/*
 * Turns resource paths and JSON shape declarations into sprites. The loader that
 * RegisterSpriteLoader installs reads a file's bytes, then either decodes them as an image or
 * sends them through ParseShapeSpec to MakeProceduralSprite, which draws the shape from a signed
 * distance at each pixel. A file that fails on the way is logged and becomes a checkered
 * placeholder, so the caller gets a drawable sprite instead of null. Sprite fields in serialized
 * data go through the same resource lookup and keep the path as their stored form.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/render/LabelFont.h"
#include "engine/render/ProceduralSprite.h"

namespace engine {

// One side of zero or less discards the whole rect, its x and y included, when there is a texture
// to measure. Without a texture the rect is stored as given.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  auto s = std::make_shared<Sprite>();
  if (texture && (rect.width <= 0 || rect.height <= 0))
    rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Moved only after the size has been read above; moving earlier would leave a null pointer for
  // those reads.
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // worldSize divides by this value, so zero and negative scales are replaced by 100.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(const std::string& name, int width, int height) {
  auto tex = std::make_shared<Texture2D>(width, height);
  const int cell = 10;
  // The parity of the cell column plus the cell row picks the colour: pixel (25, 5) has 2 + 0,
  // even, and is magenta; pixel (25, 10) has 2 + 1, odd, and is black.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      tex->SetPixel32(x, y, ((x / cell) + (y / cell)) % 2 ? Color32{0, 0, 0} : Color32{255, 0, 255});
  // The name, last path element, on a white band across the middle.
  std::string label = name;
  // "Images/Level/bowl" is labelled "bowl". A name that ends in a slash leaves an empty label, and
  // then no band is drawn.
  if (auto slash = label.rfind('/'); slash != std::string::npos) label = label.substr(slash + 1);
  if (!label.empty()) {
    // A quarter of the height, but at least 12 rows so the text stays legible. At height 100 the
    // band has 25 rows and starts at row 50 - 12 = 38.
    int bandH = std::max(12, height / 4);
    int y0 = height / 2 - bandH / 2;
    for (int y = y0; y < y0 + bandH; ++y)
      for (int x = 0; x < width; ++x) tex->SetPixel32(x, y, {255, 255, 255});
    float px = LabelFont::FitHeight(label, bandH * 0.8f, width * 0.92f, static_cast<float>(bandH));
    LabelFont::DrawCentered(*tex, label, px, width / 2.f, y0 + bandH / 2.f, Color::black());
  }
  auto s = Create(tex);
  s->name = name;
  // Keeping the requested path lets Write store the original reference again, even though the
  // picture was replaced.
  s->path = name;
  s->isPlaceholder = true;
  return s;
}

// The loader below already answers an unreadable or undecodable file with a placeholder, so this
// fallback serves the loads that return null.
std::shared_ptr<Sprite> Sprite::LoadOrPlaceholder(const std::string& path) {
  if (auto s = Resources::Load<Sprite>(path)) return s;
  return Placeholder(path);
}

// The old sprite is dropped first, so JSON null and an empty path both mean "no sprite" and are
// not reported as errors.
void FieldTraits<std::shared_ptr<Sprite>, void>::Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx) {
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Fail("expected a sprite resource path, got " + detail::JsonKind(j));
  std::string path = j.get<std::string>();
  if (path.empty()) return;
  // An asset of another type fails the cast and is handled like a missing one.
  v = std::dynamic_pointer_cast<Sprite>(Resources::LoadAs(typeid(Sprite), path, false));
  if (!v) {
    Debug::LogError(ctx.file + ": object '" + ctx.objectPath + "', field '" + ctx.field + "': sprite \"" + path +
                    "\" could not be loaded; drawing a placeholder");
    v = Sprite::Placeholder(path);
  }
}

Json FieldTraits<std::shared_ptr<Sprite>, void>::Write(const std::shared_ptr<Sprite>& v) {
  if (!v) return nullptr;
  return v->path;
}

// ---- procedural shapes ----

namespace {

// Signed distance from p to a box centred on the origin, negative inside, with corners of radius
// r. The box is shrunk by r, measured, and grown back by subtracting r, so `half` stays the outer
// size. With half (50, 50) and r 10, the point (50, 0) gives 10 - 10 = 0, on the edge, while the
// corner (50, 50) gives 14.14 - 10 = 4.14, outside.
float SdBox(Vector2 p, Vector2 half, float r) {
  Vector2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vector2 mq{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return mq.magnitude() + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Exact signed distance to a closed polygon (negative inside).
float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
  // Squared distances are compared throughout and the root is taken once at the end. The polygon
  // must not be empty, since its first vertex is read here.
  float d = (p - v[0]).sqrMagnitude();
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    // Clamping keeps the nearest point on the edge itself instead of on its endless line. The tiny
    // floor avoids a division by zero when two neighbouring vertices coincide.
    float t = Mathf::Clamp01(Vector2::Dot(w, e) / std::max(e.sqrMagnitude(), 1e-12f));
    d = std::min(d, (w - e * t).sqrMagnitude());
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Even-odd test: each edge that a horizontal ray from p crosses flips the state, in either
    // winding direction. The y range includes one end and excludes the other, so a vertex shared
    // by two edges is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return (inside ? -1.f : 1.f) * std::sqrt(d);
}

// Vertices around the origin, scaled to reach `half` on the axes. Shapes with their own distance
// formula in MakeProceduralSprite get an empty list, which must not be passed to SdPolygon.
std::vector<Vector2> ShapePolygon(const ShapeSpec& s, Vector2 half) {
  std::vector<Vector2> v;
  using S = ShapeSpec::Shape;
  switch (s.shape) {
    case S::Triangle: v = {{-half.x, -half.y}, {half.x, -half.y}, {0, half.y}}; break;
    case S::Diamond: v = {{0, -half.y}, {half.x, 0}, {0, half.y}, {-half.x, 0}}; break;
    case S::Star: {
      int n = std::max(3, s.points);
      for (int i = 0; i < 2 * n; ++i) {
        // Starts at the top and alternates tips (even i) with notches (odd i). Five points make
        // ten vertices, 36 degrees apart.
        float a = Mathf::PI / 2 + i * Mathf::PI / n;
        // The lower limit keeps the notches from collapsing into the centre, and the upper one
        // keeps them from passing the tips.
        float r = i % 2 ? Mathf::Clamp(s.innerRatio, 0.05f, 1.f) : 1.f;
        v.push_back({std::cos(a) * half.x * r, std::sin(a) * half.y * r});
      }
      break;
    }
    case S::Heart: {
      // The classic parametric heart, scaled to the box.
      const int n = 96;
      std::vector<Vector2> raw;
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (int i = 0; i < n; ++i) {
        float t = 2 * Mathf::PI * i / n;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        raw.push_back({x, y});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
      // The raw curve is not centred vertically: its lowest point is y = -17 while the notch at
      // the top is y = 5. Using the measured bounds centres it and makes it fill the box on both
      // axes.
      for (auto& p : raw)
        v.push_back({(p.x - (minX + maxX) / 2) / (maxX - minX) * 2 * half.x,
                     (p.y - (minY + maxY) / 2) / (maxY - minY) * 2 * half.y});
      break;
    }
    default: break;
  }
  return v;
}

// Perceived brightness with the Rec. 601 weights. Against the label's limit of 0.55, pure green
// (0.587) gets black text and pure red (0.299) gets white.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// ShapeFromName looks up these spellings, so renaming one stops existing text from matching.
ENGINE_ENUM(ShapeSpec::Shape, {ShapeSpec::Shape::Rect, "rect"}, {ShapeSpec::Shape::RoundedRect, "roundedRect"},
            {ShapeSpec::Shape::Circle, "circle"}, {ShapeSpec::Shape::Ellipse, "ellipse"},
            {ShapeSpec::Shape::Triangle, "triangle"}, {ShapeSpec::Shape::Diamond, "diamond"},
            {ShapeSpec::Shape::Star, "star"}, {ShapeSpec::Shape::Heart, "heart"},
            {ShapeSpec::Shape::Capsule, "capsule"})

bool ShapeSpec::ShapeFromName(const std::string& n, Shape& out) { return EnumFromName(n, out); }

// Each pixel centre gets a signed distance d to the shape's edge, in pixels. That distance sets
// both the edge coverage and the mix of outline and fill, and the label is drawn on top
// afterwards.
std::shared_ptr<Sprite> MakeProceduralSprite(const ShapeSpec& s, const std::string& name) {
  // Specs built in code do not pass the size check of the file reader, so the bounds are applied
  // here as well.
  int W = std::clamp(s.width, 1, 4096), H = std::clamp(s.height, 1, 4096);
  auto tex = std::make_shared<Texture2D>(W, H);
  // Half a pixel smaller than the texture on each side, which leaves room for the outer half of
  // the soft edge. At width 100 the shape ends at 49.5 and its coverage reaches zero at 50, the
  // texture's border.
  Vector2 half{W / 2.f - 0.5f, H / 2.f - 0.5f};
  using S = ShapeSpec::Shape;
  std::vector<Vector2> poly = ShapePolygon(s, half);
  float ow = std::max(0.f, s.outlineWidth);
  Color32 fill = Color32::From(s.color), line = Color32::From(s.outlineColor);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Vector2 p{x + 0.5f - W / 2.f, y + 0.5f - H / 2.f};
      float d;
      switch (s.shape) {
        // Adding the half pixel back puts the outermost pixel centres at d = -0.5, full coverage,
        // so a plain rectangle has no soft border.
        case S::Rect: d = SdBox(p, half + Vector2{0.5f, 0.5f}, 0); break;
        // A radius beyond half the shorter side would turn the box inside out; at that limit the
        // shape equals the capsule.
        case S::RoundedRect: d = SdBox(p, half, std::clamp(s.radius, 0.f, std::min(half.x, half.y))); break;
        case S::Capsule: d = SdBox(p, half, std::min(half.x, half.y)); break;
        case S::Circle: d = p.magnitude() - std::min(half.x, half.y); break;
        case S::Ellipse: {
          // An approximate distance: k is 1 on the edge, and the excess is scaled by the shorter
          // half axis. It is exact along that axis and too small along the longer one: in a 100 by
          // 50 ellipse, one pixel past the long end gives about 0.49, so edge and outline are
          // wider there.
          float k = Vector2{p.x / half.x, p.y / half.y}.magnitude();
          d = (k - 1) * std::min(half.x, half.y);
          break;
        }
        default: d = SdPolygon(p, poly); break;
      }
      // A ramp one pixel wide across the edge: d = -0.5 gives full coverage, 0 gives half and 0.5
      // gives none.
      float outer = Mathf::Clamp01(0.5f - d);
      if (outer <= 0) continue;
      Color32 c = fill;
      if (ow > 0) {
        // Coverage of the same shape shrunk by the outline width, so the outline grows inward and
        // never enlarges the sprite. With width 3, d = -1 is pure outline, d = -3 an even mix and
        // d = -4 pure fill.
        float inner = Mathf::Clamp01(0.5f - (d + ow));
        c = {static_cast<uint8_t>(line.r + (fill.r - line.r) * inner),
             static_cast<uint8_t>(line.g + (fill.g - line.g) * inner),
             static_cast<uint8_t>(line.b + (fill.b - line.b) * inner),
             static_cast<uint8_t>(line.a + (fill.a - line.a) * inner)};
      }
      // Only alpha is scaled by the coverage. The pixels hold straight alpha, and scaling the
      // colour too would darken the edges when blended.
      c.a = static_cast<uint8_t>(c.a * outer + 0.5f);
      tex->SetPixel32(x, y, c);
    }
  if (!s.label.empty()) {
    Color lc = s.labelColorSet ? s.labelColor : (Luminance(s.color) > 0.55f ? Color::black() : Color::white());
    // The label keeps inside the shape's inner box.
    float inset = (s.shape == S::Rect || s.shape == S::RoundedRect || s.shape == S::Capsule) ? 0.86f : 0.62f;
    float maxH = s.labelSize > 0 ? s.labelSize : H * 0.42f;
    float px = LabelFont::FitHeight(s.label, maxH, W * inset - 2 * ow, H * inset - 2 * ow);
    // Moves the label of a triangle towards its wide base: at height 100 its centre is 36 instead
    // of 50.
    float cy = H / 2.f - (s.shape == S::Triangle ? H * 0.14f : s.shape == S::Heart ? H * 0.05f : 0.f);
    LabelFont::DrawCentered(*tex, s.label, px, W / 2.f, cy, lc);
  }
  // The empty rect makes Create cover the whole texture.
  auto sprite = Sprite::Create(tex, {}, s.pivot, s.pixelsPerUnit, s.border);
  sprite->name = name;
  return sprite;
}

// The fields of a ".sprite.json" file as the reflection reader sees them.
// Wrappers mark what needs more than a plain field: a value given or not
// (outline, label colour), a label given as text or as an object, a size
// with bounds.
struct SpriteFileSize {
  int width = 100, height = 100;
};
// `set` tells a colour that was written as black from one that was left out.
struct SpriteFileColor {
  bool set = false;
  Color value = Color::black();
};
struct SpriteFileOutline {
  bool set = false;
  Color color = Color::black();
  float width = 3;  // an outline without a width
  static void Reflect(TypeBuilder<SpriteFileOutline>& t) {
    t.Field("color", &SpriteFileOutline::color).Field("width", &SpriteFileOutline::width);
  }
};
// A size of 0 asks MakeProceduralSprite to choose the limit, 42% of the sprite's height.
struct SpriteFileLabel {
  std::string text;
  SpriteFileColor color;
  float size = 0;
  static void Reflect(TypeBuilder<SpriteFileLabel>& t) {
    t.Field("text", &SpriteFileLabel::text).Field("color", &SpriteFileLabel::color).Field("size", &SpriteFileLabel::size);
  }
};

template <>
struct FieldTraits<SpriteFileSize> {
  static void Read(SpriteFileSize& v, const Json& j, LoadContext& ctx) {
    Vector2 f;
    FieldTraits<Vector2>::Read(f, j, ctx);
    // Checked before rounding, so 0.6 is refused although it would round to 1, while 99.5 passes
    // and becomes 100.
    if (f.x < 1 || f.y < 1 || f.x > 4096 || f.y > 4096) ctx.Fail("each side must be 1..4096 pixels");
    v.width = static_cast<int>(std::lround(f.x));
    v.height = static_cast<int>(std::lround(f.y));
  }
  static Json Write(const SpriteFileSize& v) { return Json::array({v.width, v.height}); }
  static void Clone(const SpriteFileSize& s, SpriteFileSize& d, CloneContext&) { d = s; }
};
template <>
struct FieldTraits<SpriteFileColor> {
  static void Read(SpriteFileColor& v, const Json& j, LoadContext& ctx) {
    FieldTraits<Color>::Read(v.value, j, ctx);
    v.set = true;
  }
  static Json Write(const SpriteFileColor& v) { return v.set ? FieldTraits<Color>::Write(v.value) : Json(); }
  static void Clone(const SpriteFileColor& s, SpriteFileColor& d, CloneContext&) { d = s; }
};
// The record reader itself, reached through the outline's own field so its
// `set` mark follows a successful read.
template <>
struct FieldTraits<SpriteFileOutline> {
  static void Read(SpriteFileOutline& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"color\", \"width\"}, got " + detail::JsonKind(j));
    detail::ReadRecordFields(RecordType<SpriteFileOutline>(), &v, j, ctx, false);
    v.set = true;
  }
  static Json Write(const SpriteFileOutline& v) {
    return v.set ? Json{{"color", FieldTraits<Color>::Write(v.color)}, {"width", v.width}} : Json();
  }
  static void Clone(const SpriteFileOutline& s, SpriteFileOutline& d, CloneContext&) { d = s; }
};
template <>
struct FieldTraits<SpriteFileLabel> {
  static void Read(SpriteFileLabel& v, const Json& j, LoadContext& ctx) {
    // The short form sets only the text; colour and size stay at their automatic values.
    if (j.is_string()) {
      v.text = j.get<std::string>();
      return;
    }
    if (!j.is_object()) ctx.Fail("expected a text or {\"text\", \"color\", \"size\"}, got " + detail::JsonKind(j));
    detail::ReadRecordFields(RecordType<SpriteFileLabel>(), &v, j, ctx, false);
  }
  static Json Write(const SpriteFileLabel& v) {
    return Json{{"text", v.text}, {"color", FieldTraits<SpriteFileColor>::Write(v.color)}, {"size", v.size}};
  }
  static void Clone(const SpriteFileLabel& s, SpriteFileLabel& d, CloneContext&) { d = s; }
};

namespace {
// The initial values here are what a declaration gets for keys it omits, and the names in Reflect
// are the keys of the file format.
struct SpriteFile {
  ShapeSpec::Shape shape = ShapeSpec::Shape::Rect;
  SpriteFileSize size;
  Color color = Color::white();
  float radius = 16;
  SpriteFileOutline outline;
  SpriteFileLabel label;
  int points = 5;
  float innerRatio = 0.45f;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vector4 border;
  static void Reflect(TypeBuilder<SpriteFile>& t) {
    t.Field("shape", &SpriteFile::shape)
        .Field("size", &SpriteFile::size)
        .Field("color", &SpriteFile::color)
        .Field("radius", &SpriteFile::radius)
        .Field("outline", &SpriteFile::outline)
        .Field("label", &SpriteFile::label)
        .Field("points", &SpriteFile::points)
        .Field("innerRatio", &SpriteFile::innerRatio)
        .Field("pivot", &SpriteFile::pivot)
        .Field("pixelsPerUnit", &SpriteFile::pixelsPerUnit)
        .Field("border", &SpriteFile::border);
  }
};
}  // namespace

// `out` is assigned only at the very end, so a failed parse leaves the caller's spec untouched and
// puts the reason in `error`.
bool ParseShapeSpec(const std::string& text, const std::string& source, ShapeSpec& out, std::string& error) {
  SpriteFile f;
  if (!ReadRecordText(f, text, source, error)) return false;
  // Reported here because Create would silently turn a bad scale into 100.
  if (f.pixelsPerUnit <= 0) {
    error = source + ": field 'pixelsPerUnit': must be positive";
    return false;
  }
  ShapeSpec s;
  s.shape = f.shape;
  s.width = f.size.width;
  s.height = f.size.height;
  s.color = f.color;
  s.radius = f.radius;
  // Without an outline in the file, ShapeSpec's own outline defaults stay in force.
  if (f.outline.set) {
    s.outlineColor = f.outline.color;
    s.outlineWidth = f.outline.width;
  }
  s.label = f.label.text;
  s.labelColorSet = f.label.color.set;
  if (f.label.color.set) s.labelColor = f.label.color.value;
  s.labelSize = f.label.size;
  s.points = f.points;
  s.innerRatio = f.innerRatio;
  s.pivot = f.pivot;
  s.pixelsPerUnit = f.pixelsPerUnit;
  s.border = f.border;
  out = s;
  return true;
}

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
  // The length test must come first, as the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// PNG files and procedural declarations. A file that does not decode or
// parse is reported with its name and loads as a placeholder.
bool AddSpriteLoader() {
  Resources::RegisterLoader<Sprite>(
      {".png", ".sprite.json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<Asset> {
        std::string bytes;
        if (!ReadFile(file, bytes)) {
          Debug::LogError("Sprite \"" + path + "\": cannot read " + file + "; drawing a placeholder");
          return Sprite::Placeholder(path);
        }
        // The file name decides, not the resource path, which carries no extension.
        if (EndsWith(file, ".sprite.json")) {
          ShapeSpec spec;
          std::string err;
          if (!ParseShapeSpec(bytes, file, spec, err)) {
            Debug::LogError("Sprite \"" + path + "\": " + err + "; drawing a placeholder");
            return Sprite::Placeholder(path);
          }
          return MakeProceduralSprite(spec, path);
        }
        auto tex = std::make_shared<Texture2D>();
        std::string err;
        if (!tex->LoadImage(bytes, &err)) {
          Debug::LogError("Sprite \"" + path + "\": " + file + " does not decode as an image (" + err +
                          "); drawing a placeholder");
          return Sprite::Placeholder(path);
        }
        auto s = Sprite::Create(tex);
        s->name = path;
        return s;
      });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterSpriteLoader() { AddSpriteLoader(); }
}  // namespace engine
