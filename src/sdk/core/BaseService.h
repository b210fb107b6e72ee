#pragma once
// The contract between the kernel and its services, and the hook components
// that run around the kernel's start-up.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"

namespace sdk {

// A component the kernel collects, starts one second after it starts, and
// waits for until `Initialized`.
class BaseService : public engine::Script {
  ENGINE_OBJECT(BaseService, engine::Script)
 public:
  // When true the kernel marks the service initialised at once.
  bool forceInitialized = true;

  // The registry key: the object's own type unless a subclass answers another.
  virtual const engine::TypeInfo& GetThisType() const { return GetType(); }
  virtual bool Initialized() const { return m_Initialized; }
  virtual void SetInitialized(bool v) { m_Initialized = v; }
  virtual void ForceInit();
  // The service's start-up work; overriding services call the base first.
  virtual void Register() {}
  virtual void OnKernelLoaded() {}

  void CheckRegister();
  bool IsRegistered() const { return _register; }
  void MarkRegistered() { _register = true; }
  // Waits frame by frame until the kernel is ready, then calls OnKernelLoaded once.
  engine::Routine WaitForOnKernelLoaded();

  static void Reflect(engine::TypeBuilder<BaseService>& t);

 private:
  bool m_Initialized = false;
  bool _register = false;
};

// On the kernel's object: Register() runs during the kernel's wake-up, before
// databases and services are registered.
class OnServiceLoadingScript : public engine::Script {
  ENGINE_OBJECT(OnServiceLoadingScript, engine::Script)
 public:
  virtual void Register() = 0;
};

// On the kernel's object: Register() runs right after KernelLoaded fired.
class OnServiceLoadedScript : public engine::Script {
  ENGINE_OBJECT(OnServiceLoadedScript, engine::Script)
 public:
  virtual void Register() = 0;
};

// A static type-keyed registry (kept for integrations; the SDK itself uses the kernel).
class ServiceLocator {
 public:
  template <typename T>
  static void Register(T* serviceInstance) {
    Map()[typeid(T)] = serviceInstance;
  }
  // Throws std::out_of_range for a type never registered.
  template <typename T>
  static T* Resolve() {
    auto it = Map().find(typeid(T));
    if (it == Map().end()) throw std::out_of_range(std::string("ServiceLocator: no service ") + typeid(T).name());
    return static_cast<T*>(it->second);
  }
  static void Reset() { Map().clear(); }

 private:
  static std::map<std::type_index, void*>& Map() {
    static std::map<std::type_index, void*> m;
    return m;
  }
};

class GDPRScript : public engine::Script {
  ENGINE_OBJECT(GDPRScript, engine::Script)
};

class PelvoHelper {
 public:
  // Deletes every key of the store, then runs the registered file wiper if any.
  static void DeleteAllData();
  // The game's own file wiper (none in this game).
  static inline std::function<void()> FileHandlerDeleteAll;
};

}  // namespace sdk
