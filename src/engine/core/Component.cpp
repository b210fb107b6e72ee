/*
 * Answers questions about a component's object by forwarding to the GameObject, with neutral
 * results while detached. Enabling a behaviour goes through the current world when it has both a
 * world and an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

const std::string& Component::GetName() const {
  // Static because a reference is returned and must outlive the call.
  static const std::string empty;
  return m_GameObject ? m_GameObject->name() : empty;
}
void Component::SetName(const std::string& name) {
  if (m_GameObject) m_GameObject->SetName(name);
}
const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return m_GameObject ? m_GameObject->tag : untagged;
}
bool Component::CompareTag(const std::string& t) const { return tag() == t; }

bool Component::isActiveAndEnabled() const {
  return IsAlive() && m_Awake && IsEnabledSelf() && m_GameObject && m_GameObject->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
  if (on == m_Enabled) return;
  if (auto* w = World::CurrentOrNull(); w && gameObject()) {
    w->SetEnabled(this, on);
  } else {
    // Without a world or an object, the flag alone changes and no hook is called from here.
    m_Enabled = on;
  }
}

ENGINE_REGISTER(Component)
ENGINE_REGISTER(Behaviour)

}  // namespace engine
