#pragma once
// A skeleton instance: its data, the slots with their current attachments,
// the skin, a tint colour and the pose the animation state last applied (the
// animation and time per track, shown by the placeholder drawing).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::spine {

class Slot {
 public:
  Slot(const SlotData* data) : m_Data(data) {}  // NOLINT
  // The slot's setup data: index, name, setup attachment.
  const SlotData& Data() const { return *m_Data; }
  // The current attachment (a copy of the skin's), null when none.
  const Attachment* GetAttachment() const { return m_Attachment ? &*m_Attachment : nullptr; }
  // Shows a copy of `a` in the slot; null empties it.
  void SetAttachment(const Attachment* a) {
    if (a) m_Attachment = *a;
    else m_Attachment.reset();
  }
  // The placeholder name the current attachment was looked up by.
  std::string AttachmentKey;
  // Where the attachment is drawn: the setup pose, then what animations key.
  SlotPose Pose;

 private:
  const SlotData* m_Data;
  std::optional<Attachment> m_Attachment;
};

struct PosedTrack {
  int TrackIndex = 0;
  std::string AnimationName;
  float AnimationTime = 0;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<SkeletonData> data);

  // The data the skeleton was made from (an empty one when made without data).
  SkeletonData* Data() const { return m_Data.get(); }
  // The slots in data order.
  std::vector<Slot>& Slots() { return m_Slots; }
  // The slots in data order.
  const std::vector<Slot>& Slots() const { return m_Slots; }
  // The current skin (null when none).
  Skin* GetSkin() const { return m_Skin; }

  // Sets the skin by name; an unknown name is reported once and changes
  // nothing; an empty name removes the skin.
  void SetSkin(const std::string& skinName);
  // A skin made in code (a combined skin) or one of the data's. With a
  // previous skin, slots showing that skin's attachment switch to the new
  // skin's attachment of the same placeholder name; without one, slots take
  // their setup attachment from the new skin.
  void SetSkin(Skin* skin);
  // Keeps a code-made skin alive as long as it is this skeleton's skin.
  void SetSkin(std::shared_ptr<Skin> skin) {
    SetSkin(skin.get());
    m_HeldSkin = std::move(skin);
  }
  // Every slot back to its setup attachment (looked up in the skin, then in
  // the default skin) and its setup pose.
  void SetSlotsToSetupPose();
  // Setup pose of the whole skeleton (slots and colour).
  void SetToSetupPose();

  // The slot of that name (null when none).
  Slot* FindSlot(const std::string& slotName);
  // Looks `attachmentName` up in the skin, then the default skin.
  const Attachment* GetAttachment(int slotIndex, const std::string& attachmentName) const;
  // The same by slot name (null when the slot does not exist).
  const Attachment* GetAttachment(const std::string& slotName, const std::string& attachmentName) const;
  // Sets a slot's attachment by name (empty clears it); false when the slot
  // or the attachment does not exist (reported once).
  bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

  // Tint; A is the alpha that fades multiply.
  float R = 1, G = 1, B = 1, A = 1;
  // R, G, B, A as a colour.
  Color GetColor() const { return {R, G, B, A}; }
  // Sets R, G, B, A from a colour.
  void SetColor(Color c) { R = c.r; G = c.g; B = c.b; A = c.a; }
  float Time = 0;       // seconds the skeleton has been updated for

  // Adds `delta` seconds to Time (the state's Update drives the animations).
  void Update(float delta) { Time += delta; }

  // Written by AnimationState::Apply.
  std::vector<PosedTrack> Pose;

 private:
  std::shared_ptr<SkeletonData> m_Data;
  std::vector<Slot> m_Slots;
  Skin* m_Skin = nullptr;
  std::shared_ptr<Skin> m_HeldSkin;  // keeps a code-made skin alive while set
};

}  // namespace engine::spine
