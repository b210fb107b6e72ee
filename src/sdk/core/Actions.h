#pragma once
// Callback holders through which SDK services publish their events. Handlers
// are added to `Action` (a multicast delegate) and removed by handle. The
// owner fires a holder with Invoke; one-shot holders are destroyed right after
// firing. Invoking a destroyed holder does nothing, so a late or repeated
// fire of a one-shot event never reaches anyone.
#include <string>

#include "engine/core/Delegate.h"

namespace sdk {

class IAction {
 public:
  virtual ~IAction() = default;
  virtual void Destroy() = 0;
};

// A holder whose handlers take `Args`.
template <typename... Args>
class BaseActionOf : public IAction {
 public:
  engine::Delegate<Args...> Action;

  void Invoke(Args... values) const {
    if (!m_Destroyed) Action.Invoke(values...);
  }
  // Drops every handler; later invocations do nothing.
  void Destroy() override {
    Action.Clear();
    m_Destroyed = true;
  }
  bool IsDestroyed() const { return m_Destroyed; }
  bool HasHandlers() const { return !m_Destroyed && !Action.empty(); }

 private:
  bool m_Destroyed = false;
};

// A holder whose handlers take nothing.
class BaseAction : public BaseActionOf<> {};

// A bool and an int holder start with a shared default handler that writes
// "I just executed Event 6 with <value>" to standard output, so the first
// handler to run is always that line.
class BooleanAction : public BaseActionOf<bool> {
 public:
  BooleanAction();
};

class IntAction : public BaseActionOf<int> {
 public:
  IntAction();
};

}  // namespace sdk
