#pragma once
// Animator: named states playing clips, parameters (trigger, bool, int,
// float) and transitions on conditions with an optional exit time, from an
// "<path>.controller.json" asset:
//
//   {"defaultState": "None",
//    "parameters": [{"name": "Cut", "type": "Trigger"}, {"name": "speed", "type": "Float", "default": 1}],
//    "states": [{"name": "None", "clip": "Anim/Idle", "speed": 1}, {"name": "Cut", "clip": "Anim/Cut"}],
//    "transitions": [{"from": "Any", "to": "Cut", "conditions": [{"parameter": "Cut", "mode": "If"}]},
//                    {"from": "Cut", "to": "None", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}
//
// Condition modes: If, IfNot (bools and triggers), Greater, Less (numbers),
// Equals, NotEqual (ints). A transition taken consumes its triggers. A
// state loops when its clip's wrap mode is Loop. A cross-fade blends the
// animated numbers from the old state's values over its duration.
//
// Animation: the legacy one-clip player (Play, Stop, isPlaying, wrap mode).
// Both advance in the animate phase by scaled time (or unscaled).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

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

  const State* FindState(const std::string& name) const;
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file);
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // whole loops plus the fraction
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
  ENGINE_OBJECT(Animator, Behaviour)
 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1);
  void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return m_FadeLeft > 0 && layer == 0; }

  // Advances by `dt` seconds (times speed), takes due transitions, applies.
  void Update(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Animator>& t);

 private:
  const AnimatorController::Parameter* Param(const std::string& name, AnimatorControllerParameterType t) const;
  bool Holds(const AnimatorController::Transition& tr) const;
  void Enter(const AnimatorController::State* s, float normalizedTime, float fadeSeconds);
  float ClipTime(const AnimatorController::State* s, float time) const;
  void ApplyPose();
  void Report(const std::string& message) const;

  std::map<std::string, float> m_Values;
  const AnimatorController::State* m_State = nullptr;
  float m_Time = 0;
  const AnimatorController::State* m_From = nullptr;
  float m_FromTime = 0, m_FadeLeft = 0, m_FadeTotal = 0;
  bool m_Initialised = false;
  mutable std::vector<std::string> m_Reported;
};

// Legacy one-clip player.
class Animation : public Behaviour {
  ENGINE_OBJECT(Animation, Behaviour)
 public:
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;
  ClipWrapMode wrapMode = ClipWrapMode::Default;  // Default: the clip's own
  bool unscaledTime = false;

  bool Play();
  void Stop();
  bool isPlaying() const { return m_Playing; }
  float time() const { return m_Time; }
  void SetTime(float t) { m_Time = t; }
  // Advances by `dt` seconds and applies the clip.
  void Update(float dt);

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Animation>& t);

 private:
  bool m_Playing = false;
  float m_Time = 0;
};

class AnimatorSystem : public WorldSystem {
 public:
  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  void Animate() override;

 private:
  std::vector<Ref<Behaviour>> m_Items;
};

}  // namespace engine
