/*
 * Starts, stops and counts a script's own routines. The world's scheduler starts them, while
 * m_Routines shares their states so that the script can find and end them later. Finished states
 * may stay in that list until the next start, so its readers test finished().
 */
#include "engine/core/Script.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineInternal.h"
#include "engine/core/World.h"

namespace engine {

Script::~Script() {
  StopAllCoroutines();
  m_Script = nullptr;
}

Coroutine Script::StartCoroutine(Routine routine) {
  if (!routine) return {};
  if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      (gameObject() ? gameObject()->name() : std::string("?")) + "' is inactive!");
    return {};
  }
  auto* world = World::CurrentOrNull();
  if (!world) return {};
  // Drop finished entries so long-lived scripts do not grow the list.
  std::erase_if(m_Routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished(); });
  auto state = world->routines().Start(std::move(routine), this);
  if (!state) return {};
  // A routine without a wait can already be over when Start returns, and needs no tracking.
  if (!state->finished()) m_Routines.push_back(state);
  return Coroutine(state);
}

void Script::StopCoroutine(const Coroutine& c) {
  if (!c) return;
  auto& s = c.state();
  if (std::find(m_Routines.begin(), m_Routines.end(), s) == m_Routines.end()) return;
  if (auto* world = World::CurrentOrNull()) world->routines().Stop(s);
  else s->stopped = true;
}

void Script::StopAllCoroutines() {
  // Taking the list out first keeps this loop valid if destroying a frame runs code that changes
  // m_Routines.
  auto list = std::move(m_Routines);
  m_Routines.clear();
  for (auto& s : list) {
    if (s->finished()) continue;
    s->stopped = true;
    s->owner = nullptr;
    // A frame cannot be destroyed while it executes, so a running routine is only marked stopped.
    if (!s->running) s->DestroyFrame();
  }
}

size_t Script::RunningRoutines() const {
  return static_cast<size_t>(std::count_if(m_Routines.begin(), m_Routines.end(),
                                           [](const std::shared_ptr<RoutineState>& s) { return !s->finished(); }));
}

}  // namespace engine
