/*
 * Keeps a scene object together with the components it owns, and finds objects by name, path or
 * tag. Creation goes through the current World, as do activation and attachment for an object
 * already in it; an object outside it only stores the flag or the component. Name and path lookups
 * visit the roots with lambdas that return false at a match, while the tag lookup goes through
 * them all.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : m_Name(std::move(name)) {}

// A vector's own destructor promises no order, so popping one by one lets a component being
// destroyed still rely on those added before it.
GameObject::~GameObject() {
  // Components go in reverse order; the transform (first) last.
  while (!m_Components.empty()) m_Components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::Current().CreateGameObject(name, parent, false);
}
GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) {
  return World::Current().CreateGameObject(name, parent, true);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(m_Transform); }

// Climbs to the root because m_Scene is kept there only; m_Transform must already be set.
Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->m_Transform->parent()) g = g->m_Transform->parent()->gameObject();
  return g->m_Scene;
}

GameObject* GameObject::ParentObject() const {
  return m_Transform->parent() ? m_Transform->parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (active == m_ActiveSelf) return;
  if (m_InWorld) World::Current().SetActive(this, active);
  else m_ActiveSelf = active;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Debug::LogError("Cannot add component '" + type.name + "' to '" + m_Name + "': not a creatable component type");
    return nullptr;
  }
  return Attach(type.create());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  Component* raw = c.get();
  // Set before the World hears of the component, whose own GetComponent forwards go through this
  // pointer.
  raw->m_GameObject = this;
  m_Components.push_back(std::move(c));
  if (m_InWorld) World::Current().OnComponentAttached(raw);
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : m_Components)
    if (c->GetType().IsA(type)) return c.get();
  return nullptr;
}

// For "Canvas/Panel/Title", head is "Canvas" and "Panel/Title" goes to Transform::Find on that
// root.
static GameObject* FindPath(const std::string& path) {
  auto slash = path.find('/');
  std::string head = slash == std::string::npos ? path : path.substr(0, slash);
  GameObject* result = nullptr;
  World::Current().ForEachRoot([&](GameObject& root) {
    if (!root.activeInHierarchy()) return true;
    if (slash == std::string::npos) {
      if (root.name() == head) {
        result = &root;
        return false;
      }
      return true;
    }
    if (root.name() != head) return true;
    // A missing or inactive target does not end the search: another root of the same name may
    // still hold an active one.
    if (Transform* t = root.transform()->Find(path.substr(slash + 1)); t && t->gameObject()->activeInHierarchy()) {
      result = t->gameObject();
      return false;
    }
    return true;
  });
  return result;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    // With the slash dropped, "/Canvas" matches roots only, while plain "Canvas" matches at any
    // depth.
    std::string p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    return FindPath(p);
  }
  GameObject* result = nullptr;
  World::Current().ForEachRoot([&](GameObject& root) {
    root.Walk(false, [&](const GameObject& g) {
      if (g.name() == nameOrPath) result = const_cast<GameObject*>(&g);
      return result == nullptr;
    });
    return result == nullptr;
  });
  return result;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
  // Gathers every match before taking the first, so it costs a full walk of the active objects.
  auto all = FindGameObjectsWithTag(t);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
  std::vector<GameObject*> out;
  World::Current().ForEachRoot([&](GameObject& root) {
    root.Walk(false, [&](const GameObject& g) {
      if (g.tag == t) out.push_back(const_cast<GameObject*>(&g));
      return true;
    });
    return true;
  });
  return out;
}

ENGINE_REGISTER(GameObject)

}  // namespace engine
