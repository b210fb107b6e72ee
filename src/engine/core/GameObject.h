#pragma once
// An object of the scene: name, tag, layer, active flag, one Transform and
// its components in the order they were added.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  ENGINE_OBJECT(GameObject, Object)
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // A new active object in the active scene (or under `parent`).
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  // Same, with a RectTransform.
  static GameObject* CreateUI(const std::string& name = "GameObject", Transform* parent = nullptr);

  const std::string& GetName() const override { return m_Name; }
  void SetName(const std::string& n) override { m_Name = n; }
  // The object's own name.
  const std::string& name() const { return m_Name; }
  std::string tag = "Untagged";
  int layer = 0;
  // Whether `tag` is `t`.
  bool CompareTag(const std::string& t) const { return tag == t; }

  // Its own active flag (its parents may still be inactive).
  bool activeSelf() const { return m_ActiveSelf; }
  // Active itself and every parent active: it takes part in the frame.
  bool activeInHierarchy() const { return m_ActiveInHierarchy; }
  // Sets the active flag; the subtree wakes or gets OnEnable / OnDisable at once when that changes its state.
  void SetActive(bool active);

  // Its transform, the first component (never null).
  Transform* transform() const { return m_Transform; }
  // Its transform as a rect transform (null for a plain transform).
  RectTransform* rectTransform() const;
  // The scene of its root (null before it is placed in the world).
  Scene* scene() const;

  // Makes a T with `args`, attaches it and wakes it when the object is active.
  template <typename T, typename... A> T* AddComponent(A&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
  }
  // By registered type; null (and an error) for a type that cannot be made.
  Component* AddComponent(const TypeInfo& type);
  // Attaches a detached component; wakes it when the object is active.
  Component* Attach(std::unique_ptr<Component> c);

  // The first T among its components (null when none).
  template <typename T> T* GetComponent() const {
    for (auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Every T among its components, in the order added.
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, parents before children, this object included.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  // Every T on it and below it, depth first (inactive objects only with includeInactive).
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const GameObject& g) {
      for (auto& c : g.m_Components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  // The T on it or the nearest parent with one (inactive objects only with includeInactive).
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject()) {
      if (!includeInactive && !g->m_ActiveInHierarchy) continue;
      if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // By registered type (and its derived types).
  Component* GetComponent(const TypeInfo& type) const;
  // Its components in the order added, the transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

  // The first active object with this name, or with a "a/b" path from a root.
  static GameObject* Find(const std::string& nameOrPath);
  // The first active object with that tag (null when none).
  static GameObject* FindWithTag(const std::string& tag);
  // Every active object with that tag, depth first from each root.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // The object of its parent transform (null for a root).
  GameObject* ParentObject() const;
  // Visits this object and its descendants depth first; `fn` returns false
  // to stop. Inactive subtrees are skipped unless `includeInactive`.
  template <typename F> bool Walk(bool includeInactive, F&& fn) const {
    if (!includeInactive && !m_ActiveInHierarchy) return true;
    if (!fn(*this)) return false;
    for (Transform* c : m_Transform->children())
      if (!c->gameObject()->Walk(includeInactive, fn)) return false;
    return true;
  }

 private:
  friend class World;
  friend class Transform;
  std::string m_Name;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = false;  // set when placed in the world
  Transform* m_Transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_Components;
  Scene* m_Scene = nullptr;  // roots only; children use their root's
  bool m_InWorld = false;
  bool m_DestroyPending = false;
};

// Component query forwards, defined here where GameObject is complete.
template <typename T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return m_GameObject->GetComponents<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool i) const { return m_GameObject->GetComponentInChildren<T>(i); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
  return m_GameObject->GetComponentsInChildren<T>(i);
}
template <typename T> T* Component::GetComponentInParent(bool i) const { return m_GameObject->GetComponentInParent<T>(i); }

}  // namespace engine
