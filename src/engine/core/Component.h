#pragma once
// Components live on a GameObject, in the order they were added. Behaviour
// adds the `enabled` flag; Script (Script.h) adds the per-frame hooks.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component : public Object {
  ENGINE_OBJECT(Component, Object)
 public:
  Component() = default;

  GameObject* gameObject() const { return m_GameObject; }
  Transform* transform() const;
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;

  // Enabled flag of behaviours; plain components are always enabled.
  virtual bool IsEnabledSelf() const { return true; }
  // Enabled, awake and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool IsAwake() const { return m_Awake; }

  // Lifecycle hooks; see docs/architecture.md for their order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_GameObject = nullptr;
  bool m_Awake = false;
  bool m_EnabledNotified = false;  // OnEnable delivered, OnDisable owed
  bool m_DestroyPending = false;
};

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component)
 public:
  bool enabled() const { return m_Enabled; }
  void SetEnabled(bool on);
  bool IsEnabledSelf() const override { return m_Enabled; }

 private:
  friend class World;
  bool m_Enabled = true;
};

}  // namespace engine
