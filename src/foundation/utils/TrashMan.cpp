/*
 * Reuses prefab instances through one bin per template instead of creating and destroying them
 * each time. The manager resolves a template address or a pool name to a bin, the bin pops a free
 * instance, and the manager poses it, activates it and records it in links; despawn follows that
 * record back to the bin. recycleBinCollection owns the bins, while the lookup maps and links hold
 * raw pointers, so removing a bin has to clean all of them together. The static calls work through
 * instance, so the manager's Awake must run before code can register bins.
 */
#include "foundation/utils/TrashMan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/SingletonObject.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"

namespace engine {
// Bins listed in a scene: each entry is a nested record.
template <>
struct FieldTraits<std::shared_ptr<game::TrashManRecycleBin>, void> {
  static void Read(std::shared_ptr<game::TrashManRecycleBin>& v, const Json& j, LoadContext& ctx) {
    // A new bin is made before filling, so entries never share state with whatever the pointer
    // held earlier.
    v = std::make_shared<game::TrashManRecycleBin>();
    FieldTraits<game::TrashManRecycleBin>::Read(*v, j, ctx);
  }
  static Json Write(const std::shared_ptr<game::TrashManRecycleBin>& v) {
    return v ? FieldTraits<game::TrashManRecycleBin>::Write(*v) : Json();
  }
  // Clones deeply: sharing the pointer would let two managers pop from the same pool.
  static void Clone(const std::shared_ptr<game::TrashManRecycleBin>& s, std::shared_ptr<game::TrashManRecycleBin>& d,
                    CloneContext& ctx) {
    d = s ? std::make_shared<game::TrashManRecycleBin>() : nullptr;
    if (s) FieldTraits<game::TrashManRecycleBin>::Clone(*s, *d, ctx);
  }
};
}  // namespace engine

namespace game {

namespace {
// Re-parents keeping the world pose, or the local layout for an interface
// element.
void Reparent(engine::GameObject* go, engine::Transform* parent) {
  go->transform()->SetParent(parent, go->rectTransform() == nullptr);
}
}  // namespace

// ---- TrashManRecycleBin ----------------------------------------------------

std::string TrashManRecycleBin::name() const { return prefab ? TrashMan::TemplateName(*prefab) : ""; }

// Counts only references that still resolve, without pruning the list, so it can be lower than
// _spawnedInstanceCount until the next pop or despawn.
int TrashManRecycleBin::spawnedCount() const {
  return static_cast<int>(std::count_if(_outInstances.begin(), _outInstances.end(), [](auto& r) { return bool(r); }));
}

// Starts the free list over; instances already handed out stay tracked in _outInstances. The max
// guards reserve, because a negative count cast to size_t would become huge.
void TrashManRecycleBin::initialize() {
  _gameObjectPool.clear();
  _gameObjectPool.reserve(static_cast<size_t>(std::max(0, instancesToPreallocate)));
  allocateObjectsInPool(instancesToPreallocate);
}

void TrashManRecycleBin::allocateObjectsInPool(int count) {
  if (!prefab) return;
  // The limit trims the batch by free instances alone: with 3 free, a limit of 5 and a request for
  // 4, only 2 are made. A negative result simply skips the loop. Instances that are out are
  // checked separately in pop.
  if (imposeHardLimit && freeCount() + count > hardLimit) count = hardLimit - freeCount();
  TrashMan* manager = TrashMan::instance.get();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = prefab->Instantiate();
    if (!go) return;
    go->SetName(TrashMan::TemplateName(*prefab) + "(Clone)");
    // Free instances of a persisting bin are parked under the manager rather than left in the
    // scene that happened to be active.
    if (persistBetweenScenes && manager) Reparent(go, manager->transform());
    go->SetActive(false);
    _gameObjectPool.emplace_back(go);
  }
}

// Recomputes the count from the pruned list, so an instance destroyed elsewhere frees its place
// under the hard limit.
void TrashManRecycleBin::ForgetDestroyedOut() {
  std::erase_if(_outInstances, [](auto& r) { return !r; });
  _spawnedInstanceCount = static_cast<int>(_outInstances.size());
}

