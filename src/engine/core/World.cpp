/*
 * Creates, wakes, updates and destroys the objects of a game world, one frame at a time. An
 * attached component gets Awake, then OnEnable, then a place in the start queue; the next start
 * pass calls Start, and from then on the per-frame passes call its hooks. Hooks may create,
 * disable or destroy anything while a list is being walked, so the code works on copies or on weak
 * references tested after each hook, and blanks script entries until CompactScripts removes them
 * at the end of the frame. Flags such as m_Awake, m_EnabledNotified and m_DestroyPending are set
 * before the hook they belong to, which keeps nested calls from delivering it twice.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineInternal.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The newest living world. Each world remembers the one it replaced and puts it back when
// destroyed, so nested worlds must be destroyed in reverse order of creation.
World* g_Current = nullptr;

// Runs one lifecycle hook; an exception is logged with the component and
// object names and does not stop the caller.
template <typename F>
void Hook(Component* c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in ") + c->GetType().name + "." + hook + " of '" + c->GetName() +
                    "': " + e.what());
  } catch (...) {
    Debug::LogError(std::string("Exception in ") + c->GetType().name + "." + hook + " of '" + c->GetName() + "'");
  }
}

// The per-frame hooks a script's class overrides, as one bit per pass
// list (1 << kFixedUpdatePass, ...): the hook its object would call is
// compared with Script's own empty one. Other compilers than GCC keep every
// script in every pass.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
uint8_t OverriddenPasses(Script* s, int fixedBit, int updateBit, int lateBit) {
  using Fn = void (*)(Script*);
  uint8_t bits = 0;
  // GCC turns a bound member pointer into the address of the function the object's vtable would
  // call, so a differing address means that the class overrides the hook.
  if ((Fn)(s->*(&Script::FixedUpdate)) != (Fn)(&Script::FixedUpdate)) bits |= static_cast<uint8_t>(1 << fixedBit);
  if ((Fn)(s->*(&Script::Update)) != (Fn)(&Script::Update)) bits |= static_cast<uint8_t>(1 << updateBit);
  if ((Fn)(s->*(&Script::LateUpdate)) != (Fn)(&Script::LateUpdate)) bits |= static_cast<uint8_t>(1 << lateBit);
  return bits;
}
#pragma GCC diagnostic pop
#else
uint8_t OverriddenPasses(Script*, int fixedBit, int updateBit, int lateBit) {
  return static_cast<uint8_t>((1 << fixedBit) | (1 << updateBit) | (1 << lateBit));
}
#endif

// Appends the object before its descendants; DestroyNow relies on this order and walks the list
// backwards to reach children before their parents.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

World::World() : m_Routines(std::make_unique<RoutineScheduler>()), m_Previous(g_Current) {
  g_Current = this;
  Time::Reset();
  MainThread::BindToCurrentThread();
  auto first = std::make_unique<Scene>();
  first->m_Name = "Untitled";
  first->m_Handle = m_NextSceneHandle++;
  // The persistent scene must stay last in m_Scenes: DoLoadScene inserts new scenes just before
  // the end. The two scenes made here take handles 1 and 2.
  auto persistent = std::make_unique<Scene>();
  persistent->m_Name = "DontDestroyOnLoad";
  persistent->m_Handle = m_NextSceneHandle++;
  m_Active = first.get();
  m_Persistent = persistent.get();
  m_Scenes.push_back(std::move(first));
  m_Scenes.push_back(std::move(persistent));
}

World::~World() {
  m_Routines->Clear();
  for (auto& s : m_Scenes) {
    // A copy, because DestroyNow removes the root from m_Roots. The lookup in m_Objects skips
    // roots that a hook of an earlier root has already destroyed.
    auto roots = s->m_Roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (m_Objects.count(*it)) DestroyNow(*it);
  }
  // Cleared a second time for routines that OnDisable or OnDestroy hooks started during the
  // teardown.
  m_Routines->Clear();
  m_Objects.clear();
  m_SystemOrder.clear();
  m_Systems.clear();
  // Restored last, so hooks run by the teardown above still find this world through Current().
  g_Current = m_Previous;
}

World& World::Current() {
  if (!g_Current) throw std::logic_error("no engine::World exists");
  return *g_Current;
}
World* World::CurrentOrNull() { return g_Current; }

// Phases run over a copy: a system made during a phase (the first collider
// created from a tween callback) joins from the next phase on.
std::vector<WorldSystem*> World::Systems() const { return m_SystemOrder; }

void World::AddSystem(std::type_index t, std::unique_ptr<WorldSystem> sys) {
  WorldSystem* raw = sys.get();
  m_Systems.emplace(t, std::move(sys));
  m_SystemOrder.push_back(raw);
  // The sort is stable, so systems of equal Order() run in creation order: orders 0, 5, 0 run as
  // first, third, second.
  std::stable_sort(m_SystemOrder.begin(), m_SystemOrder.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

// ---------- objects ----------

GameObject* World::CreateGameObject(const std::string& name, Transform* parent, bool rect) {
  auto owned = std::make_unique<GameObject>(name);
  GameObject* go = owned.get();
  std::unique_ptr<Transform> t = rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
  t->m_GameObject = go;
  // The transform counts as awake from the start. It doesn't pass through OnComponentAttached, and
  // this flag makes the waking code skip its Awake.
  t->m_Awake = true;
  go->m_Transform = t.get();
  go->m_Components.push_back(std::move(t));
  go->m_InWorld = true;
  m_Objects.emplace(go, std::move(owned));
  if (parent) {
    go->m_Transform->m_Parent = parent;
    parent->m_Children.push_back(go->m_Transform);
    // A new child of an inactive parent starts inactive in the hierarchy even though its own flag
    // is set; no hook is needed, as it has no components to notify yet.
    go->m_ActiveInHierarchy = go->m_ActiveSelf && parent->gameObject()->m_ActiveInHierarchy;
  } else {
    PlaceRoot(go, m_Active);
    go->m_ActiveInHierarchy = go->m_ActiveSelf;
  }
  if (rect) static_cast<RectTransform*>(go->m_Transform)->SyncFromAnchors();
  return go;
}

void World::PlaceRoot(GameObject* go, Scene* scene, int index) {
  go->m_Scene = scene;
  auto& r = scene->m_Roots;
  // The default index of -1 and any index past the end append. With three roots, 1 inserts before
  // the second and 3 appends.
  if (index < 0 || index >= static_cast<int>(r.size())) r.push_back(go);
  else r.insert(r.begin() + index, go);
}

void World::RemoveRoot(GameObject* go) {
  if (Scene* s = go->m_Scene) {
    // Searched from the back: scenes are torn down last root first.
    auto& r = s->m_Roots;
    auto it = std::find(r.rbegin(), r.rend(), go);
    // A reverse iterator's base() points one element further on, so it is advanced first: for b in
    // {a, b, c}, it.base() is c and std::next(it).base() is b.
    if (it != r.rend()) r.erase(std::next(it).base());
  }
  go->m_Scene = nullptr;
}

void World::RegisterScript(Script* s) {
  if (s->m_Registered) return;
  s->m_Registered = true;
  // The order is stored once, as bucket key for every later lookup. Changing m_Order while the
  // script is registered would make its slots point into the wrong bucket.
  s->m_Order = s->GetType().executionOrder;
  s->m_Passes = OverriddenPasses(s, kFixedUpdatePass, kUpdatePass, kLateUpdatePass);
  for (int list = 0; list < kScriptLists; ++list) {
    // The bits match the list indices: a script overriding only Update has m_Passes 1 << 2 = 4, so
    // it enters list 0 (all scripts) and list 2.
    if (list != kAllScripts && !(s->m_Passes & (1 << list))) continue;
    auto& bucket = m_Scripts[list][s->m_Order];
    s->m_Slot[list] = bucket.size();
    bucket.push_back({s, false});
  }
  ++m_ScriptCount;
  SyncPasses(s);
}

void World::UnregisterScript(Script* s) {
  if (!s->m_Registered) return;
  s->m_Registered = false;
  for (int list = 0; list < kScriptLists; ++list) {
    if (list != kAllScripts && !(s->m_Passes & (1 << list))) continue;
    // The entry is blanked rather than erased, since a pass may be walking this bucket by index
    // and other scripts hold slots into it. CompactScripts closes the gap later.
    m_Scripts[list][s->m_Order][s->m_Slot[list]] = {nullptr, false};
  }
  m_ScriptsDirty = true;
  --m_ScriptCount;
  if (s->m_QueuedForStart) {
    // The start pass moves the queue away, so the stored slot can be out of range or belong to
    // another script by now; both tests are needed before clearing it.
    if (s->m_StartSlot < m_PendingStart.size() && m_PendingStart[s->m_StartSlot] == s)
      m_PendingStart[s->m_StartSlot] = nullptr;
    s->m_QueuedForStart = false;
  }
}

void World::SyncPasses(Script* s) {
  if (!s->m_Registered) return;
  // Passes call a script only after its Start was reached and while its OnEnable is in effect.
  // This must be called again whenever either flag changes.
  const bool live = s->m_Started && s->m_EnabledNotified;
  // Begins after kAllScripts, whose `live` flag stays false and isn't read.
  for (int list = kFixedUpdatePass; list < kScriptLists; ++list)
    if (s->m_Passes & (1 << list)) m_Scripts[list][s->m_Order][s->m_Slot[list]].live = live;
}

void World::SetNotified(Component* c, bool notified) {
  c->m_EnabledNotified = notified;
  if (auto* s = c->m_Script) SyncPasses(s);
}

size_t World::ScriptCount() const { return m_ScriptCount; }
int64_t World::frameCount() const { return Time::frameCount; }

void World::OnComponentAttached(Component* c) {
  // Registration happens even for inactive objects and template builds; only the waking below
  // depends on the object being active.
  if (auto* s = c->m_Script) RegisterScript(s);
  GameObject* go = c->gameObject();
  if (go->m_ActiveInHierarchy && !TemplateBuild::Active()) {
    c->m_Awake = true;
    Ref<Component> ref(c);
    Hook(c, "Awake", [&] { c->Awake(); });
    // Awake may have destroyed or disabled the component or deactivated its object. It may also
    // have triggered OnEnable through a nested call, which then queued Start itself.
    if (!ref || !c->IsEnabledSelf() || !go->m_ActiveInHierarchy || c->m_EnabledNotified) return;
    SetNotified(c, true);
    Hook(c, "OnEnable", [&] { c->OnEnable(); });
    if (!ref) return;
    QueueStart(c);
  }
}

// Wakes the not-yet-woken components of a freshly built tree: engine
// components first in hierarchy order, then scripts by execution order.
void World::WakeCreated(GameObject* root) { WakeCreatedMany({root}); }

void World::WakeCreatedMany(const std::vector<GameObject*>& roots) {
  // Weak references, because the Awake of one component may destroy others still waiting in these
  // lists.
  std::vector<Ref<Component>> plain, scripts;
  for (GameObject* root : roots)
    root->Walk(false, [&](const GameObject& g) {
      for (auto& c : g.components()) {
        if (c->m_Awake) continue;
        (c->m_Script ? scripts : plain).emplace_back(c.get());
      }
      return true;
    });
  // Execution orders 10, 0, 10 wake as second, first, third: ties keep hierarchy order. The raw
  // pointers are still valid here, as no hook has run since they were collected.
  std::stable_sort(scripts.begin(), scripts.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return static_cast<Script*>(a.raw())->m_Order < static_cast<Script*>(b.raw())->m_Order;
  });
  // Awake and OnEnable run back to back for each component, so a later script's Awake already sees
  // earlier ones enabled.
  for (auto* list : {&plain, &scripts}) {
    for (auto& ref : *list) {
      Component* c = ref.get();
      // Tested again at its turn: an earlier hook may have woken this component by activating its
      // object, or switched the object off. In the latter case it wakes on the next activation.
      if (!c || c->m_Awake || !c->gameObject()->m_ActiveInHierarchy) continue;
      c->m_Awake = true;
      Hook(c, "Awake", [&] { c->Awake(); });
      if (!ref || !c->IsEnabledSelf() || !c->gameObject()->m_ActiveInHierarchy || c->m_EnabledNotified) continue;
      SetNotified(c, true);
      Hook(c, "OnEnable", [&] { c->OnEnable(); });
      if (ref) QueueStart(c);
    }
  }
}

// Updates the flags of the whole subtree without running a hook, so hooks later see a consistent
// hierarchy. A child whose own flag is off stays inactive under a newly active parent and isn't
// listed as changed.
void World::RefreshHierarchyActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && go->m_ActiveSelf;
  if (now != go->m_ActiveInHierarchy) {
    go->m_ActiveInHierarchy = now;
    changed.push_back(go);
  }
  for (Transform* c : go->m_Transform->children()) RefreshHierarchyActive(c->gameObject(), now, changed);
}

void World::SetActive(GameObject* go, bool active) {
  if (go->m_ActiveSelf == active) return;
  go->m_ActiveSelf = active;
  GameObject* parent = go->ParentObject();
  std::vector<GameObject*> changed;
  // A root counts as having an active parent. Under an inactive parent nothing flips, so the list
  // stays empty and no hook runs.
  RefreshHierarchyActive(go, parent ? parent->m_ActiveInHierarchy : true, changed);
  NotifyActiveChanged(changed, go->m_ActiveInHierarchy);
}

// Objects whose activeInHierarchy flipped, parents first, all the same way.
void World::NotifyActiveChanged(const std::vector<GameObject*>& changed, bool nowActive) {
  // While a template is being built the flags still change, but no hooks are delivered.
  if (changed.empty() || TemplateBuild::Active()) return;
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    std::vector<Ref<Component>> comps;
    // The component list is copied as weak references, since hooks may add or remove components of
    // this very object.
    for (auto& c : g->m_Components) comps.emplace_back(c.get());
    for (auto& cr : comps) {
      Component* c = cr.get();
      if (!c) continue;
      if (nowActive) {
        // An earlier hook switched the object off again; that nested call has already sent the
        // OnDisable calls owed, so the rest must not be enabled.
        if (!g->m_ActiveInHierarchy) break;
        if (!c->m_Awake) {
          c->m_Awake = true;
          Hook(c, "Awake", [&] { c->Awake(); });
          if (!cr) continue;
        }
        if (c->IsEnabledSelf() && !c->m_EnabledNotified && g->m_ActiveInHierarchy) {
          SetNotified(c, true);
          Hook(c, "OnEnable", [&] { c->OnEnable(); });
          if (!cr) continue;
          QueueStart(c);
        }
      } else {
        // Deactivating stops coroutines even on a disabled script, whereas SetEnabled(false)
        // leaves them alone.
        if (auto* s = c->m_Script) s->StopAllCoroutines();
        if (c->m_EnabledNotified) {
          SetNotified(c, false);
          Hook(c, "OnDisable", [&] { c->OnDisable(); });
        }
      }
    }
  }
}

void World::QueueStart(Component* c) {
  // Start is due once in a script's life, so a started script isn't queued when enabled again, and
  // m_QueuedForStart prevents duplicates. The slot lets UnregisterScript clear the entry without a
  // search.
  if (auto* s = c->m_Script; s && !s->m_Started && !s->m_QueuedForStart) {
    s->m_QueuedForStart = true;
    s->m_StartSlot = m_PendingStart.size();
    m_PendingStart.push_back(s);
  }
}

void World::SetEnabled(Behaviour* b, bool enabled) {
  b->m_Enabled = enabled;
  // Before Awake, or on an inactive object, only the flag is stored; no hook is called.
  if (!b->m_Awake || !b->gameObject()->m_ActiveInHierarchy) return;
  Ref<Component> ref(b);
  if (enabled && !b->m_EnabledNotified) {
    // Set before the hook so that a script disabling itself inside OnEnable gets its OnDisable. It
    // is still queued afterwards, but the start pass drops it because it is no longer notified.
    SetNotified(b, true);
    Hook(b, "OnEnable", [&] { b->OnEnable(); });
    if (ref) QueueStart(b);
  } else if (!enabled && b->m_EnabledNotified) {
    SetNotified(b, false);
    Hook(b, "OnDisable", [&] { b->OnDisable(); });
  }
}

void World::OnParentChanged(GameObject* go, Transform* /*oldParent*/) {
  // The new parent link must be in place before this call, since the active state is derived from
  // it. A null parent counts as active.
  GameObject* parent = go->ParentObject();
  std::vector<GameObject*> changed;
  RefreshHierarchyActive(go, parent ? parent->m_ActiveInHierarchy : true, changed);
  NotifyActiveChanged(changed, go->m_ActiveInHierarchy);
}

