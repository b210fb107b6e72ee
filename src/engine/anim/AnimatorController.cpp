/*
 * Turns controller JSON into an AnimatorController and registers the loader for such files. The
 * text is first read into plain records that mirror the JSON, then Parse checks and copies them
 * into the asset's own types, loading the clips on the way. Parameters and states come before
 * transitions, because a transition's ends are looked up among the states already added. A failure
 * at either stage is logged and gives null, so no half-built controller gets out.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace engine {


// Returns the first match, so a later state with the same name can't be reached by name. The
// pointer is into the states vector and dies if that vector grows or is replaced; Animator keeps
// such pointers between frames.
const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

ENGINE_ENUM(AnimatorControllerParameterType, {AnimatorControllerParameterType::Float, "Float"},
            {AnimatorControllerParameterType::Int, "Int"}, {AnimatorControllerParameterType::Bool, "Bool"},
            {AnimatorControllerParameterType::Trigger, "Trigger"})

namespace {
// The controller file: {"defaultState": name, "parameters": [...], "states": [...], "transitions": [...]}.
struct ParameterFile {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  Json defaultValue;  // a number, or true/false for a Bool
  static void Reflect(TypeBuilder<ParameterFile>& t) {
    t.Field("name", &ParameterFile::name).Field("type", &ParameterFile::type).Field("default", &ParameterFile::defaultValue);
  }
};
struct StateFile {
  std::string name;
  float speed = 1;
  // Resource path of the clip; empty means a state that plays nothing.
  std::string clip;
  static void Reflect(TypeBuilder<StateFile>& t) {
    t.Field("name", &StateFile::name).Field("speed", &StateFile::speed).Field("clip", &StateFile::clip);
  }
};
struct ConditionFile {
  std::string parameter;
  // With this default a condition may give just the parameter, which suits triggers and bools.
  std::string mode = "If";
  float threshold = 0;
  static void Reflect(TypeBuilder<ConditionFile>& t) {
    t.Field("parameter", &ConditionFile::parameter).Field("mode", &ConditionFile::mode).Field("threshold", &ConditionFile::threshold);
  }
};
struct TransitionFile {
  std::string from, to;
  bool hasExitTime = false;
  // An exit time of 1 is the end of the source clip's first run, and it counts only when
  // hasExitTime is set. A duration of 0 switches without a fade.
  float exitTime = 1, duration = 0;
  std::vector<ConditionFile> conditions;
  static void Reflect(TypeBuilder<TransitionFile>& t) {
    t.Field("from", &TransitionFile::from)
        .Field("to", &TransitionFile::to)
        .Field("hasExitTime", &TransitionFile::hasExitTime)
        .Field("exitTime", &TransitionFile::exitTime)
        .Field("duration", &TransitionFile::duration)
        .Field("conditions", &TransitionFile::conditions);
  }
};
struct ControllerFile {
  std::string defaultState;
  std::vector<ParameterFile> parameters;
  std::vector<StateFile> states;
  std::vector<TransitionFile> transitions;
  static void Reflect(TypeBuilder<ControllerFile>& t) {
    t.Field("defaultState", &ControllerFile::defaultState)
        .Field("parameters", &ControllerFile::parameters)
        .Field("states", &ControllerFile::states)
        .Field("transitions", &ControllerFile::transitions);
  }
};
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file) {
  ControllerFile f;
  std::string error;
  const std::string source = "Animator controller " + file;
  // Text that can't be read into the records is reported with the reader's own message; the checks
  // below throw instead, and the catch adds the file name.
  if (!ReadRecordText(f, text, source, error)) {
    Debug::LogError(error);
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  try {
    for (auto& p : f.parameters) {
      if (p.name.empty()) throw std::runtime_error("parameters: a parameter without a name");
      Parameter par;
      par.name = p.name;
      par.type = p.type;
      // Every parameter type is held as a float, so true becomes 1 and false 0. A default that was
      // left out is null and keeps 0, while a string, array or object is rejected.
      if (p.defaultValue.is_boolean()) par.defaultValue = p.defaultValue.get<bool>() ? 1.f : 0.f;
      else if (p.defaultValue.is_number()) par.defaultValue = p.defaultValue.get<float>();
      else if (!p.defaultValue.is_null())
        throw std::runtime_error("parameters." + par.name + ".default: expected a number or true/false");
      c->parameters.push_back(par);
    }
    for (auto& s : f.states) {
      if (s.name.empty()) throw std::runtime_error("states: a state without a name");
      State st;
      st.name = s.name;
      st.speed = s.speed;
      if (!s.clip.empty()) {
        // A clip that is named but can't be loaded fails the whole controller, rather than leaving
        // a state that silently does nothing.
        st.clip = Resources::Load<AnimationClip>(s.clip);
        if (!st.clip) throw std::runtime_error("states." + st.name + ".clip: cannot load '" + s.clip + "'");
      }
      c->states.push_back(std::move(st));
    }
    // These must match the strings Animator::Holds compares; a mode missing there would never
    // hold.
    static const char* modes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    for (auto& t : f.transitions) {
      Transition tr;
      tr.from = t.from;
      tr.to = t.to;
      // Animator enters the target of a transition without a null check, so this test is what
      // keeps that lookup from failing. "Any" is accepted as a source without being a state, but
      // not as a target.
      if (!c->FindState(tr.to)) throw std::runtime_error("transitions: no state '" + tr.to + "'");
      if (tr.from != "Any" && !c->FindState(tr.from)) throw std::runtime_error("transitions: no state '" + tr.from + "'");
      tr.hasExitTime = t.hasExitTime;
      tr.exitTime = t.exitTime;
      tr.duration = t.duration;
      for (auto& cond : t.conditions) {
        if (std::none_of(std::begin(modes), std::end(modes), [&](const char* m) { return cond.mode == m; }))
          throw std::runtime_error("transitions: unknown condition mode '" + cond.mode + "'");
        tr.conditions.push_back({cond.parameter, cond.mode, cond.threshold});
      }
      c->transitions.push_back(std::move(tr));
    }
    // The file's own choice wins, then the first state listed, then an empty name when there are
    // no states. With an empty default, Awake normally finds no state and Update does nothing
    // until Play or a cross-fade enters one.
    c->defaultState = !f.defaultState.empty() ? f.defaultState : c->states.empty() ? std::string() : c->states.front().name;
    if (!c->defaultState.empty() && !c->FindState(c->defaultState))
      throw std::runtime_error("defaultState: no state '" + c->defaultState + "'");
  } catch (const std::exception& e) {
    Debug::LogError(source + ": " + e.what());
    return nullptr;
  }
  return c;
}

namespace {
// Ties the file suffix to Parse. A file that can't be read is logged here, and a malformed one by
// Parse; both give a null asset.
bool AddAnimatorControllerLoader() {
  Resources::RegisterLoader<AnimatorController>({".controller.json"}, [](const std::string& file, const std::string&) {
    std::string text;
    if (!ReadFile(file, text)) {
      Debug::LogError("Animator controller " + file + ": cannot be read");
      return std::shared_ptr<Asset>();
    }
    return std::static_pointer_cast<Asset>(AnimatorController::Parse(text, file));
  });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterAnimatorControllerLoader() { AddAnimatorControllerLoader(); }
}  // namespace engine