engine::GameObject* TrashManRecycleBin::pop() {
  // A grow count below 1 would never fill an empty bin.
  int grow = std::max(1, instancesToAllocateIfEmpty);
  // Each round prunes, checks the limit, then tries the stack; if nothing usable is there it
  // allocates and goes round again. With an empty bin and a grow count of 1, the first round makes
  // one instance and the second returns it.
  for (;;) {
    ForgetDestroyedOut();
    if (imposeHardLimit && _spawnedInstanceCount >= hardLimit) return nullptr;
    while (!_gameObjectPool.empty()) {
      engine::Ref<engine::GameObject> top = _gameObjectPool.back();
      _gameObjectPool.pop_back();
      // Entries whose object was destroyed while pooled are dropped here, and the next one down is
      // tried.
      if (top) {
        _outInstances.push_back(top);
        ++_spawnedInstanceCount;
        return top.get();
      }
    }
    allocateObjectsInPool(grow);
    if (_gameObjectPool.empty()) return nullptr;  // the template cannot be instantiated
  }
}

engine::GameObject* TrashManRecycleBin::spawn() {
  engine::GameObject* go = pop();
  if (!go) return nullptr;
  // Handlers run while the object is still inactive and before TrashMan::spawn has placed it, so
  // they must not rely on its final pose.
  onSpawnedEvent.Invoke(go);
  if (automaticallyRecycleParticleSystems) {
    // The delay covers the emission time plus the life of the last particle: a duration of 2 and a
    // lifetime of 1.5 return the object after 3.5 seconds.
    if (auto* ps = go->GetComponent<engine::ParticleSystem>())
      TrashMan::despawnAfterDelay(go, ps->main.duration + ps->main.startLifetime.constant);
  }
  return go;
}

// Expects a live object that this bin handed out; nothing here checks that, and TrashMan::despawn
// establishes it through links. The event comes last, so handlers already see the object inactive
// and counted as free.
void TrashManRecycleBin::despawn(engine::GameObject* go) {
  go->SetActive(false);
  std::erase_if(_outInstances, [go](auto& r) { return !r || r.get() == go; });
  _spawnedInstanceCount = static_cast<int>(_outInstances.size());
  _gameObjectPool.emplace_back(go);
  onDespawnedEvent.Invoke(go);
}

// Touches only free instances; those still out are left alone. With the flag false the references
// are dropped and the objects live on.
void TrashManRecycleBin::clearBin(bool shouldDestroyAllManagedObjects) {
  while (!_gameObjectPool.empty()) {
    engine::Ref<engine::GameObject> go = _gameObjectPool.back();
    _gameObjectPool.pop_back();
    if (shouldDestroyAllManagedObjects && go) engine::Object::Destroy(go.get());
  }
}

void TrashManRecycleBin::cullExcessObjects() {
  if (!cullExcessPrefabs || freeCount() <= instancesToMaintainInPool) return;
  // The time is stored only when a cull really happens, and the very low starting value lets the
  // first one through at once. Keeping 5 with 8 free destroys the 3 on top of the stack.
  if (!(engine::Time::time > _timeOfLastCull + cullInterval)) return;
  _timeOfLastCull = engine::Time::time;
  while (freeCount() > instancesToMaintainInPool) {
    engine::Ref<engine::GameObject> go = _gameObjectPool.back();
    _gameObjectPool.pop_back();
    if (go) engine::Object::Destroy(go.get());
  }
}

// Only settings are listed. The pool, the counters and the events are runtime state, so a loaded
// bin is empty until initialize runs.
void TrashManRecycleBin::Reflect(engine::TypeBuilder<TrashManRecycleBin>& t) {
  t.Field("prefab", &TrashManRecycleBin::prefab)
      .Field("instancesToPreallocate", &TrashManRecycleBin::instancesToPreallocate)
      .Field("instancesToAllocateIfEmpty", &TrashManRecycleBin::instancesToAllocateIfEmpty)
      .Field("imposeHardLimit", &TrashManRecycleBin::imposeHardLimit)
      .Field("hardLimit", &TrashManRecycleBin::hardLimit)
      .Field("cullExcessPrefabs", &TrashManRecycleBin::cullExcessPrefabs)
      .Field("instancesToMaintainInPool", &TrashManRecycleBin::instancesToMaintainInPool)
      .Field("cullInterval", &TrashManRecycleBin::cullInterval)
      .Field("automaticallyRecycleParticleSystems", &TrashManRecycleBin::automaticallyRecycleParticleSystems)
      .Field("persistBetweenScenes", &TrashManRecycleBin::persistBetweenScenes);
}

// ---- TrashMan
// -----------------------------------------------------------------

int64_t TrashMan::TemplateId(const engine::Prefab* prefab) {
  // The address serves as the id. The bin's shared_ptr keeps the template alive, so the address
  // cannot be reused by another template while the bin is registered.
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(prefab));
}

