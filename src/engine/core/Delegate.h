#pragma once
// Multicast callback: handlers are added (Add returns a handle) and removed by
// handle; Assign replaces every handler. Invoke runs every handler present when
// it began: an Add, Remove, Assign or Clear made meanwhile (or the delegate
// destroyed) takes effect from the next Invoke on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct DelegateHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const DelegateHandle&) const = default;
};

template <typename... Args>
class Delegate {
 public:
  using Fn = std::function<void(Args...)>;

  // Adds a handler; the handle removes it (an empty function adds nothing and returns an empty handle).
  DelegateHandle Add(Fn fn) {
    if (!fn) return {};
    auto e = std::make_shared<Entry>(Entry{++m_Next, std::move(fn)});
    m_Entries.push_back(e);
    return {e->id};
  }

  // Removes the handler of `h`; false when it is not there.
  bool Remove(DelegateHandle h) {
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
      if ((*it)->id == h.id) {
        m_Entries.erase(it);
        return true;
      }
    }
    return false;
  }

  // Replaces all handlers with `fn` (none when `fn` is empty).
  DelegateHandle Assign(Fn fn) {
    Clear();
    return Add(std::move(fn));
  }

  // Removes every handler.
  void Clear() { m_Entries.clear(); }

  // Calls every handler present when the call begins, in the order added.
  void Invoke(Args... args) const {
    // The copy keeps the handlers alive and is all the loop touches: a
    // handler may change or destroy this delegate.
    auto snapshot = m_Entries;
    for (auto& e : snapshot) e->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  // No handler.
  bool empty() const { return m_Entries.empty(); }
  // The number of handlers.
  size_t count() const { return m_Entries.size(); }
  explicit operator bool() const { return !empty(); }

 private:
  struct Entry {
    uint64_t id;
    Fn fn;
  };
  std::vector<std::shared_ptr<Entry>> m_Entries;
  uint64_t m_Next = 0;
};

}  // namespace engine
