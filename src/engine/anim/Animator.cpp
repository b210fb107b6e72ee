/*
 * Plays an animator controller as a state machine: it keeps a current state with its play time, a
 * map of parameter values, and, during a cross-fade, the state being left. Awake fills the map
 * with the defaults and enters the default state; each Update then advances the times, takes at
 * most one transition and writes the pose to the object. State changes go through Enter, whether
 * they come from a caller or from a transition. The state pointers point into the controller's
 * states list, so that list must stay unchanged while an animator plays it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace engine {

ENGINE_ENUM(AnimatorUpdateMode, {AnimatorUpdateMode::Normal, "Normal"},
            {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})


void Animator::Report(const std::string& message) const {
  // Messages are remembered in a mutable list, so a getter that fails in each frame logs once for
  // this animator, even though it is const.
  if (std::find(m_Reported.begin(), m_Reported.end(), message) != m_Reported.end()) return;
  m_Reported.push_back(message);
  std::string asset = runtimeAnimatorController ? runtimeAnimatorController->path : std::string("<none>");
  Debug::LogError("Animator on '" + GetName() + "' (" + asset + "): " + message);
}

void Animator::Awake() {
  if (!runtimeAnimatorController) return;
  for (auto& p : runtimeAnimatorController->parameters) m_Values[p.name] = p.defaultValue;
  // Entered without a fade or a pose; the pose is first written by the next Update or Play.
  if (auto* s = runtimeAnimatorController->FindState(runtimeAnimatorController->defaultState)) Enter(s, 0, 0);
  m_Initialised = true;
}

void Animator::OnEnable() { World::Current().GetSystem<AnimatorSystem>().Add(this); }

void Animator::OnDisable() {
  if (auto* s = World::Current().FindSystem<AnimatorSystem>()) s->Remove(this);
}

// Finds a parameter by name for the setters and getters, which do nothing or return a zero value
// on null. Float and Int stand in for each other, as both are stored as floats, so GetInteger on a
// Float holding 2.7 gives 2. Bool and Trigger match only themselves.
const AnimatorController::Parameter* Animator::Param(const std::string& name, AnimatorControllerParameterType t) const {
  if (runtimeAnimatorController)
    for (auto& p : runtimeAnimatorController->parameters)
      if (p.name == name) {
        bool numeric = t == AnimatorControllerParameterType::Float || t == AnimatorControllerParameterType::Int;
        bool pnumeric = p.type == AnimatorControllerParameterType::Float || p.type == AnimatorControllerParameterType::Int;
        if (p.type == t || (numeric && pnumeric)) return &p;
        Report("parameter '" + name + "' has another type");
        return nullptr;
      }
  Report("no parameter '" + name + "'");
  return nullptr;
}

void Animator::SetTrigger(const std::string& n) {
  if (Param(n, AnimatorControllerParameterType::Trigger)) m_Values[n] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
  if (Param(n, AnimatorControllerParameterType::Trigger)) m_Values[n] = 0;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (Param(n, AnimatorControllerParameterType::Bool)) m_Values[n] = v ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& n) const {
  return Param(n, AnimatorControllerParameterType::Bool) && m_Values.count(n) && m_Values.at(n) != 0;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (Param(n, AnimatorControllerParameterType::Int)) m_Values[n] = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& n) const {
  return Param(n, AnimatorControllerParameterType::Int) && m_Values.count(n) ? static_cast<int>(m_Values.at(n)) : 0;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (Param(n, AnimatorControllerParameterType::Float)) m_Values[n] = v;
}
float Animator::GetFloat(const std::string& n) const {
  return Param(n, AnimatorControllerParameterType::Float) && m_Values.count(n) ? m_Values.at(n) : 0.f;
}

// Play time grows past the clip's end and is wrapped only here, so normalised time can count whole
// loops.
float Animator::ClipTime(const AnimatorController::State* s, float time) const {
  if (!s || !s->clip) return 0;
  return s->clip->WrapTime(time);
}

// The one place that changes the current state. With a fade, the old state keeps its own time and
// goes on playing underneath; a fade begun during another one drops the older source state.
// Expects a non-null state.
void Animator::Enter(const AnimatorController::State* s, float normalizedTime, float fadeSeconds) {
  if (fadeSeconds > 0 && m_State) {
    m_From = m_State;
    m_FromTime = m_Time;
    m_FadeLeft = m_FadeTotal = fadeSeconds;
  } else {
    m_From = nullptr;
    m_FadeLeft = m_FadeTotal = 0;
  }
  m_State = s;
  float len = s->clip ? s->clip->length : 0;
  // Normalised time becomes seconds here: 0.5 in a clip of 2 seconds starts at 1. A state without
  // a clip starts at 0.
  m_Time = normalizedTime * len;
}

void Animator::Play(const std::string& stateName, int, float normalizedTime) {
  const AnimatorController::State* s =
      runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : nullptr;
  if (!s) {
    Report("no state '" + stateName + "'");
    return;
  }
  Enter(s, std::max(0.f, normalizedTime), 0);
  // Poses the object at once, unlike a cross-fade, which first shows in the next Update.
  ApplyPose();
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int) {
  const AnimatorController::State* s =
      runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : nullptr;
  if (!s) {
    Report("no state '" + stateName + "'");
    return;
  }
  Enter(s, 0, seconds);
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer) {
  // The fraction is of the state being left: 0.25 with a clip of 2 seconds fades for 0.5 seconds.
  // Without a current clip the length is 0, so the switch is immediate.
  float len = m_State && m_State->clip ? m_State->clip->length : 0;
  CrossFadeInFixedTime(stateName, normalizedTransitionDuration * len, layer);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!m_State) return info;
  info.name = m_State->name;
  info.length = m_State->clip ? m_State->clip->length : 0;
  info.loop = m_State->clip && m_State->clip->wrapMode == ClipWrapMode::Loop;
  info.speed = m_State->speed;
  // With a length of 2, a play time of 5 gives 2.5, two whole loops and a half. A state without a
  // length reports 1, as if finished.
  info.normalizedTime = info.length > 0 ? m_Time / info.length : 1;
  return info;
}

// All the conditions must hold, and the exit time too if there is one. A parameter with no stored
// value reads as 0.
bool Animator::Holds(const AnimatorController::Transition& tr) const {
  for (auto& c : tr.conditions) {
    auto it = m_Values.find(c.parameter);
    float v = it == m_Values.end() ? 0 : it->second;
    bool ok = (c.mode == "If" && v != 0) || (c.mode == "IfNot" && v == 0) || (c.mode == "Greater" && v > c.threshold) ||
              (c.mode == "Less" && v < c.threshold) || (c.mode == "Equals" && v == c.threshold) ||
              (c.mode == "NotEqual" && v != c.threshold);
    if (!ok) return false;
  }
  if (tr.hasExitTime) {
    float len = m_State && m_State->clip ? m_State->clip->length : 0;
    float nt = len > 0 ? m_Time / len : 1;
    // The small margin lets a time that float sums left just short of the exit time count as
    // reached.
    if (nt + 1e-5f < tr.exitTime) return false;
  }
  // A transition with neither conditions nor an exit time is never taken.
  return !tr.conditions.empty() || tr.hasExitTime;
}

void Animator::Update(float dt) {
  if (!runtimeAnimatorController) return;
  // Covers a controller assigned after Awake ran without one.
  if (!m_Initialised) Awake();
  if (!m_State) return;
  float d = dt * speed;
  m_Time += d * m_State->speed;
  if (m_From) {
    m_FromTime += d * m_From->speed;
    // The fade runs down by the animator's speed but not by the state's own speed.
    m_FadeLeft -= d;
    if (m_FadeLeft <= 0) m_From = nullptr;
  }
  // Any-state transitions first, then the current state's, in order.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& tr : runtimeAnimatorController->transitions) {
      bool fromHere = pass == 0 ? tr.from == "Any" : tr.from == m_State->name;
      // An any-state transition into the current state is skipped; otherwise a bool that stays
      // true would restart the state in every frame.
      if (!fromHere || (pass == 0 && tr.to == m_State->name) || !Holds(tr)) continue;
      // Only the triggers named by the transition taken are cleared; others stay set for a later
      // one.
      for (auto& c : tr.conditions)
        for (auto& p : runtimeAnimatorController->parameters)
          if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) m_Values[p.name] = 0;
      Enter(runtimeAnimatorController->FindState(tr.to), 0, tr.duration);
      // Ends the outer loop as well, so a single Update can't chain through several states.
      pass = 2;
      break;
    }
  ApplyPose();
}

void Animator::ApplyPose() {
  if (!m_State || !m_State->clip) return;
  const AnimationClip& clip = *m_State->clip;
  // Values line up with the clip's curves by index, which the blend below relies on.
  std::vector<float> values = clip.Evaluate(ClipTime(m_State, m_Time));
  if (m_From && m_From->clip && m_FadeTotal > 0) {
    // Blend the numbers both clips animate from the old state's values.
    float w = 1 - std::clamp(m_FadeLeft / m_FadeTotal, 0.f, 1.f);
    std::vector<float> old = m_From->clip->Evaluate(ClipTime(m_From, m_FromTime));
    // With 0.1 of 0.4 seconds left the weight is 0.75, so an old 2 and a new 6 give 5. Curves
    // found only in the new clip apply at full value at once, and those found only in the old clip
    // are no longer written. "active" isn't blended, being an on/off value.
    for (size_t i = 0; i < clip.curves.size(); ++i)
      for (size_t k = 0; k < m_From->clip->curves.size(); ++k)
        if (clip.curves[i].path == m_From->clip->curves[k].path &&
            clip.curves[i].property == m_From->clip->curves[k].property && clip.curves[i].property != "active")
          values[i] = old[k] + (values[i] - old[k]) * w;
  }
  clip.Apply(*gameObject(), values);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

ENGINE_REGISTER(Animator)

}  // namespace engine
