/*
 * Compares each collider that enters the trigger with the drag boxes of the listed items and
 * starts the fail actions on a match.
 */
#include "sequence/FailBox.h"

#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"

namespace game {

void FailBox::OnTriggerEnter2D(engine::Collider2D* other) {
  for (auto& item : m_ListSelectedItem) {
    if (!item || !item->m_DragCollider) continue;
    auto* box = item->m_DragCollider->GetComponent<engine::BoxCollider2D>();
    if (box && static_cast<engine::Collider2D*>(box) == other) {
      StartActions(m_ListTweenOnFail);
      // Stopping at the first match starts the actions once per contact, even if an item is listed
      // twice.
      return;
    }
  }
}

void FailBox::Reflect(engine::TypeBuilder<FailBox>& t) {
  t.Field("m_ListSelectedItem", &FailBox::m_ListSelectedItem).Field("m_ListTweenOnFail", &FailBox::m_ListTweenOnFail);
}

ENGINE_REGISTER(FailBox)

}  // namespace game