void World::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  // The due time runs on the scaled clock: a delay of 1.5 requested at time 2 gives 3.5, and a
  // timeScale of 0 holds it back. Zero or negative delays store -1, which is due at the next
  // ProcessDestroys.
  m_Destroys.push_back({Ref<Object>(obj), delay > 0 ? Time::time + delay : -1.0});
}

void World::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // The lookup skips objects that this world doesn't own.
    if (m_Objects.count(go)) DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(c);
  }
}

void World::DestroyNow(GameObject* go) {
  if (go->m_DestroyPending) return;
  // Hooks may destroy more at once, so each nesting level has its own lists;
  // they keep their capacity from one teardown to the next.
  if (m_DestroyDepth == m_DestroyLists.size()) m_DestroyLists.push_back(std::make_unique<DestroyLists>());
  // The reference survives growth of m_DestroyLists in nested calls, because the vector holds
  // pointers to the lists.
  DestroyLists& lists = *m_DestroyLists[m_DestroyDepth++];
  // Gives the nesting level back on every way out of the function, emptying its lists but keeping
  // their memory.
  struct Release {
    World& w;
    DestroyLists& l;
    ~Release() {
      l.subtree.clear();
      l.refs.clear();
      --w.m_DestroyDepth;
    }
  } release{*this, lists};
  auto& subtree = lists.subtree;
  auto& refs = lists.refs;
  CollectSubtree(go, subtree);
  // The whole subtree is marked before the first hook, so a hook that destroys an object inside it
  // returns at once instead of starting a second teardown.
  for (GameObject* g : subtree) g->m_DestroyPending = true;
  refs.assign(subtree.begin(), subtree.end());
  // Children first: OnDisable, then OnDestroy. A hook may destroy an
  // ancestor at once, which frees this subtree: each object is looked up
  // again after every hook.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* g = it->get();
    for (size_t i = 0; g && i < g->m_Components.size(); ++i, g = it->get()) {
      Component* raw = g->m_Components[i].get();
      if (Script* s = raw->m_Script) s->StopAllCoroutines();
      if (raw->m_EnabledNotified) {
        SetNotified(raw, false);
        Hook(raw, "OnDisable", [&] { raw->OnDisable(); });
      }
    }
  }
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* g = it->get();
    for (size_t i = 0; g && i < g->m_Components.size(); ++i, g = it->get()) {
      // Components that never woke get no OnDestroy, just as they got no Awake.
      Component* raw = g->m_Components[i].get();
      // Pending: its OnDestroy already ran, in a teardown this one is nested in.
      if (!raw->m_Awake || raw == g->m_Transform || raw->m_DestroyPending) continue;
      raw->m_DestroyPending = true;
      Hook(raw, "OnDestroy", [&] { raw->OnDestroy(); });
    }
  }
  // Detach the root of the destroyed subtree, unless a hook destroyed it.
  if (refs.front()) {
    // A child is unlinked from its parent's list, a root from its scene's; one object is never in
    // both.
    if (Transform* p = go->m_Transform->m_Parent) {
      auto& c = p->m_Children;
      c.erase(std::remove(c.begin(), c.end(), go->m_Transform), c.end());
      go->m_Transform->m_Parent = nullptr;
    } else {
      RemoveRoot(go);
    }
  }
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    // The raw pointer serves only as a map key, so it may belong to an object a nested teardown
    // has already freed; the result is then empty. Otherwise `owned` frees the object at the end
    // of this pass, children before parents.
    auto owned = m_Objects.extract(it->raw());
    if (owned.empty()) continue;
    GameObject* g = owned.mapped().get();
    for (auto& c : g->m_Components) {
      if (Script* s = c->m_Script) {
        // Stops coroutines again, since the hooks above may have started new ones.
        s->StopAllCoroutines();
        UnregisterScript(s);
      }
      c->MarkDead();
    }
    g->MarkDead();
  }
}

