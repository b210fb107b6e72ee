#pragma once
// Property animation clips, loaded from "<path>.anim.json":
//
//   {"length": 1, "wrapMode": "Loop",
//    "curves": [{"path": "Knife", "property": "localPosition.x", "keys": [[0, 0], [0.5, 2], [1, 0]]},
//               {"path": "", "property": "color.a", "keys": [[0, 1], [1, 0]]},
//               {"path": "Spark", "property": "active", "keys": [[0, 0], [0.5, 1]]}]}
//
// `path` names an object under the animated one ("" is the object itself).
// Properties: localPosition[.x|.y|.z], localScale[.x|.y|.z] (no axis: all
// three), localEulerAngles[.x|.y|.z], color[.r|.g|.b|.a] (the first
// component with a reflected "color" field) and active (>= 0.5 is on).
// Keys interpolate linearly; "active" steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class GameObject;

enum class ClipWrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationCurveBinding {
  std::string path;
  std::string property;
  std::vector<std::pair<float, float>> keys;  // (time, value), by time
  // The value at clip time `t`: linear between keys, held before the first and after the last ("active" steps).
  float Evaluate(float t) const;
};

class AnimationClip : public Asset {
 public:
  std::string name;
  float length = 0;
  ClipWrapMode wrapMode = ClipWrapMode::Once;
  std::vector<AnimationCurveBinding> curves;

  // Clip time for `time` seconds of play under `mode` (the clip's own when
  // Default).
  float WrapTime(float time, ClipWrapMode mode = ClipWrapMode::Default) const;
  // One value per curve at clip time `t`.
  std::vector<float> Evaluate(float t) const;
  // Writes values (from Evaluate) onto `root`'s hierarchy. A missing path
  // or an unknown property is reported once per clip.
  void Apply(GameObject& root, const std::vector<float>& values) const;
  // Applies the clip at clip time `t` to `root`'s hierarchy.
  void SampleAnimation(GameObject& root, float t) const { Apply(root, Evaluate(t)); }

  // A clip from the JSON text of `file`; null (and one error naming the file) when it is malformed.
  static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& file);

 private:
  void Report(const std::string& message) const;
  mutable std::vector<std::string> m_Reported;
};

}  // namespace engine
