#pragma once
// Animator: plays the states of its controller (AnimatorController.h). A
// transition taken consumes its triggers. A state loops when its clip's wrap
// mode is Loop. A cross-fade blends the animated numbers from the old
// state's values over its duration. Advances in the animate phase by scaled
// time (or unscaled).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // whole loops plus the fraction
  float length = 0;
  float speed = 1;
  bool loop = false;
  // Whether the state is called `n`.
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
  ENGINE_OBJECT(Animator, Behaviour)
 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Enters a state at once at `normalizedTime` and applies it; an unknown state is reported once.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  // Cross-fades to a state over a fraction of the current state's length.
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1);
  // Cross-fades to a state over `seconds` (scaled by speed).
  void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1);

  // Sets a trigger; the next transition it allows consumes it.
  void SetTrigger(const std::string& name);
  // Clears a trigger that no transition took.
  void ResetTrigger(const std::string& name);
  // Sets a bool parameter; an unknown name or another type is reported once.
  void SetBool(const std::string& name, bool v);
  // A bool parameter (false when unknown).
  bool GetBool(const std::string& name) const;
  // Sets an int parameter; an unknown name or another type is reported once.
  void SetInteger(const std::string& name, int v);
  // An int parameter (0 when unknown).
  int GetInteger(const std::string& name) const;
  // Sets a float parameter; an unknown name or another type is reported once.
  void SetFloat(const std::string& name, float v);
  // A float parameter (0 when unknown).
  float GetFloat(const std::string& name) const;

  // The current state: its name, normalised time (loops counted), length and speed.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // Cross-fading from the previous state (layer 0 only).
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

}  // namespace engine
