#pragma once
// Components live on a GameObject, in the order they were added. Behaviour
// adds the `enabled` flag; Script (Script.h) adds the per-frame hooks.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Script;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)
 public:
  Component() = default;

  // The object it is on (null while not attached).
  GameObject* gameObject() const { return m_GameObject; }
  // Its object's transform (null while not attached).
  Transform* transform() const;
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  // Its object's tag ("Untagged" while not attached).
  const std::string& tag() const;
  // Whether its object's tag is `t`.
  bool CompareTag(const std::string& t) const;

  // The first component of type T on its object (null when none).
  // The T on its object or the nearest parent with one (inactive objects only with includeInactive).
  // Every component of type T on its object, in the order added.
  // Every T on its object and below it, depth first (inactive objects only with includeInactive).
  // The first T on its object or below it, depth first (inactive objects only with includeInactive).
  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;

  // Enabled flag of behaviours; plain components are always enabled.
  virtual bool IsEnabledSelf() const { return true; }
  // Enabled, awake and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Awake has run.
  bool IsAwake() const { return m_Awake; }

  // Lifecycle hooks; see docs/architecture.md for their order.
  virtual void Awake() {}
  // After Awake, and at every later enabling or activation.
  virtual void OnEnable() {}
  // On deactivation, disabling, and before destruction.
  virtual void OnDisable() {}
  // Before destruction, for components that woke.
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Script;
  GameObject* m_GameObject = nullptr;
  // This component as a Script, set while its Script part exists: the
  // frame and teardown ask often, and a dynamic_cast costs a walk of the
  // type's bases.
  Script* m_Script = nullptr;
  bool m_Awake = false;
  bool m_EnabledNotified = false;  // OnEnable delivered, OnDisable owed
  bool m_DestroyPending = false;
};

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component)
 public:
  // The enabled flag as set (the object may still be inactive).
  bool enabled() const { return m_Enabled; }
  // Sets the flag; OnEnable or OnDisable follow at once when it woke and its object is active.
  void SetEnabled(bool on);
  bool IsEnabledSelf() const override { return m_Enabled; }

 private:
  friend class World;
  bool m_Enabled = true;
};

}  // namespace engine