void World::DestroyComponentNow(Component* c) {
  if (c->m_DestroyPending) return;
  GameObject* go = c->gameObject();
  if (!go) return;
  if (c == go->m_Transform) {
    Debug::LogError("Destroying the Transform of '" + go->name() + "' is not allowed; destroy the object instead");
    return;
  }
  c->m_DestroyPending = true;
  auto* s = c->m_Script;
  if (s) s->StopAllCoroutines();
  if (c->m_EnabledNotified) {
    SetNotified(c, false);
    Hook(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->m_Awake) Hook(c, "OnDestroy", [&] { c->OnDestroy(); });
  if (s) {
    // OnDisable and OnDestroy may have started coroutines after the first stop.
    s->StopAllCoroutines();
    UnregisterScript(s);
  }
  c->MarkDead();
  auto& comps = go->m_Components;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      // The component is moved out before the erase, so its destructor runs when the object's list
      // is already consistent. The search starts afresh because hooks may have changed the list.
      auto owned = std::move(*it);
      comps.erase(it);
      break;
    }
  }
}

void World::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) return;
  // The whole tree moves to the persistent scene, because only roots belong to a scene. Passing a
  // deep child therefore keeps its ancestors and their other children too.
  GameObject* root = go->m_Transform->root()->gameObject();
  if (root->m_Scene == m_Persistent) return;
  RemoveRoot(root);
  PlaceRoot(root, m_Persistent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return CloneObject(original, parent, worldPositionStays);
}

