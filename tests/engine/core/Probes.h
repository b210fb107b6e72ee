/*
 * Gives tests a readable trace of hook calls: every noted hook appends "<label>.<hook>" to one
 * journal, which tests clear and compare.
 */
#pragma once
// Scripts that record their lifecycle calls into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Script.h"

namespace probes {

// An inline function has one static for the whole program, so all test files share this list and
// entries stay until a test clears them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Script {
  ENGINE_OBJECT(Probe, engine::Script)
 public:
  std::string m_Label;
  int m_Value = 0;
  engine::Ref<engine::GameObject> m_Other;
  engine::Ref<Probe> m_OtherProbe;
  std::vector<engine::Ref<engine::Transform>> m_List;
  engine::EventList m_OnDone;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Noted on request only, as it would otherwise add an entry in every frame.
  void Update() override { if (logUpdates) Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Bump(int by) { m_Value += by; }
  void Poke() { Note("Poke"); }
  void SetLabel(const std::string& s) { m_Label = s; }
  bool logUpdates = false;
  static void Reflect(engine::TypeBuilder<Probe>& t);

  void Note(const std::string& what) {
    // The label is looked up at each call, so entries made before it is set carry the name
    // instead.
    Journal().push_back((m_Label.empty() ? GetName() : m_Label) + "." + what);
  }
};

// Runs before every other script.
class EarlyProbe : public Probe {
  ENGINE_OBJECT(EarlyProbe, Probe)
 public:
  static void Reflect(engine::TypeBuilder<EarlyProbe>& t);
};

}  // namespace probes
