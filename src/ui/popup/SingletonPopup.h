#pragma once
// A single-instance popup made from its packaged template on first use and
// kept across scene changes. T is the concrete popup; it declares
// ENGINE_OBJECT(T, engine::Script) and ENGINE_REGISTER(T) like any script.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

template <typename T>
class SingletonPopup : public engine::Script {
 public:
  static inline engine::Ref<T> instance;
  bool isPopupCount = true;

  // The live instance, else the template at `path` instantiated and named
  // `name`. Null, with one error line, when the template is missing, does not
  // load or carries no T.
  static T* getInstance(const std::string& path, const std::string& name) {
    if (instance) return instance.get();
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
    if (!go) {
      engine::Debug::LogError("Popup " + name + ": the template \"" + path + "\" could not be instantiated");
      return nullptr;
    }
    go->SetName(name);
    if (!instance) {
      if (T* found = go->GetComponent<T>()) instance = found;
    }
    if (!instance) {
      engine::Debug::LogError("Popup " + name + ": the template \"" + path + "\" has no " + name + " component");
      engine::Object::Destroy(go);
    }
    return instance.get();
  }

  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
    } else if (instance.get() != static_cast<T*>(this)) {
      engine::Object::Destroy(gameObject());
      return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
  }

  virtual void Show() {
    gameObject()->SetActive(true);
    PlayPopupSound();
  }
  virtual void PlayPopupSound() {}
  virtual void Hide() { gameObject()->SetActive(false); }
  virtual void RemovePopup() {
    if (gameObject()->activeInHierarchy()) Hide();
    engine::Object::Destroy(gameObject());
    instance = nullptr;
  }
  void ReleaseInstance() {
    instance = nullptr;
    engine::Object::Destroy(gameObject());
  }
};

}  // namespace game