// ---------- scenes ----------

Scene& World::ActiveScene() { return *m_Active; }

Scene* World::GetSceneByName(const std::string& name) {
  for (auto& s : m_Scenes)
    if (s->m_Name == name) return s.get();
  return nullptr;
}

// Holds a single request: a second call in the same frame replaces the first.
void World::LoadScene(const std::string& name) { m_PendingSceneLoad = name; }

void World::LoadSceneNow(const std::string& name) {
  if (m_InFrame) {
    LoadScene(name);
    return;
  }
  DoLoadScene(name, LoadSceneMode::Single);
  // Objects the load destroyed leave the script lists before the next frame.
  CompactScripts();
}

AsyncOperation* World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  (void)mode;
  auto op = std::make_unique<AsyncOperation>();
  op->m_Scene = name;
  // The world keeps ownership. The pointer stays valid until 16 later loads have finished, when
  // ProcessSceneLoads drops the operation.
  AsyncOperation* raw = op.get();
  m_Loads.push_back(std::move(op));
  return raw;
}

void World::DoLoadScene(const std::string& name, LoadSceneMode mode) {
  auto tpl = Resources::Load<Prefab>("Scenes/" + name);
  // Checked before anything is unloaded, so a wrong name leaves the current scene running.
  if (!tpl) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded: no scene file \"Scenes/" + name + "\" in the assets");
    return;
  }
  if (mode == LoadSceneMode::Single) {
    for (size_t i = 0; i < m_Scenes.size();) {
      Scene* s = m_Scenes[i].get();
      if (s == m_Persistent) {
        ++i;
        continue;
      }
      auto roots = s->m_Roots;
      for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (m_Objects.count(*it)) DestroyNow(*it);
      s->m_Loaded = false;
      // Kept alive past the erase so that sceneUnloaded listeners receive a valid, already emptied
      // scene. The index isn't advanced, as the erase moves the next scene into this place.
      auto owned = std::move(m_Scenes[i]);
      m_Scenes.erase(m_Scenes.begin() + static_cast<long>(i));
      if (m_Active == s) m_Active = nullptr;
      sceneUnloaded.Invoke(*owned);
    }
  }
  auto scene = std::make_unique<Scene>();
  scene->m_Name = name;
  scene->m_Handle = m_NextSceneHandle++;
  Scene* raw = scene.get();
  m_Scenes.insert(m_Scenes.end() - 1, std::move(scene));
  Scene* old = m_Active;
  // Switched before the template is built, because CreateGameObject places parentless objects in
  // the active scene.
  m_Active = raw;
  tpl->InstantiateScene(*raw);
  // After a Single load the former active scene is already gone, so listeners get this empty scene
  // as the old one.
  static Scene none;
  activeSceneChanged.Invoke(old ? *old : none, *raw);
  sceneLoaded.Invoke(*raw, mode);
}

