#pragma once
// The world: every object, the scenes, the frame loop and its clocks, the
// routine queue, and the per-world systems of the layers above (physics,
// input, rendering, tweens...).
//
// One World::Frame():
//  1. clocks advance; systems latch input (BeginFrame)
//  2. fixed steps: FixedUpdate, then systems' FixedStep, then FixedStep waits
//  3. systems' PointerDispatch
//  4. start pass, then Update of every script (execution order, then creation)
//  5. due routines resume; due main-thread and delayed work runs
//  6. systems' Animate (tweens, skeletons, particles)
//  7. LateUpdate; 8. systems' Render; 9. end-of-frame routines, systems' EndOfFrame
// 10. pending destructions and scene changes; frameCount += 1
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Script;
class Prefab;
class RoutineScheduler;

// A hook set of a layer above the core, created on first use per world.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void PointerDispatch() {}
  virtual void Animate() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  // Lower runs first within each phase.
  virtual int Order() const { return 0; }
};

class Scene {
 public:
  const std::string& name() const { return m_Name; }
  int handle() const { return m_Handle; }
  bool isLoaded() const { return m_Loaded; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return m_Roots; }
  int rootCount() const { return static_cast<int>(m_Roots.size()); }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string m_Name;
  int m_Handle = 0;
  bool m_Loaded = true;
  std::vector<GameObject*> m_Roots;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load; owned by the world.
class AsyncOperation {
 public:
  float progress() const { return m_Progress; }
  bool isDone() const { return m_Done; }
  bool allowSceneActivation = true;
  Delegate<AsyncOperation*> completed;
  const std::string& sceneName() const { return m_Scene; }

 private:
  friend class World;
  std::string m_Scene;
  float m_Progress = 0;
  bool m_Done = false;
  int m_FramesLoading = 0;
  bool m_Failed = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // One simulated frame of `dt` real seconds.
  void Step(float dt = 1.f / 60.f);
  void StepFrames(int frames, float dt = 1.f / 60.f);
  // Steps frames of `dt` until `seconds` of real time have passed.
  void StepSeconds(double seconds, float dt = 1.f / 60.f);
  // Real time passing while the application is in the background: only the
  // real-time clock moves, no frame runs.
  void AdvanceBackground(double seconds);

  GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr, bool rect = false);
  void Destroy(Object* obj, float delay = 0);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(Object* obj);
  // Instantiates a copy of `original` (references inside the copy point to
  // the copy) under `parent`, awake at once when active.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

