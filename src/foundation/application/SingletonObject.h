#pragma once
// Base of a manager that exists once for the whole run: the first instance
// that wakes is kept and survives scene changes; a later copy destroys its
// own object. T is the deriving class.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

// The keep-first rule shared by every manager: the first `self` to wake
// becomes `instance` and survives scene changes; a later one destroys its own
// object and answers false.
template <typename T>
bool KeepFirstInstance(engine::Ref<T>& instance, T* self) {
  if (!instance) {
    instance = self;
  } else if (instance.get() != self) {
    engine::Object::Destroy(self->gameObject());
    return false;
  }
  engine::Object::DontDestroyOnLoad(self->gameObject());
  return true;
}

template <typename T>
class SingletonObject : public engine::Script {
 public:
  static inline engine::Ref<T> instance;

  // A new object named `name` carrying a new T, unless one is kept already.
  static T* getInstance(const std::string& name) {
    if (!instance) {
      auto* go = engine::GameObject::Create(name);
      go->template AddComponent<T>();  // wakes at once and registers itself
    }
    return instance.get();
  }

  // A copy of the packaged template at `path`, renamed `name`, unless one is
  // kept already. Null (with an error line) when the template cannot be used.
  static T* getInstance(const std::string& path, const std::string& name) {
    if (!instance) {
      auto prefab = engine::Resources::Load<engine::Prefab>(path);
      engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
      T* t = go ? go->template GetComponent<T>() : nullptr;
      if (!t) {
        engine::Debug::LogError("Singleton template \"" + path + "\" could not be instantiated with a component of its type");
        if (go) engine::Object::Destroy(go);
        return nullptr;
      }
      if (!instance) instance = t;
      t->gameObject()->SetName(name);
    }
    return instance.get();
  }

  virtual void Show() { gameObject()->SetActive(true); }
  virtual void Hide() { gameObject()->SetActive(false); }

  // The keep-first rule. Overrides call this first and stop when it
  // answers false (the component is a duplicate being removed).
  void Awake() override { KeepFirst(); }

 protected:
  bool KeepFirst() { return KeepFirstInstance(instance, static_cast<T*>(this)); }
};

}  // namespace game
