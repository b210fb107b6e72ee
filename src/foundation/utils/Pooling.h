#pragma once
// A pool of template instances by pool name. The pool's object "Pooling"
// survives scene changes and holds one child per pool name (the holder);
// the free objects of a pool are that holder's inactive children. Objects
// are instances of the packaged template "Prefabs/" + pool name.
//
// Every object handed out gets a new lease; a return acts only on the lease
// it was asked for, so a delayed return that comes due after the object was
// returned by other means (and perhaps handed out again) does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

class Pooling : public engine::Script {
  ENGINE_OBJECT(Pooling, engine::Script)
 public:
  static inline engine::Ref<Pooling> instance;
  // The pool, made on first use; kept across scene changes.
  static Pooling* Instance();

  std::map<std::string, std::shared_ptr<engine::Prefab>> cache_object;

  // A free object of the pool moved to `position`, or a new instance made
  // there with no rotation; active when `isEnable`. Null (after the engine's
  // error) when the template cannot be loaded.
  engine::GameObject* SpawnObject(const std::string& name, bool isEnable, engine::Vector3 position);
  // As above; a new instance keeps the template's placement.
  engine::GameObject* SpawnObject(const std::string& name, bool isEnable);
  engine::GameObject* SpawnObject(const std::string& name);
  // Gives `obj` back to the pool `name` at once (delayTime <= 0) or after
  // delayTime seconds of real time. `onReturn` runs right before the object
  // is put back.
  void ReturnObject(const std::string& name, engine::GameObject* obj, float delayTime,
                    std::function<void()> onReturn = {});

 private:
  struct Lease {
    uint64_t id = 0;
    bool out = false;
    engine::Ref<engine::GameObject> object;
  };
  engine::Transform* Holder(const std::string& name);
  engine::GameObject* Take(const std::string& name, bool isEnable, const engine::Vector3* position);
  void PutBack(const std::string& name, engine::Ref<engine::GameObject> obj, uint64_t lease,
               const std::function<void()>& onReturn);
  engine::Routine IReturn(std::string name, engine::Ref<engine::GameObject> obj, uint64_t lease, float delay,
                          std::function<void()> onReturn);
  std::unordered_map<int64_t, Lease> m_Leases;
  uint64_t m_NextLease = 1;
};

}  // namespace game