// Prefers the name stored in the template's JSON and falls back to the last path segment:
// "fx/Spark" gives "Spark", and a path without a slash is used whole.
std::string TrashMan::TemplateName(const engine::Prefab& prefab) {
  const auto& j = prefab.json();
  if (j.is_object() && j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
  auto slash = prefab.path.find_last_of('/');
  return slash == std::string::npos ? prefab.path : prefab.path.substr(slash + 1);
}

void TrashMan::Awake() {
  // A second manager removes itself before it registers anything, so the first one's pools stay in
  // charge.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  // Must be set before initializePrefabPools, because allocation reads instance to find the parent
  // for persisting objects.
  instance = this;
  links.reserve(1000);
  initializePrefabPools();
  if (persistBetweenScenes) engine::Object::DontDestroyOnLoad(gameObject());
  if (cullExcessObjectsInterval > 0) StartCoroutine(ICull());
  // The handler holds a Ref instead of a raw this and tests it, so an unload event that arrives
  // after the manager is gone does nothing.
  m_UnloadHandle = engine::World::Current().sceneUnloaded.Add([self = engine::Ref<TrashMan>(this)](engine::Scene& s) {
    if (self) self->onSceneUnloaded(s);
  });
}

// From here on, calls that need the manager, such as despawn, return early during shutdown.
void TrashMan::OnApplicationQuit() { instance = nullptr; }

void TrashMan::OnDestroy() {
  // The world may already be gone at teardown, hence the lookup that can return null.
  if (auto* w = engine::World::CurrentOrNull()) w->sceneUnloaded.Remove(m_UnloadHandle);
  // A duplicate destroyed in Awake also gets here and must not clear the surviving manager.
  if (instance.get() == this) instance = nullptr;
}

// Stores a raw pointer, so the bin must already be in recycleBinCollection, which keeps it alive.
void TrashMan::Register(const std::shared_ptr<TrashManRecycleBin>& bin) {
  int64_t id = TemplateId(bin->prefab.get());
  _instanceIdToRecycleBin[id] = bin.get();
  _poolNameToInstanceId[bin->name()] = id;
}

void TrashMan::initializePrefabPools() {
  for (auto& bin : recycleBinCollection) {
    if (!bin || !bin->prefab) continue;
    bin->initialize();
    Register(bin);
  }
}

engine::Routine TrashMan::ICull() {
  for (;;) {
    // Iterates over a copy, which keeps the bins alive and the loop valid even if the collection
    // changes during a pass. This interval sets how often bins are asked; each bin's own
    // cullInterval decides whether it acts.
    auto bins = recycleBinCollection;
    for (auto& bin : bins)
      if (bin) bin->cullExcessObjects();
    co_await engine::Seconds{cullExcessObjectsInterval};
  }
}

void TrashMan::onSceneUnloaded(engine::Scene&) {
  // Bins go first because they hold shared pointers to their templates, which would otherwise
  // still be in use when unused assets are unloaded.
  DropSceneBins();
  engine::Resources::UnloadUnusedAssets();
}

void TrashMan::activeSceneChanged(engine::Scene& oldScene, engine::Scene& newScene) {
  std::string a = oldScene.name(), b = newScene.name();
  if (StringUtils::CompareStringAlphabet(&a, &b, false)) return;
  DropSceneBins();
  engine::Resources::UnloadUnusedAssets();
}

void TrashMan::DropSceneBins() {
  // Runs backwards so that a removal does not shift entries still to be visited. The size is
  // tested again because removeRecycleBin erases every entry equal to the bin: if the list holds
  // one bin twice, the first removal empties it and index 0 is skipped.
  for (int i = static_cast<int>(recycleBinCollection.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(recycleBinCollection.size())) continue;
    auto bin = recycleBinCollection[static_cast<size_t>(i)];
    if (!bin || bin->persistBetweenScenes) continue;
    removeRecycleBin(bin.get(), true);
  }
}

engine::GameObject* TrashMan::spawn(int64_t gameObjectInstanceId, engine::Vector3 position,
                                    engine::Quaternion rotation) {
  TrashMan* m = instance.get();
  if (!m) return nullptr;
  auto it = m->_instanceIdToRecycleBin.find(gameObjectInstanceId);
  if (it == m->_instanceIdToRecycleBin.end()) return nullptr;
  TrashManRecycleBin* bin = it->second;
  engine::GameObject* go = bin->spawn();
  if (!go) return nullptr;
  // A persisting instance leaves its place under the manager before the pose is set, so it is in
  // use as a root object.
  if (bin->persistBetweenScenes) Reparent(go, nullptr);
  go->transform()->SetPosition(position);
  go->transform()->SetRotation(rotation);
  // Activation follows the pose, so the object never becomes active at its previous position.
  go->SetActive(true);
  // This record is what lets despawn find the bin; an object without one is destroyed instead of
  // pooled.
  m->links.try_emplace(go->GetInstanceID(), go, bin);
  return go;
}

engine::GameObject* TrashMan::spawn(const std::shared_ptr<engine::Prefab>& go, engine::Vector3 position,
                                    engine::Quaternion rotation) {
  if (!go) return nullptr;
  int64_t id = TemplateId(go.get());
  if (instance && instance->_instanceIdToRecycleBin.count(id)) return spawn(id, position, rotation);
  engine::GameObject* made = go->Instantiate();
  if (!made) return nullptr;
  // Without a bin, an interface element keeps the layout from its template and the given pose is
  // ignored.
  if (!made->rectTransform()) {
    made->transform()->SetPosition(position);
    made->transform()->SetRotation(rotation);
  }
  return made;
}

engine::GameObject* TrashMan::spawn(const std::string& gameObjectName, engine::Vector3 position,
                                    engine::Quaternion rotation) {
  TrashMan* m = instance.get();
  if (m) {
    auto it = m->_poolNameToInstanceId.find(gameObjectName);
    if (it != m->_poolNameToInstanceId.end()) return spawn(it->second, position, rotation);
  }
  engine::Debug::LogError("TrashMan: no pool named \"" + gameObjectName + "\"");
  return nullptr;
}

void TrashMan::despawn(engine::GameObject* go) {
  TrashMan* m = instance.get();
  if (!engine::IsAlive(go) || !m) return;
  auto it = m->links.find(go->GetInstanceID());
  // The id alone is not trusted: the stored reference must still resolve to this very object.
  if (it != m->links.end() && it->second.first.get() == go) {
    TrashManRecycleBin* bin = it->second.second;
    bin->despawn(go);
    m->links.erase(it);
    // Done after the bin has deactivated the object, which puts it back where allocation first
    // parked it.
    if (bin->persistBetweenScenes) Reparent(go, m->transform());
    return;
  }
  engine::Object::Destroy(go);
}

// Takes a Ref because the object may be destroyed during the wait; despawn then tests what is left
// of it.
engine::Routine TrashMan::IDespawn(engine::Ref<engine::GameObject> go, float delay) {
  co_await engine::Seconds{delay};
  despawn(go.get());
}

void TrashMan::despawnAfterDelay(engine::GameObject* go, float delayInSeconds) {
  TrashMan* m = instance.get();
  if (!engine::IsAlive(go) || !m) return;
  // The routine runs on the manager, so it does not depend on the object having a script of its
  // own.
  m->StartCoroutine(m->IDespawn(go, delayInSeconds));
}

// False means either that the name is taken or that there is no manager yet.
bool TrashMan::checkBeforeManageRecycleBin(const std::string& name) {
  return instance && !instance->_poolNameToInstanceId.count(name);
}

// Ignores a bin whose name is already in use. The bin is owned first, then filled, then
// registered, so lookups find it only once its instances exist.
void TrashMan::manageRecycleBin(std::shared_ptr<TrashManRecycleBin> recycleBin) {
  TrashMan* m = instance.get();
  if (!m || !recycleBin || !recycleBin->prefab || m->_poolNameToInstanceId.count(recycleBin->name())) return;
  m->recycleBinCollection.push_back(recycleBin);
  recycleBin->initialize();
  m->Register(recycleBin);
}

// Does nothing unless the bin's name is registered. All lookups are cut before clearBin runs, so
// the bin can no longer be found while its free instances are destroyed.
void TrashMan::removeRecycleBin(TrashManRecycleBin* recycleBin, bool shouldDestroyAllManagedObjects) {
  TrashMan* m = instance.get();
  if (!recycleBin || !m || !recycleBin->prefab) return;
  std::string name = recycleBin->name();
  if (!m->_poolNameToInstanceId.count(name)) return;
  // Keep the bin alive until it is cleared.
  std::shared_ptr<TrashManRecycleBin> keep;
  for (auto& b : m->recycleBinCollection)
    if (b.get() == recycleBin) keep = b;
  m->_poolNameToInstanceId.erase(name);
  m->_instanceIdToRecycleBin.erase(TemplateId(recycleBin->prefab.get()));
  std::erase_if(m->recycleBinCollection, [recycleBin](auto& b) { return b.get() == recycleBin; });
  // Objects it handed out are forgotten: a later despawn destroys them.
  std::erase_if(m->links, [recycleBin](auto& e) { return e.second.second == recycleBin; });
  recycleBin->clearBin(shouldDestroyAllManagedObjects);
}

void TrashMan::RemoveRecycleBinOfComponentType(const std::string& component) {
  TrashMan* m = instance.get();
  if (!m) return;
  // Matches are collected first, since removeRecycleBin erases from the collection being walked.
  // Only the template's top-level components are examined, and the break lists a bin once even if
  // several of them match.
  std::vector<TrashManRecycleBin*> doomed;
  for (auto& bin : m->recycleBinCollection) {
    if (!bin || !bin->prefab) continue;
    const auto& j = bin->prefab->json();
    if (!j.is_object() || !j.contains("components") || !j["components"].is_array()) continue;
    for (const auto& c : j["components"])
      if (c.is_object() && c.contains("type") && c["type"].is_string() &&
          engine::TypeRegistry::IsA(c["type"].get<std::string>(), component)) {
        doomed.push_back(bin.get());
        break;
      }
  }
  for (auto* bin : doomed) removeRecycleBin(bin, true);
  engine::Resources::UnloadUnusedAssets();
}

// Resolves in two steps, name to template id and id to bin, and returns null if either is missing.
TrashManRecycleBin* TrashMan::RecycleBinForName(const std::string& name) {
  TrashMan* m = instance.get();
  if (!m) return nullptr;
  auto it = m->_poolNameToInstanceId.find(name);
  if (it == m->_poolNameToInstanceId.end()) return nullptr;
  auto b = m->_instanceIdToRecycleBin.find(it->second);
  return b == m->_instanceIdToRecycleBin.end() ? nullptr : b->second;
}

TrashManRecycleBin* TrashMan::RecycleBinForTemplate(const engine::Prefab* prefab) {
  TrashMan* m = instance.get();
  if (!m || !prefab) return nullptr;
  auto b = m->_instanceIdToRecycleBin.find(TemplateId(prefab));
  return b == m->_instanceIdToRecycleBin.end() ? nullptr : b->second;
}

void TrashMan::Reflect(engine::TypeBuilder<TrashMan>& t) {
  t.Field("recycleBinCollection", &TrashMan::recycleBinCollection)
      .Field("cullExcessObjectsInterval", &TrashMan::cullExcessObjectsInterval)
      .Field("persistBetweenScenes", &TrashMan::persistBetweenScenes);
}

ENGINE_REGISTER(TrashMan)

// ---- GamePrefabManager
// ----------------------------------------------------------

GamePrefabManager* GamePrefabManager::getInstance() {
  // Tries the cached instance, then a search of the world, then creates an object. After creation
  // it returns instance, which Awake fills in, not this method.
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<GamePrefabManager>()) {
    instance = found;
    return found;
  }
  engine::GameObject::Create("GamePrefabManager")->AddComponent<GamePrefabManager>();
  return instance.get();
}