void World::ProcessSceneLoads() {
  if (!m_PendingSceneLoad.empty()) {
    // Taken and cleared before loading: a LoadScene call made by a waking script then survives as
    // a new request for the next frame.
    std::string name = std::move(m_PendingSceneLoad);
    m_PendingSceneLoad.clear();
    DoLoadScene(name, LoadSceneMode::Single);
  }
  // Asynchronous loads take a few frames to reach 0.9, then activate when
  // allowed, one at a time in request order.
  for (size_t i = 0; i < m_Loads.size();) {
    AsyncOperation* op = m_Loads[i].get();
    if (op->m_FramesLoading == 0 && !Resources::Exists("Scenes/" + op->m_Scene)) {
      Debug::LogError("Scene '" + op->m_Scene + "' couldn't be loaded: no scene file \"Scenes/" + op->m_Scene +
                      "\" in the assets");
      op->m_Failed = true;
      op->m_Done = true;
      op->m_Progress = 1;
      // Taken out of the queue before the callback, which may request further loads and so change
      // m_Loads.
      auto owned = std::move(m_Loads[i]);
      m_Loads.erase(m_Loads.begin() + static_cast<long>(i));
      owned->completed.Invoke(owned.get());
      m_Finished.push_back(std::move(owned));
      continue;
    }
    ++op->m_FramesLoading;
    // Progress is 0.3, 0.6, then 0.9 on the third frame, where it stays until activation.
    op->m_Progress = std::min(0.9f, 0.3f * static_cast<float>(op->m_FramesLoading));
    // Only the head of the queue may activate, so an operation with allowSceneActivation off holds
    // back those behind it.
    if (op->m_Progress >= 0.9f && op->allowSceneActivation && i == 0) {
      DoLoadScene(op->m_Scene, LoadSceneMode::Single);
      op->m_Progress = 1;
      op->m_Done = true;
      auto owned = std::move(m_Loads[i]);
      m_Loads.erase(m_Loads.begin() + static_cast<long>(i));
      owned->completed.Invoke(owned.get());
      m_Finished.push_back(std::move(owned));
      continue;
    }
    ++i;
  }
  // Finished operations stay readable for a while by whoever holds them.
  while (m_Finished.size() > 16) m_Finished.erase(m_Finished.begin());
}

