#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/render/LabelFont.h"
#include "engine/render/ProceduralSprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  auto s = std::make_shared<Sprite>();
  if (texture && (rect.width <= 0 || rect.height <= 0))
    rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(const std::string& name, int width, int height) {
  auto tex = std::make_shared<Texture2D>(width, height);
  const int cell = 10;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      tex->SetPixel32(x, y, ((x / cell) + (y / cell)) % 2 ? Color32{0, 0, 0} : Color32{255, 0, 255});
  // The name, last path element, on a white band across the middle.
  std::string label = name;
  if (auto slash = label.rfind('/'); slash != std::string::npos) label = label.substr(slash + 1);
  if (!label.empty()) {
    int bandH = std::max(12, height / 4);
    int y0 = height / 2 - bandH / 2;
    for (int y = y0; y < y0 + bandH; ++y)
      for (int x = 0; x < width; ++x) tex->SetPixel32(x, y, {255, 255, 255});
    float px = LabelFont::FitHeight(label, bandH * 0.8f, width * 0.92f, static_cast<float>(bandH));
    LabelFont::DrawCentered(*tex, label, px, width / 2.f, y0 + bandH / 2.f, Color::black());
  }
  auto s = Create(tex);
  s->name = name;
  s->path = name;
  s->isPlaceholder = true;
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadOrPlaceholder(const std::string& path) {
  if (auto s = Resources::Load<Sprite>(path)) return s;
  return Placeholder(path);
}

void FieldTraits<std::shared_ptr<Sprite>, void>::Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx) {
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Fail("expected a sprite resource path, got " + detail::JsonKind(j));
  std::string path = j.get<std::string>();
  if (path.empty()) return;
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

float SdBox(Vector2 p, Vector2 half, float r) {
  Vector2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vector2 mq{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return mq.magnitude() + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Exact signed distance to a closed polygon (negative inside).
float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = (p - v[0]).sqrMagnitude();
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    float t = Mathf::Clamp01(Vector2::Dot(w, e) / std::max(e.sqrMagnitude(), 1e-12f));
    d = std::min(d, (w - e * t).sqrMagnitude());
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return (inside ? -1.f : 1.f) * std::sqrt(d);
}

std::vector<Vector2> ShapePolygon(const ShapeSpec& s, Vector2 half) {
  std::vector<Vector2> v;
  using S = ShapeSpec::Shape;
  switch (s.shape) {
    case S::Triangle: v = {{-half.x, -half.y}, {half.x, -half.y}, {0, half.y}}; break;
    case S::Diamond: v = {{0, -half.y}, {half.x, 0}, {0, half.y}, {-half.x, 0}}; break;
    case S::Star: {
      int n = std::max(3, s.points);
      for (int i = 0; i < 2 * n; ++i) {
        float a = Mathf::PI / 2 + i * Mathf::PI / n;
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
      for (auto& p : raw)
        v.push_back({(p.x - (minX + maxX) / 2) / (maxX - minX) * 2 * half.x,
                     (p.y - (minY + maxY) / 2) / (maxY - minY) * 2 * half.y});
      break;
    }
    default: break;
  }
  return v;
}

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

bool ShapeSpec::ShapeFromName(const std::string& n, Shape& out) {
  static const std::pair<const char*, Shape> names[] = {
      {"rect", Shape::Rect},         {"roundedRect", Shape::RoundedRect}, {"circle", Shape::Circle},
      {"ellipse", Shape::Ellipse},   {"triangle", Shape::Triangle},       {"diamond", Shape::Diamond},
      {"star", Shape::Star},         {"heart", Shape::Heart},             {"capsule", Shape::Capsule}};
  for (auto& [name, s] : names)
    if (n == name) {
      out = s;
      return true;
    }
  return false;
}

std::shared_ptr<Sprite> MakeProceduralSprite(const ShapeSpec& s, const std::string& name) {
  int W = std::clamp(s.width, 1, 4096), H = std::clamp(s.height, 1, 4096);
  auto tex = std::make_shared<Texture2D>(W, H);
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
        case S::Rect: d = SdBox(p, half + Vector2{0.5f, 0.5f}, 0); break;
        case S::RoundedRect: d = SdBox(p, half, std::clamp(s.radius, 0.f, std::min(half.x, half.y))); break;
        case S::Capsule: d = SdBox(p, half, std::min(half.x, half.y)); break;
        case S::Circle: d = p.magnitude() - std::min(half.x, half.y); break;
        case S::Ellipse: {
          float k = Vector2{p.x / half.x, p.y / half.y}.magnitude();
          d = (k - 1) * std::min(half.x, half.y);
          break;
        }
        default: d = SdPolygon(p, poly); break;
      }
      float outer = Mathf::Clamp01(0.5f - d);
      if (outer <= 0) continue;
      Color32 c = fill;
      if (ow > 0) {
        float inner = Mathf::Clamp01(0.5f - (d + ow));
        c = {static_cast<uint8_t>(line.r + (fill.r - line.r) * inner),
             static_cast<uint8_t>(line.g + (fill.g - line.g) * inner),
             static_cast<uint8_t>(line.b + (fill.b - line.b) * inner),
             static_cast<uint8_t>(line.a + (fill.a - line.a) * inner)};
      }
      c.a = static_cast<uint8_t>(c.a * outer + 0.5f);
      tex->SetPixel32(x, y, c);
    }
  if (!s.label.empty()) {
    Color lc = s.labelColorSet ? s.labelColor : (Luminance(s.color) > 0.55f ? Color::black() : Color::white());
    // The label keeps inside the shape's inner box.
    float inset = (s.shape == S::Rect || s.shape == S::RoundedRect || s.shape == S::Capsule) ? 0.86f : 0.62f;
    float maxH = s.labelSize > 0 ? s.labelSize : H * 0.42f;
    float px = LabelFont::FitHeight(s.label, maxH, W * inset - 2 * ow, H * inset - 2 * ow);
    float cy = H / 2.f - (s.shape == S::Triangle ? H * 0.14f : s.shape == S::Heart ? H * 0.05f : 0.f);
    LabelFont::DrawCentered(*tex, s.label, px, W / 2.f, cy, lc);
  }
  auto sprite = Sprite::Create(tex, {}, s.pivot, s.pixelsPerUnit, s.border);
  sprite->name = name;
  return sprite;
}

bool ParseShapeSpec(const std::string& text, ShapeSpec& out, std::string& error) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  ShapeSpec s;
  auto color = [&](const Json& v, const char* field, Color& c) {
    if (v.is_string() && Color::TryParseHtml(v.get<std::string>(), c)) return true;
    if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
        std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
      c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
      return true;
    }
    error = std::string("field '") + field + "': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  };
  auto number = [&](const Json& v, const char* field, float& f) {
    if (!v.is_number()) {
      error = std::string("field '") + field + "': expected a number";
      return false;
    }
    f = v.get<float>();
    return true;
  };
  auto vec = [&](const Json& v, const char* field, float* f, size_t n) {
    if (!v.is_array() || v.size() != n || !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
      error = std::string("field '") + field + "': expected " + std::to_string(n) + " numbers";
      return false;
    }
    for (size_t i = 0; i < n; ++i) f[i] = v[i].get<float>();
    return true;
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "shape") {
      if (!v.is_string() || !ShapeSpec::ShapeFromName(v.get<std::string>(), s.shape)) {
        error = "field 'shape': unknown shape " + v.dump() +
                " (one of: rect, roundedRect, circle, ellipse, triangle, diamond, star, heart, capsule)";
        return false;
      }
    } else if (k == "size") {
      float f[2];
      if (!vec(v, "size", f, 2)) return false;
      if (f[0] < 1 || f[1] < 1 || f[0] > 4096 || f[1] > 4096) {
        error = "field 'size': each side must be 1..4096 pixels";
        return false;
      }
      s.width = static_cast<int>(std::lround(f[0]));
      s.height = static_cast<int>(std::lround(f[1]));
    } else if (k == "color") {
      if (!color(v, "color", s.color)) return false;
    } else if (k == "radius") {
      if (!number(v, "radius", s.radius)) return false;
    } else if (k == "outline") {
      if (!v.is_object()) {
        error = "field 'outline': expected {\"color\", \"width\"}";
        return false;
      }
      for (auto o = v.begin(); o != v.end(); ++o) {
        if (o.key() == "color") {
          if (!color(o.value(), "outline.color", s.outlineColor)) return false;
        } else if (o.key() == "width") {
          if (!number(o.value(), "outline.width", s.outlineWidth)) return false;
        } else {
          error = "field 'outline." + o.key() + "': unknown field";
          return false;
        }
      }
      if (!v.contains("width")) s.outlineWidth = 3;
    } else if (k == "label") {
      if (v.is_string()) {
        s.label = v.get<std::string>();
      } else if (v.is_object()) {
        for (auto o = v.begin(); o != v.end(); ++o) {
          if (o.key() == "text" && o.value().is_string()) s.label = o.value().get<std::string>();
          else if (o.key() == "color") {
            if (!color(o.value(), "label.color", s.labelColor)) return false;
            s.labelColorSet = true;
          } else if (o.key() == "size") {
            if (!number(o.value(), "label.size", s.labelSize)) return false;
          } else {
            error = "field 'label." + o.key() + "': unknown field or wrong type";
            return false;
          }
        }
      } else {
        error = "field 'label': expected a text or {\"text\", \"color\", \"size\"}";
        return false;
      }
    } else if (k == "points") {
      float f;
      if (!number(v, "points", f)) return false;
      s.points = static_cast<int>(f);
    } else if (k == "innerRatio") {
      if (!number(v, "innerRatio", s.innerRatio)) return false;
    } else if (k == "pivot") {
      float f[2];
      if (!vec(v, "pivot", f, 2)) return false;
      s.pivot = {f[0], f[1]};
    } else if (k == "pixelsPerUnit") {
      if (!number(v, "pixelsPerUnit", s.pixelsPerUnit)) return false;
      if (s.pixelsPerUnit <= 0) {
        error = "field 'pixelsPerUnit': must be positive";
        return false;
      }
    } else if (k == "border") {
      float f[4];
      if (!vec(v, "border", f, 4)) return false;
      s.border = {f[0], f[1], f[2], f[3]};
    } else {
      error = "field '" + k + "': unknown field";
      return false;
    }
  }
  out = s;
  return true;
}

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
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
        if (EndsWith(file, ".sprite.json")) {
          ShapeSpec spec;
          std::string err;
          if (!ParseShapeSpec(bytes, spec, err)) {
            Debug::LogError("Sprite \"" + path + "\": " + file + ": " + err + "; drawing a placeholder");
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
