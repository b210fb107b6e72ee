#pragma once
// Template-keyed recycle bins. A bin owns the free instances of one template:
// it preallocates them, grows on demand, can enforce a hard limit, can cull
// its excess, can take particle objects back by itself, and either lives with
// the scene or persists between scenes. `TrashMan` is the manager placed in a
// scene; `GamePrefabManager` registers bins from code.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace engine {
class Scene;
}

namespace game {

class TrashManRecycleBin {
 public:
  engine::Delegate<engine::GameObject*> onSpawnedEvent;
  engine::Delegate<engine::GameObject*> onDespawnedEvent;

  std::shared_ptr<engine::Prefab> prefab;
  int instancesToPreallocate = 5;
  // At least 1: a spawn that finds no free instance makes this many.
  int instancesToAllocateIfEmpty = 1;
  bool imposeHardLimit = false;
  int hardLimit = 5;
  bool cullExcessPrefabs = false;
  int instancesToMaintainInPool = 5;
  float cullInterval = 10;
  bool automaticallyRecycleParticleSystems = false;
  bool persistBetweenScenes = false;

  void initialize();
  // A free instance (inactive), or null at the hard limit.
  engine::GameObject* spawn();
  void despawn(engine::GameObject* go);
  void clearBin(bool shouldDestroyAllManagedObjects);
  void cullExcessObjects();

  // The pool name: the template's name.
  std::string name() const;
  int freeCount() const { return static_cast<int>(_gameObjectPool.size()); }
  // Instances handed out and still existing.
  int spawnedCount() const;

  static void Reflect(engine::TypeBuilder<TrashManRecycleBin>& t);

 private:
  void allocateObjectsInPool(int count);
  engine::GameObject* pop();
  void ForgetDestroyedOut();

  std::vector<engine::Ref<engine::GameObject>> _gameObjectPool;  // a stack: last returned on top
  double _timeOfLastCull = -3.4028235e38;
  int _spawnedInstanceCount = 0;
  // The instances that are out; one destroyed elsewhere no longer counts
  // against the hard limit.
  std::vector<engine::Ref<engine::GameObject>> _outInstances;
};

class TrashMan : public engine::Script {
  ENGINE_OBJECT(TrashMan, engine::Script)
 public:
  static inline engine::Ref<TrashMan> instance;

  std::vector<std::shared_ptr<TrashManRecycleBin>> recycleBinCollection;
  float cullExcessObjectsInterval = 10;
  bool persistBetweenScenes = false;

  // Spawned object (by instance id) -> its bin, while it is out.
  std::unordered_map<int64_t, std::pair<engine::Ref<engine::GameObject>, TrashManRecycleBin*>> links;
  std::unordered_map<int64_t, TrashManRecycleBin*> _instanceIdToRecycleBin;
  std::unordered_map<std::string, int64_t> _poolNameToInstanceId;

  // The identifier of a template (stable while the template is held).
  static int64_t TemplateId(const engine::Prefab* prefab);
  static std::string TemplateName(const engine::Prefab& prefab);

  // An instance from the template's bin, or a fresh root instance (not
  // recorded) when the template has no bin; null at a bin's hard limit.
  static engine::GameObject* spawn(const std::shared_ptr<engine::Prefab>& go, engine::Vector3 position = {},
                                   engine::Quaternion rotation = engine::Quaternion::identity());
  static engine::GameObject* spawn(int64_t gameObjectInstanceId, engine::Vector3 position, engine::Quaternion rotation);
  static engine::GameObject* spawn(const std::string& gameObjectName, engine::Vector3 position = {},
                                   engine::Quaternion rotation = engine::Quaternion::identity());
  // Back to its bin, or destroyed when no bin handed it out.
  static void despawn(engine::GameObject* go);
  // despawn after `delayInSeconds` of scaled time.
  static void despawnAfterDelay(engine::GameObject* go, float delayInSeconds);
  static bool checkBeforeManageRecycleBin(const std::string& name);
  static void manageRecycleBin(std::shared_ptr<TrashManRecycleBin> recycleBin);
  static void removeRecycleBin(TrashManRecycleBin* recycleBin, bool shouldDestroyAllManagedObjects = true);
  static void RemoveRecycleBinOfComponentType(const std::string& component);
  static TrashManRecycleBin* RecycleBinForName(const std::string& name);
  static TrashManRecycleBin* RecycleBinForTemplate(const engine::Prefab* prefab);

  void Awake() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void onSceneUnloaded(engine::Scene& scene);
  // Drops the scene bins when the active scene becomes one of another name.
  void activeSceneChanged(engine::Scene& oldScene, engine::Scene& newScene);

  static void Reflect(engine::TypeBuilder<TrashMan>& t);

 private:
  void initializePrefabPools();
  void Register(const std::shared_ptr<TrashManRecycleBin>& bin);
  void DropSceneBins();
  engine::Routine ICull();
  engine::Routine IDespawn(engine::Ref<engine::GameObject> go, float delay);
  engine::DelegateHandle m_UnloadHandle;
};

class GamePrefabManager : public engine::Script {
  ENGINE_OBJECT(GamePrefabManager, engine::Script)
 public:
  static inline engine::Ref<GamePrefabManager> instance;
  static GamePrefabManager* getInstance();

  // A scene bin preallocating `amount` instances.
  static void CreateRecyleBin(const std::shared_ptr<engine::Prefab>& pPrefab, int amount = 5);
  // A bin that persists between scenes.
  static void CreateRecyleBinPersist(const std::shared_ptr<engine::Prefab>& pPrefab, int amount = 5);
  static void CreateRecyleBinWithHardLimit(const std::shared_ptr<engine::Prefab>& pPrefab, int amount = 5,
                                           int hardLimit = 5);
  // Templates are registered by their users; nothing to load here.
  void LoadPrefabs() {}

  void Awake() override;
};

}  // namespace game