// ---------- the frame ----------

void World::Step(float dt) { RunFrame(dt); }

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) RunFrame(dt);
}

void World::StepSeconds(double seconds, float dt) {
  // The small margin absorbs rounding in the summed clock, which could otherwise cost one extra
  // frame. Stepping 0.5 seconds by 0.25 runs two frames.
  double end = Time::realtimeSinceStartup + seconds - 1e-9;
  while (Time::realtimeSinceStartup < end) RunFrame(dt);
}

void World::AdvanceBackground(double seconds) { Time::realtimeSinceStartup += seconds; }

// Must not run during a pass, as it moves entries and shrinks buckets. {A, blank, B} becomes {A,
// B} and B's slot goes from 2 to 1; creation order is kept.
void World::CompactScripts() {
  if (!m_ScriptsDirty) return;
  for (int list = 0; list < kScriptLists; ++list)
    for (auto& [order, bucket] : m_Scripts[list]) {
      size_t kept = 0;
      for (const ScriptEntry& e : bucket)
        if (e.script) {
          e.script->m_Slot[list] = kept;
          bucket[kept++] = e;
        }
      bucket.resize(kept);
    }
  std::erase(m_PendingStart, nullptr);
  for (size_t i = 0; i < m_PendingStart.size(); ++i) m_PendingStart[i]->m_StartSlot = i;
  m_ScriptsDirty = false;
}

