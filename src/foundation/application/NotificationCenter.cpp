/*
 * Keeps a list of observers per event name and delivers a post by calling, through reflection, the
 * bound methods of that name. The overloads taking a sender and a name end in the one taking a
 * Notification, inside a try block. Delivery walks a copy of the list, checks it against the
 * current one before each observer, and puts the running notification on a per-thread stack that
 * Current() reads.
 */
#include "foundation/application/NotificationCenter.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {
// A stack, because a handler may post again: the inner notification is on top until its delivery
// ends, then the outer one is current again.
thread_local std::vector<const NotificationCenter::Notification*> g_Delivering;
}

NotificationCenter* NotificationCenter::DefaultCenter() {
  // Awake runs while the component is added and fills defaultCenter, which is why it can be
  // returned right after.
  if (!defaultCenter) engine::GameObject::Create("Default Notification Center")->AddComponent<NotificationCenter>();
  return defaultCenter.get();
}

void NotificationCenter::Awake() {
  if (!defaultCenter) {
    defaultCenter = this;
  } else if (defaultCenter.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
}

void NotificationCenter::AddObserver(engine::Component* observer, const std::string& name) {
  AddObserver(observer, name, nullptr);
}

// The sender argument is ignored: an observer hears the name from every sender.
void NotificationCenter::AddObserver(engine::Component* observer, const std::string& name, engine::Component*) {
  if (!observer) return;
  auto& list = notifications[name];
  // Adding the same observer twice keeps one entry. The liveness test matters because a new
  // component can get the address of a destroyed one, whose stale entry must not block it.
  for (auto& o : list)
    if (o.raw() == observer && o) return;
  list.emplace_back(observer);
}

void NotificationCenter::RemoveObserver(engine::Component* observer, const std::string& name) {
  auto it = notifications.find(name);
  if (it == notifications.end()) return;
  auto& list = it->second;
  // Compares raw pointers, so the entry of a component that is already destroyed can be removed
  // too.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.raw() == observer; }), list.end());
  if (list.empty()) notifications.erase(it);
}

size_t NotificationCenter::ObserverCount(const std::string& name) const {
  auto it = notifications.find(name);
  return it == notifications.end() ? 0 : it->second.size();
}

void NotificationCenter::PostNotification(engine::Component* aSender, const std::string& aName) {
  PostNotification(aSender, aName, nullptr);
}

void NotificationCenter::PostNotification(engine::Component* aSender, const std::string& aName, std::shared_ptr<Data> aData) {
  try {
    PostNotification(Notification{aSender, aName, std::move(aData)});
  } catch (const std::exception& e) {
    SimpleLog::LogError("NotificationCenter.PostNoti Error: " + std::string(e.what()) + " - " + "in a handler of \"" + aName + "\"");
  } catch (...) {
    SimpleLog::LogError("NotificationCenter.PostNoti Error: unknown error - in a handler of \"" + aName + "\"");
  }
}

const NotificationCenter::Notification* NotificationCenter::Current() {
  return g_Delivering.empty() ? nullptr : g_Delivering.back();
}

void NotificationCenter::PostNotification(const Notification& n) {
  if (n.name.empty()) return;
  auto it = notifications.find(n.name);
  if (it == notifications.end()) return;
  // Walk a snapshot: handlers may add or remove observers of this name; the
  // ones removed meanwhile are skipped, the ones added get the next post.
  const auto snapshot = it->second;
  struct Scope {
    explicit Scope(const Notification* p) { g_Delivering.push_back(p); }
    // Popping in the destructor keeps the stack right when a handler throws.
    ~Scope() { g_Delivering.pop_back(); }
  } scope(&n);
  bool anyDead = false;
  for (const auto& ref : snapshot) {
    engine::Component* observer = ref.get();
    if (!observer || !engine::IsAlive(observer->gameObject())) {
      anyDead = true;
      continue;
    }
    // Looked up anew for each observer, since a handler may have removed the last observer and
    // with it the whole list, leaving an older iterator invalid.
    auto cur = notifications.find(n.name);
    if (cur == notifications.end()) break;
    bool still = std::any_of(cur->second.begin(), cur->second.end(), [&](const auto& o) { return o.raw() == observer; });
    if (!still) continue;
    // The engine message: every component of the object with a bound method
    // of this name. Objects without one are passed over silently.
    auto components = observer->gameObject()->GetComponents<engine::Component>();
    // Held as references because one handler may destroy a component that is still waiting for its
    // turn; the test in the loop then skips it.
    std::vector<engine::Ref<engine::Component>> targets(components.begin(), components.end());
    for (auto& t : targets) {
      if (!t) continue;
      // The argument is empty; a handler that needs the sender or the data reads them from
      // Current().
      if (t->GetType().FindMethod(n.name)) engine::InvokeMethod(*t.get(), n.name, engine::MethodArg{});
    }
  }
  if (anyDead) {
    auto cur = notifications.find(n.name);
    if (cur != notifications.end()) {
      auto& list = cur->second;
      list.erase(std::remove_if(list.begin(), list.end(), [](const auto& o) { return !o || !engine::IsAlive(o->gameObject()); }),
                 list.end());
    }
  }
}

ENGINE_REGISTER(NotificationCenter)

}  // namespace game
