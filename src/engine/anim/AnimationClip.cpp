/*
 * Holds keyed curves, evaluates them at a time and writes the results onto an object tree. Parse
 * builds a clip from JSON and sorts each curve's keys, which the lookup in
 * AnimationCurveBinding::Evaluate depends on. AnimationClip::Evaluate returns one value per curve
 * and Apply consumes them by the same index, so the order of curves must not change between the
 * two calls. Curves that cannot be applied are reported and skipped while the rest still take
 * effect.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipWrapModeNames.h"
#include "engine/core/FileIO.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"

namespace engine {

float AnimationCurveBinding::Evaluate(float t) const {
  // A curve without keys gives 0. Outside the key range the nearest end value holds, so nothing is
  // extrapolated.
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // Finds the first key later than t. The two returns above leave t strictly between the first and
  // last key, so this key exists and has one before it.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.first; });
  auto& b = *it;
  auto& a = *(it - 1);
  // An on/off value holds until its next key. Blending from 1 to 0 would cross the 0.5 threshold
  // in Apply halfway between the keys, too early.
  if (property == "active") return a.second;
  float span = b.first - a.first;
  // Linear blend: keys (1, 10) and (3, 20) at t = 1.5 give 10 + 10 * 0.5 / 2 = 12.5.
  return span <= 0 ? b.second : a.second + (b.second - a.second) * (t - a.first) / span;
}

float AnimationClip::WrapTime(float time, ClipWrapMode mode) const {
  if (mode == ClipWrapMode::Default) mode = wrapMode;
  // Also keeps a zero length away from fmod, which would return NaN.
  if (length <= 0) return 0;
  switch (mode) {
    // With length 2, time 3.5 loops to 1.5, while the clamping default stays at 2. A time of
    // exactly 2 loops back to 0.
    case ClipWrapMode::Loop: return std::fmod(std::max(0.f, time), length);
    case ClipWrapMode::PingPong: return Mathf::PingPong(std::max(0.f, time), length);
    default: return std::clamp(time, 0.f, length);
  }
}

std::vector<float> AnimationClip::Evaluate(float t) const {
  std::vector<float> v;
  v.reserve(curves.size());
  for (auto& c : curves) v.push_back(c.Evaluate(t));
  return v;
}

// Remembers each message per clip. Apply can run every frame, and one missing object would
// otherwise fill the log.
void AnimationClip::Report(const std::string& message) const {
  if (std::find(m_Reported.begin(), m_Reported.end(), message) != m_Reported.end()) return;
  m_Reported.push_back(message);
  Debug::LogError("Animation clip '" + (path.empty() ? name : path) + "': " + message);
}

namespace {
bool SetAxis(Vector3& v, const std::string& axis, float value) {
  // An empty axis sets all three components, which allows a uniform "localScale". Apply refuses
  // the empty axis for position and angles.
  if (axis.empty()) v = {value, value, value};
  else if (axis == "x") v.x = value;
  else if (axis == "y") v.y = value;
  else if (axis == "z") v.z = value;
  else return false;
  return true;
}
}  // namespace

void AnimationClip::Apply(GameObject& root, const std::vector<float>& values) const {
  // Stops at the shorter of the two lists, so a short value list leaves the remaining curves
  // unapplied.
  for (size_t i = 0; i < curves.size() && i < values.size(); ++i) {
    const auto& c = curves[i];
    float value = values[i];
    Transform* t = c.path.empty() ? root.transform() : root.transform()->Find(c.path);
    if (!t) {
      Report("no object '" + c.path + "' under '" + root.name() + "'");
      continue;
    }
    // "localPosition.x" splits into "localPosition" and "x". Without a dot, find returns npos and
    // the whole text becomes the property.
    auto dot = c.property.find('.');
    std::string prop = c.property.substr(0, dot);
    std::string axis = dot == std::string::npos ? "" : c.property.substr(dot + 1);
    bool ok = true;
    if (prop == "active") {
      if (axis.empty()) t->gameObject()->SetActive(value >= 0.5f);
      else ok = false;
    } else if (prop == "localPosition") {
      // The current vector is read first and one axis replaced, so separate x, y and z curves
      // combine and an axis without a curve keeps its value.
      Vector3 p = t->localPosition();
      if ((ok = !axis.empty() && SetAxis(p, axis, value))) t->SetLocalPosition(p);
    } else if (prop == "localScale") {
      Vector3 s = t->localScale();
      if ((ok = SetAxis(s, axis, value))) t->SetLocalScale(s);
    } else if (prop == "localEulerAngles") {
      Vector3 e = t->localEulerAngles();
      if ((ok = !axis.empty() && SetAxis(e, axis, value))) t->SetLocalEulerAngles(e);
    } else if (prop == "color") {
      Component* target = nullptr;
      // The first component with a colour field named "color" receives the value; others on the
      // same object stay unchanged.
      for (auto& comp : t->gameObject()->components())
        if (GetFieldValue<Color>(*comp, "color")) {
          target = comp.get();
          break;
        }
      if (!target) {
        Report("no component with a colour on '" + t->gameObject()->name() + "'");
        continue;
      }
      Color col = *GetFieldValue<Color>(*target, "color");
      if (axis == "r") col.r = value;
      else if (axis == "g") col.g = value;
      else if (axis == "b") col.b = value;
      else if (axis == "a") col.a = value;
      else ok = false;
      if (ok) SetFieldValue(*target, "color", col);
    } else {
      ok = false;
    }
    if (!ok) Report("unknown property '" + c.property + "'");
  }
}

namespace {
// The clip file: {"length": seconds, "wrapMode": name,
//  "curves": [{"path": "Child/Path", "property": "localPosition.x", "keys": [[time, value], ...]}]}
struct ClipCurveFile {
  std::string path;
  std::string property;
  std::vector<Vector2> keys;  // (time, value)
  static void Reflect(TypeBuilder<ClipCurveFile>& t) {
    t.Field("path", &ClipCurveFile::path).Field("property", &ClipCurveFile::property).Field("keys", &ClipCurveFile::keys);
  }
};
struct ClipFile {
  // NaN marks a missing length, so a length of 0 written in the file is kept as 0.
  float length = std::nanf("");  // absent: the last key's time
  ClipWrapMode wrapMode = ClipWrapMode::Once;
  std::vector<ClipCurveFile> curves;
  static void Reflect(TypeBuilder<ClipFile>& t) {
    t.Field("length", &ClipFile::length).Field("wrapMode", &ClipFile::wrapMode).Field("curves", &ClipFile::curves);
  }
};
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& file) {
  ClipFile f;
  std::string error;
  if (!ReadRecordText(f, text, "Animation clip " + file, error)) {
    Debug::LogError(error);
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->wrapMode = f.wrapMode;
  float maxKey = 0;
  for (size_t i = 0; i < f.curves.size(); ++i) {
    ClipCurveFile& c = f.curves[i];
    // One curve without a property rejects the whole clip. An unknown property name passes here
    // and is reported only by Apply.
    if (c.property.empty()) {
      Debug::LogError("Animation clip " + file + ": field 'curves[" + std::to_string(i) + "]': no property");
      return nullptr;
    }
    AnimationCurveBinding b;
    b.path = std::move(c.path);
    b.property = std::move(c.property);
    for (const Vector2& k : c.keys) b.keys.emplace_back(k.x, k.y);
    // A stable sort keeps keys of equal time in file order, so such a pair between other keys
    // makes a jump: with (1, 0) then (1, 5), the curve nears 0 before time 1 and is 5 at it.
    std::stable_sort(b.keys.begin(), b.keys.end(), [](auto& a, auto& o) { return a.first < o.first; });
    // The last key is the latest only after the sort. With no keys at all maxKey stays 0, and so
    // does a length derived from it.
    if (!b.keys.empty()) maxKey = std::max(maxKey, b.keys.back().first);
    clip->curves.push_back(std::move(b));
  }
  clip->length = std::isnan(f.length) ? maxKey : f.length;
  return clip;
}

namespace {
bool AddAnimationClipLoader() {
  Resources::RegisterLoader<AnimationClip>({".anim.json"}, [](const std::string& file, const std::string& path) {
    std::string text;
    if (!ReadFile(file, text)) {
      Debug::LogError("Animation clip " + file + ": cannot be read");
      return std::shared_ptr<Asset>();
    }
    auto c = AnimationClip::Parse(text, file);
    // The name is the part after the last slash: "fx/glow" becomes "glow", and a path without a
    // slash is used whole.
    if (c) c->name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    return std::static_pointer_cast<Asset>(c);
  });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterAnimationClipLoader() { AddAnimationClipLoader(); }
}  // namespace engine
