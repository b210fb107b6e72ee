#pragma once
// An animator controller asset, from "<path>.controller.json": named
// states playing clips, parameters (trigger, bool, int, float) and
// transitions on conditions with an optional exit time:
//
//   {"defaultState": "None",
//    "parameters": [{"name": "Cut", "type": "Trigger"}, {"name": "speed", "type": "Float", "default": 1}],
//    "states": [{"name": "None", "clip": "Anim/Idle", "speed": 1}, {"name": "Cut", "clip": "Anim/Cut"}],
//    "transitions": [{"from": "Any", "to": "Cut", "conditions": [{"parameter": "Cut", "mode": "If"}]},
//                    {"from": "Cut", "to": "None", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}
//
// Condition modes: If, IfNot (bools and triggers), Greater, Less (numbers),
// Equals, NotEqual (ints).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

class AnimatorController : public Asset {
 public:
  struct Parameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultValue = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
  };
  struct Condition {
    std::string parameter;
    std::string mode;  // If, IfNot, Greater, Less, Equals, NotEqual
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // a state name or "Any"
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // seconds of cross-fade
  };
  std::string defaultState;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;

  // The state of that name (null when none).
  const State* FindState(const std::string& name) const;
  // A controller from the JSON text of `file`, its clips loaded; null (and one error naming the file) when malformed.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file);
};

}  // namespace engine