// One per-frame hook of the live scripts of a pass, by execution order and
// then creation order. Scripts registered during the pass wait for the
// next one (they have not started); entries are read afresh each time, as
// hooks may enable, disable, create or destroy scripts.
template <typename F>
void World::RunPass(int list, const char* hook, F&& call) {
  for (auto& [order, bucket] : m_Scripts[list]) {
    for (size_t i = 0, n = bucket.size(); i < n; ++i) {
      // UnregisterScript clears the script and `live` together, so this test also rules out blank
      // entries.
      if (!bucket[i].live) continue;
      Script* s = bucket[i].script;
      Hook(s, hook, [&] { call(s); });
    }
  }
}

void World::RunFrame(float dt) {
  if (m_InFrame) {
    Debug::LogError("World::Step called from inside a frame; ignored");
    return;
  }
  m_InFrame = true;
  if (dt < 0) dt = 0;
  // 1. clocks and input
  Time::unscaledDeltaTime = dt;
  // The cap applies before the scale: a dt of 1 with a maximum of 0.25 and a timeScale of 2 gives
  // 0.5. A negative timeScale counts as 0, and the unscaled clocks take the full dt.
  float scaled = std::min(dt, Time::maximumDeltaTime) * std::max(0.f, Time::timeScale);
  Time::deltaTime = scaled;
  Time::time += scaled;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  for (auto* s : Systems()) s->BeginFrame();

  // 2. fixed steps
  m_FixedAccumulator += scaled;
  int steps = 0;
  const double fixed = Time::fixedDeltaTime;
  // With a fixed step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The
  // margin keeps rounding from delaying a step by a frame, and at most eight steps run per frame.
  while (fixed > 0 && m_FixedAccumulator + 1e-9 >= fixed && steps < 8) {
    m_FixedAccumulator -= fixed;
    ++steps;
    Time::fixedTime += fixed;
    Time::inFixedTimeStep = true;
    // Code running in a fixed step reads the step length as deltaTime; the frame's own value is
    // put back afterwards.
    Time::deltaTime = static_cast<float>(fixed);
    RunPass(kFixedUpdatePass, "FixedUpdate", [](Script* s) { s->FixedUpdate(); });
    for (auto* sys : Systems()) sys->FixedStep(static_cast<float>(fixed));
    m_Routines->RunFixedStep();
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;
  }
  // Drops the whole steps left after the cap so that a slow frame doesn't burden the next ones.
  // From 0.25 with steps of 0.02, eight steps leave 0.09, cut to 0.01.
  if (steps == 8) m_FixedAccumulator = std::fmod(m_FixedAccumulator, fixed);

  // 3. pointer dispatch
  for (auto* s : Systems()) s->PointerDispatch();

  // 4. start pass, then updates
  {
    // The queue is moved out first, so scripts enabled by a Start hook wait for the next frame's
    // start pass.
    auto pending = std::move(m_PendingStart);
    m_PendingStart.clear();
    std::erase(pending, nullptr);
    std::stable_sort(pending.begin(), pending.end(), [](Script* a, Script* b) { return a->m_Order < b->m_Order; });
    std::vector<Ref<Script>> refs(pending.begin(), pending.end());
    for (auto& r : refs) {
      Script* s = r.get();
      if (!s) continue;
      s->m_QueuedForStart = false;
      if (s->m_Started) continue;
      if (!s->m_EnabledNotified) continue;  // disabled or inactive: queued again when enabled
      s->m_Started = true;
      // Makes the script live before Start runs, so its first Update follows in this same frame,
      // while its first FixedUpdate comes in a later one.
      SyncPasses(s);
      Hook(s, "Start", [&] { s->Start(); });
    }
  }
  RunPass(kUpdatePass, "Update", [](Script* s) { s->Update(); });

  // 5. routines, main-thread work
  m_Routines->RunFramePass();
  MainThread::RunDue();

  // 6. animation systems
  for (auto* s : Systems()) s->Animate();

  // 7. late update
  RunPass(kLateUpdatePass, "LateUpdate", [](Script* s) { s->LateUpdate(); });

  // 8. render
  for (auto* s : Systems()) s->Render();

  // 9. end of frame
  m_Routines->RunEndOfFrame();
  for (auto* s : Systems()) s->EndOfFrame();

  // 10. destructions, scene changes
  ProcessDestroys(true);
  // Runs with m_InFrame still set, so a LoadSceneNow call from a waking script is deferred to the
  // next frame.
  ProcessSceneLoads();
  // Comes after destructions and scene loads, so the entries both have blanked are gone before the
  // next frame's passes.
  CompactScripts();
  ++Time::frameCount;
  m_InFrame = false;
}

