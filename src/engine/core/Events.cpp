/*
 * Runs an event's template calls in order, then its code listeners. Each call is resolved afresh,
 * from type name to component on the target, and one that cannot be resolved or lacks its value is
 * skipped.
 */
#include "engine/core/Events.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void EventList::Invoke() const { InvokeCalls(nullptr); }
void EventList::Invoke(const MethodArg& value) const { InvokeCalls(&value); }

void EventList::InvokeCalls(const MethodArg* value) const {
  // The loop walks a copy, so a called method may edit the list without invalidating the
  // iteration.
  auto calls_copy = calls;
  for (auto& c : calls_copy) {
    GameObject* g = c.target.get();
    if (!g) continue;
    const TypeInfo* type = TypeRegistry::Find(c.type);
    if (!type) continue;
    Component* comp = g->GetComponent(*type);
    if (!comp) {
      Debug::LogWarning("Event call " + c.type + "." + c.method + ": '" + g->name() + "' has no " + c.type);
      continue;
    }
    if (c.dynamic && !value) {
      Debug::LogWarning("Event call " + c.type + "." + c.method + " on '" + g->name() +
                        "' takes the event's value, but this event sends none; skipped");
      continue;
    }
    try {
      InvokeMethod(*comp, c.method, c.dynamic ? *value : c.arg);
    } catch (const std::exception& e) {
      // Logging the exception here lets the remaining calls and the listeners still run.
      Debug::LogError("Event call " + c.type + "." + c.method + " on '" + g->name() + "' failed: " + e.what());
    }
  }
  m_Listeners.Invoke();
}

}  // namespace engine