  template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachRoot([&](GameObject& root) {
      found = root.GetComponentInChildren<T>(includeInactive);
      return found == nullptr;
    });
    return found;
  }
  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachRoot([&](GameObject& root) {
      auto v = root.GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), v.begin(), v.end());
      return true;
    });
    return out;
  }
  // Roots of every loaded scene, active scenes first, persistent last.
  template <typename F> void ForEachRoot(F&& fn) {
    for (auto& s : m_Scenes) {
      auto roots = s->m_Roots;
      for (GameObject* r : roots)
        if (!fn(*r)) return;
    }
  }

  // Scenes. A scene is a template under "Scenes/<name>".
  Scene& ActiveScene();
  Scene& PersistentScene() { return *m_Persistent; }
  Scene* GetSceneByName(const std::string& name);
  // Loads at the end of this frame; the old scene's objects are destroyed.
  void LoadScene(const std::string& name);
  // Between frames, loads at once (the first scene is there, awake, before
  // the first frame draws); inside a frame, the same as LoadScene.
  void LoadSceneNow(const std::string& name);
  AsyncOperation* LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  Delegate<Scene&, LoadSceneMode> sceneLoaded;
  Delegate<Scene&> sceneUnloaded;
  Delegate<Scene&, Scene&> activeSceneChanged;

  // Routines waiting in the world's queues (tests, diagnostics).
  size_t WaitingRoutineCount() const;

  template <typename T> T& GetSystem() {
    auto it = m_Systems.find(typeid(T));
    if (it != m_Systems.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    AddSystem(typeid(T), std::move(sys));
    return ref;
  }
  template <typename T> T* FindSystem() {
    auto it = m_Systems.find(typeid(T));
    return it == m_Systems.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Application events to every live script.
  void NotifyFocus(bool focused);
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Number of live objects (tests, diagnostics).
  size_t ObjectCount() const { return m_Objects.size(); }
  size_t ScriptCount() const;
  int64_t frameCount() const;
  bool InFrame() const { return m_InFrame; }

 private:
  // The lifecycle entry points of objects, components and templates: a
  // component attached, an object (de)activated, a behaviour (dis)abled, a
  // transform reparented, and the objects of one build woken together.
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend class Prefab;
  friend class Script;
  friend struct detail::WaitAwaiter;
  RoutineScheduler& routines() { return *m_Routines; }
  friend GameObject* CloneObject(const GameObject& original, Transform* parent, bool worldPositionStays);
  void OnComponentAttached(Component* c);
  void SetActive(GameObject* go, bool active);
  void SetEnabled(Behaviour* b, bool enabled);
  void OnParentChanged(GameObject* go, Transform* oldParent);
  void WakeCreated(GameObject* root);
  void WakeCreatedMany(const std::vector<GameObject*>& roots);

  void AddSystem(std::type_index t, std::unique_ptr<WorldSystem> sys);
  std::vector<WorldSystem*> Systems() const;
  void RunFrame(float dt);
  void RegisterScript(Script* s);
  void UnregisterScript(Script* s);
  // Sets whether OnEnable was delivered (and OnDisable is owed); a script's
  // pass entries follow.
  void SetNotified(Component* c, bool notified);
  void SyncPasses(Script* s);
  template <typename F> void RunPass(int list, const char* hook, F&& call);
  void NotifyActiveChanged(const std::vector<GameObject*>& changed, bool nowActive);
  void QueueStart(Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ProcessDestroys(bool endOfFrame);
  void ProcessSceneLoads();
  void DoLoadScene(const std::string& name, LoadSceneMode mode);
  void RefreshHierarchyActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
  void PlaceRoot(GameObject* go, Scene* scene, int index = -1);
  void RemoveRoot(GameObject* go);
  void CompactScripts();

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> m_Objects;
  // The object lists of DestroyNow, one per nesting level (hooks destroy
  // more); m_DestroyDepth levels are in use.
  struct DestroyLists {
    std::vector<GameObject*> subtree;
    std::vector<Ref<GameObject>> refs;
  };
  std::vector<std::unique_ptr<DestroyLists>> m_DestroyLists;
  size_t m_DestroyDepth = 0;
  std::vector<std::unique_ptr<Scene>> m_Scenes;  // loaded scenes; persistent last
  Scene* m_Active = nullptr;
  Scene* m_Persistent = nullptr;
  int m_NextSceneHandle = 1;

  // Scripts by execution order, each bucket in creation order: every
  // registered script, and per frame pass those whose type overrides its
  // hook. `live` marks the started and enabled ones, which the pass calls.
  struct ScriptEntry {
    Script* script;
    bool live;
  };
  using ScriptList = std::map<int, std::vector<ScriptEntry>>;
  enum ScriptListIndex { kAllScripts, kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kScriptLists };
  ScriptList m_Scripts[kScriptLists];
  size_t m_ScriptCount = 0;
  bool m_ScriptsDirty = false;
  std::vector<Script*> m_PendingStart;

  struct PendingDestroy {
    Ref<Object> obj;
    double due;  // scaled time; 0 = end of this frame
  };
  std::vector<PendingDestroy> m_Destroys;

  std::vector<std::unique_ptr<AsyncOperation>> m_Loads, m_Finished;
  std::string m_PendingSceneLoad;

  std::unique_ptr<RoutineScheduler> m_Routines;
  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> m_Systems;
  std::vector<WorldSystem*> m_SystemOrder;
  double m_FixedAccumulator = 0;
  bool m_InFrame = false;
  World* m_Previous = nullptr;
};

}  // namespace engine
