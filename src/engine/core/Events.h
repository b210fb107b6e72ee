#pragma once
// Event lists bound in templates: calls of {target object, component type,
// method name, optional argument}, plus listeners added from code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

struct PersistentCall {
  Ref<GameObject> target;
  std::string type;    // component type on the target
  std::string method;  // a bound method of that type
  MethodArg arg;       // the fixed argument
  // A call written without "arg" to a method that takes one receives the
  // event's own value (a toggle's state, a slider's value).
  bool dynamic = false;
};

class EventList {
 public:
  std::vector<PersistentCall> calls;

  // Adds a code listener, run after the template calls; the handle removes it.
  DelegateHandle AddListener(std::function<void()> fn) { return m_Listeners.Add(std::move(fn)); }
  // Removes the listener of `h`.
  void RemoveListener(DelegateHandle h) { m_Listeners.Remove(h); }
  // Removes every code listener (the template calls stay).
  void RemoveAllListeners() { m_Listeners.Clear(); }
  // The number of template calls.
  int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
  // The number of code listeners.
  size_t listenerCount() const { return m_Listeners.count(); }

  // Template calls in order (a destroyed target is skipped), then listeners.
  // Dynamic calls need a value: without one they are skipped with a warning.
  void Invoke() const;
  // The same, passing `value` to the calls written without "arg".
  void Invoke(const MethodArg& value) const;

 private:
  void InvokeCalls(const MethodArg* value) const;
  Delegate<> m_Listeners;
};

}  // namespace engine