void GamePrefabManager::Awake() { KeepFirstInstance(instance, this); }

namespace {
// Shared by the three public creators. The name is tested before logging and building, so repeated
// requests for one template are cheap and silent. hardLimit counts only when hardLimited is true:
// an amount of 5 with a limit of 3 preallocates 3.
void CreateBin(const std::shared_ptr<engine::Prefab>& prefab, int amount, const char* logText, bool persist,
               bool hardLimited, int hardLimit) {
  if (!engine::World::CurrentOrNull() || !prefab) return;
  std::string name = TrashMan::TemplateName(*prefab);
  if (!TrashMan::checkBeforeManageRecycleBin(name)) return;
  if (ApplicationConfig::SHOW_LOG) SimpleLog::Log(logText + name);
  auto bin = std::make_shared<TrashManRecycleBin>();
  bin->prefab = prefab;
  bin->instancesToPreallocate = amount;
  bin->persistBetweenScenes = persist;
  if (hardLimited) {
    bin->imposeHardLimit = true;
    bin->hardLimit = hardLimit;
  }
  TrashMan::manageRecycleBin(bin);
}
}  // namespace

void GamePrefabManager::CreateRecyleBin(const std::shared_ptr<engine::Prefab>& pPrefab, int amount) {
  CreateBin(pPrefab, amount, "TrashMan: ", false, false, 0);
}

void GamePrefabManager::CreateRecyleBinPersist(const std::shared_ptr<engine::Prefab>& pPrefab, int amount) {
  CreateBin(pPrefab, amount, "TrashMan persit item: ", true, false, 0);
}

void GamePrefabManager::CreateRecyleBinWithHardLimit(const std::shared_ptr<engine::Prefab>& pPrefab, int amount,
                                                     int hardLimit) {
  CreateBin(pPrefab, amount, "TrashMan hard limit: ", false, true, hardLimit);
}

ENGINE_REGISTER(GamePrefabManager)

}  // namespace game
