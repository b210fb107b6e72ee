#pragma once
// A single-instance popup made from its packaged template on first use and,
// unless it says otherwise, kept across scene changes. T is the concrete
// popup; it declares ENGINE_OBJECT(T, engine::Script) and ENGINE_REGISTER(T)
// like any script.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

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

  // The first copy becomes the instance; a later copy destroys its object.
  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
    } else if (instance.get() != static_cast<T*>(this)) {
      engine::Object::Destroy(gameObject());
      return;
    }
    if (KeepAcrossScenes()) engine::Object::DontDestroyOnLoad(gameObject());
  }

  virtual void Show() {
    gameObject()->SetActive(true);
    PlayPopupSound();
  }
  virtual void PlayPopupSound() {}
  virtual void Hide() { gameObject()->SetActive(false); }
  // Hides the popup when it shows, destroys it and forgets the instance; the
  // next getInstance makes a fresh one.
  virtual void RemovePopup() {
    if (gameObject()->activeInHierarchy()) Hide();
    engine::Object::Destroy(gameObject());
    instance = nullptr;
  }
  void ReleaseInstance() {
    instance = nullptr;
    engine::Object::Destroy(gameObject());
  }

  // Template preparation: the child named "BG" gets the dim colour of
  // single-instance popups (black, alpha 200/255). The packaged templates
  // carry that colour already; nothing calls this while the game runs.
  void UpdateBGColor() {
    engine::Transform* bg = transform()->Find("BG");
    if (auto* img = bg ? bg->gameObject()->GetComponent<engine::Image>() : nullptr)
      img->color = engine::Color{0, 0, 0, 200.f / 255.f};
  }

 protected:
  // False for popups that live and die with their scene (re-made from the
  // template by the next getInstance after a scene change).
  virtual bool KeepAcrossScenes() const { return true; }
};

}  // namespace game
