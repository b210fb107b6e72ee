/*
 * Resolves which attachment each slot of a skeleton shows, from the current skin first and the
 * default skin second. Slots hold a copy of the attachment together with the key it was looked up
 * by, and SetSkin later uses that key to find the counterpart in another skin. Lookups by name
 * that fail are reported through the data and leave the slots as they were.
 */
#include "engine/skeleton/Skeleton.h"

namespace engine::spine {

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : m_Data(std::move(data)) {
  if (!m_Data) m_Data = std::make_shared<SkeletonData>();
  // Each slot keeps a pointer to its element in the data's Slots, so that list must not be
  // reallocated while the skeleton lives.
  for (auto& sd : m_Data->Slots) m_Slots.emplace_back(&sd);
  SetSlotsToSetupPose();
}

const Attachment* Skeleton::GetAttachment(int slotIndex, const std::string& attachmentName) const {
  if (attachmentName.empty()) return nullptr;
  if (m_Skin)
    if (const Attachment* a = m_Skin->GetAttachment(slotIndex, attachmentName)) return a;
  if (m_Data->DefaultSkin) return m_Data->DefaultSkin->GetAttachment(slotIndex, attachmentName);
  return nullptr;
}

const Attachment* Skeleton::GetAttachment(const std::string& slotName, const std::string& attachmentName) const {
  int index = m_Data->FindSlotIndex(slotName);
  return index < 0 ? nullptr : GetAttachment(index, attachmentName);
}

void Skeleton::SetSkin(const std::string& skinName) {
  if (skinName.empty()) {
    SetSkin(static_cast<Skin*>(nullptr));
    return;
  }
  Skin* skin = m_Data->FindSkin(skinName);
  if (!skin) {
    m_Data->ReportMissing("Skin", skinName);
    return;
  }
  SetSkin(skin);
}

void Skeleton::SetSkin(Skin* skin) {
  if (skin == m_Skin) return;
  // Removing the skin leaves the slots showing the copies they already hold.
  if (skin) {
    for (auto& slot : m_Slots) {
      const std::string& key = m_Skin ? slot.AttachmentKey : slot.Data().AttachmentName;
      if (key.empty()) continue;
      // Only attachments the old skin provided are swapped; without an old
      // skin every slot takes its setup attachment from the new one.
      if (m_Skin) {
        const Attachment* old = m_Skin->GetAttachment(slot.Data().Index, key);
        // Names are compared because the slot holds a copy, whose address never matches the skin's
        // own attachment.
        if (!old || !slot.GetAttachment() || slot.GetAttachment()->Name != old->Name) continue;
      }
      if (const Attachment* a = skin->GetAttachment(slot.Data().Index, key)) {
        slot.SetAttachment(a);
        slot.AttachmentKey = key;
      }
    }
  }
  m_Skin = skin;
  // Released only after the loop has read the old skin; the shared_ptr overload stores its handle
  // once this returns.
  if (!m_HeldSkin || m_HeldSkin.get() != skin) m_HeldSkin.reset();
}

void Skeleton::SetSlotsToSetupPose() {
  for (auto& slot : m_Slots) {
    // The key is kept even when the lookup finds nothing and the slot ends up empty.
    slot.AttachmentKey = slot.Data().AttachmentName;
    slot.SetAttachment(GetAttachment(slot.Data().Index, slot.AttachmentKey));
    slot.Pose = slot.Data().Setup;
  }
}

void Skeleton::SetToSetupPose() {
  R = G = B = A = 1;
  SetSlotsToSetupPose();
}

Slot* Skeleton::FindSlot(const std::string& slotName) {
  for (auto& s : m_Slots)
    if (s.Data().Name == slotName) return &s;
  return nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (!slot) {
    m_Data->ReportMissing("Slot", slotName);
    return false;
  }
  if (attachmentName.empty()) {
    slot->SetAttachment(nullptr);
    // With the key empty, a change from one skin to another skips this slot, so it stays hidden.
    slot->AttachmentKey.clear();
    return true;
  }
  const Attachment* a = GetAttachment(slot->Data().Index, attachmentName);
  if (!a) {
    m_Data->ReportMissing("Attachment", slotName + "/" + attachmentName);
    return false;
  }
  slot->SetAttachment(a);
  slot->AttachmentKey = attachmentName;
  return true;
}

}  // namespace engine::spine
