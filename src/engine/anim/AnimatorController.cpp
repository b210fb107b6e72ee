#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {


const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file) {
  using Json = nlohmann::json;
  auto c = std::make_shared<AnimatorController>();
  try {
    Json j = Json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected an object");
    for (auto f = j.begin(); f != j.end(); ++f)
      if (f.key() != "defaultState" && f.key() != "parameters" && f.key() != "states" && f.key() != "transitions")
        throw std::runtime_error(f.key() + ": unknown field");
    for (auto& p : j.value("parameters", Json::array())) {
      Parameter par;
      par.name = p.at("name").get<std::string>();
      std::string type = p.value("type", "Float");
      if (type == "Float") par.type = AnimatorControllerParameterType::Float;
      else if (type == "Int") par.type = AnimatorControllerParameterType::Int;
      else if (type == "Bool") par.type = AnimatorControllerParameterType::Bool;
      else if (type == "Trigger") par.type = AnimatorControllerParameterType::Trigger;
      else throw std::runtime_error("parameters." + par.name + ".type: unknown value '" + type + "'");
      par.defaultValue = p.contains("default") ? (p["default"].is_boolean() ? (p["default"].get<bool>() ? 1.f : 0.f)
                                                                            : p["default"].get<float>())
                                               : 0.f;
      c->parameters.push_back(par);
    }
    for (auto& s : j.value("states", Json::array())) {
      State st;
      st.name = s.at("name").get<std::string>();
      st.speed = s.value("speed", 1.f);
      if (s.contains("clip")) {
        std::string clip = s["clip"].get<std::string>();
        st.clip = Resources::Load<AnimationClip>(clip);
        if (!st.clip) throw std::runtime_error("states." + st.name + ".clip: cannot load '" + clip + "'");
      }
      c->states.push_back(std::move(st));
    }
    for (auto& t : j.value("transitions", Json::array())) {
      Transition tr;
      tr.from = t.at("from").get<std::string>();
      tr.to = t.at("to").get<std::string>();
      if (!c->FindState(tr.to)) throw std::runtime_error("transitions: no state '" + tr.to + "'");
      if (tr.from != "Any" && !c->FindState(tr.from)) throw std::runtime_error("transitions: no state '" + tr.from + "'");
      tr.hasExitTime = t.value("hasExitTime", false);
      tr.exitTime = t.value("exitTime", 1.f);
      tr.duration = t.value("duration", 0.f);
      for (auto& cond : t.value("conditions", Json::array())) {
        Condition cd;
        cd.parameter = cond.at("parameter").get<std::string>();
        cd.mode = cond.value("mode", "If");
        cd.threshold = cond.value("threshold", 0.f);
        static const char* modes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
        if (std::none_of(std::begin(modes), std::end(modes), [&](const char* m) { return cd.mode == m; }))
          throw std::runtime_error("transitions: unknown condition mode '" + cd.mode + "'");
        tr.conditions.push_back(cd);
      }
      c->transitions.push_back(std::move(tr));
    }
    c->defaultState = j.value("defaultState", c->states.empty() ? std::string() : c->states.front().name);
    if (!c->defaultState.empty() && !c->FindState(c->defaultState))
      throw std::runtime_error("defaultState: no state '" + c->defaultState + "'");
  } catch (const std::exception& e) {
    Debug::LogError("Animator controller " + file + ": " + e.what());
    return nullptr;
  }
  return c;
}

namespace {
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