void World::ProcessDestroys(bool) {
  if (m_Destroys.empty()) return;
  auto list = std::move(m_Destroys);
  m_Destroys.clear();
  std::vector<PendingDestroy> later;
  for (auto& d : list) {
    Object* o = d.obj.get();
    if (!o) continue;
    // Not due yet: kept for a later frame. The margin lets a request run in the frame that reaches
    // its time despite rounding.
    if (d.due > 0 && Time::time + 1e-7 < d.due) {
      later.push_back(std::move(d));
      continue;
    }
    DestroyImmediate(o);
  }
  // Destructions requested by OnDestroy hooks run now too.
  while (!m_Destroys.empty()) {
    // Repeats until no hook asks for more; delayed requests go to `later`, so they don't keep the
    // loop going.
    auto more = std::move(m_Destroys);
    m_Destroys.clear();
    for (auto& d : more) {
      if (d.due > 0 && Time::time + 1e-7 < d.due) later.push_back(std::move(d));
      else if (Object* o = d.obj.get()) DestroyImmediate(o);
    }
  }
  // m_Destroys is empty at this point, so the assignment loses no request.
  m_Destroys = std::move(later);
}

// ---------- application events ----------

template <typename List, typename F>
static void ForEachAwakeScript(List& scripts, F&& fn) {
  // The scripts are gathered before the first call, so a hook can create or destroy others freely:
  // new ones miss this event and destroyed ones are skipped.
  std::vector<Ref<Script>> refs;
  for (auto& [order, bucket] : scripts)
    for (const auto& e : bucket)
      if (Script* s = e.script; s && s->IsAwake() && s->gameObject()->activeInHierarchy()) refs.emplace_back(s);
  for (auto& r : refs)
    if (Script* s = r.get()) fn(s);
}

void World::NotifyFocus(bool focused) {
  ForEachAwakeScript(m_Scripts[kAllScripts], [&](Script* s) { Hook(s, "OnApplicationFocus", [&] { s->OnApplicationFocus(focused); }); });
}
void World::NotifyPause(bool paused) {
  ForEachAwakeScript(m_Scripts[kAllScripts], [&](Script* s) { Hook(s, "OnApplicationPause", [&] { s->OnApplicationPause(paused); }); });
}
void World::NotifyQuit() {
  ForEachAwakeScript(m_Scripts[kAllScripts], [&](Script* s) { Hook(s, "OnApplicationQuit", [&] { s->OnApplicationQuit(); }); });
}

}  // namespace engine

namespace engine {
size_t World::WaitingRoutineCount() const { return m_Routines->WaitingCount(); }
}  // namespace engine
