#pragma once
// Skeleton data: slots, skins of attachments and named animations with their
// durations and timed events, loaded from "<path>.skeleton.json":
//
//   {"name": "MakeCream",
//    "slots": [{"name": "cup", "attachment": "cup"}, {"name": "fruit", "attachment": "fruit"}],
//    "skins": {"default": {"cup": "cup_plain"},
//              "melon":   {"fruit": "melon_piece"},
//              "kiwi":    {"fruit": {"fruit": "kiwi_piece", "extra": "kiwi_leaf"}}},
//    "animations": {"Pour_Milk": {"duration": 1.5,
//                                 "events": [{"time": 0.4, "name": "SFX", "int": 1, "float": 0.5, "string": "pour"}]},
//                   "idle": {"duration": 2}}}
//
// A skin maps slot -> attachment. The short form "slot": "name" keys the
// attachment under the slot's setup attachment name (or the slot name when
// the slot has none); the long form maps placeholder names to attachment
// names. No bones: the layer keeps time, events and skins, and the
// placeholder drawing shows what plays.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine::spine {

struct EventData {
  std::string Name;
  int Int = 0;
  float Float = 0;
  std::string String;
};

// One firing of an event in an animation's timeline.
struct Event {
  float Time = 0;
  const EventData* Data = nullptr;
  int Int = 0;
  float Float = 0;
  std::string String;
  // The event's name from its data.
  const std::string& Name() const { return Data->Name; }
};

class Animation {
 public:
  Animation(std::string name, float duration) : Duration(duration), m_Name(std::move(name)) {}
  // The name animations are looked up by.
  const std::string& Name() const { return m_Name; }
  float Duration;
  std::vector<Event> Events;  // sorted by time

 private:
  std::string m_Name;
};

struct Attachment {
  std::string Name;
};

class SlotData {
 public:
  int Index = 0;
  std::string Name;
  std::string AttachmentName;  // setup attachment (placeholder name); may be empty
};

class Skin {
 public:
  explicit Skin(std::string name) : m_Name(std::move(name)) {}
  // The name skins are looked up by.
  const std::string& Name() const { return m_Name; }

  // Puts `attachment` at the slot under placeholder `name`, replacing one there.
  void SetAttachment(int slotIndex, const std::string& name, const Attachment& attachment);
  // Null when the skin has none at that slot and placeholder name.
  const Attachment* GetAttachment(int slotIndex, const std::string& name) const;
  // Removes the attachment at that slot and placeholder name (nothing when none).
  void RemoveAttachment(int slotIndex, const std::string& name);
  // Copies every attachment of `other` into this skin (replacing ones with
  // the same slot and name).
  void AddSkin(const Skin* other);
  // The same as AddSkin.
  void CopySkin(const Skin* other) { AddSkin(other); }
  // Removes every attachment.
  void Clear() { m_Attachments.clear(); }
  // The attachments by (slot index, placeholder name).
  const std::map<std::pair<int, std::string>, Attachment>& Attachments() const { return m_Attachments; }

 private:
  std::string m_Name;
  std::map<std::pair<int, std::string>, Attachment> m_Attachments;
};

class SkeletonData : public Asset {
 public:
  std::string Name;
  std::vector<SlotData> Slots;
  std::vector<std::shared_ptr<Skin>> Skins;
  std::shared_ptr<Skin> DefaultSkin;  // the skin named "default", if any
  std::vector<std::unique_ptr<Animation>> Animations;
  std::vector<std::unique_ptr<EventData>> Events;

  // The animation of that name (null when none).
  Animation* FindAnimation(const std::string& name) const;
  // The skin of that name (null when none).
  Skin* FindSkin(const std::string& name) const;
  // The slot data of that name (null when none).
  const SlotData* FindSlot(const std::string& name) const;
  // The index of the slot of that name (-1 when none).
  int FindSlotIndex(const std::string& name) const;
  // The event data of that name (null when none).
  const EventData* FindEvent(const std::string& name) const;

  // Logs "<what> '<name>' not found in skeleton data '<asset>'" the first
  // time this asset is asked for that name.
  void ReportMissing(const std::string& what, const std::string& name) const;
  // The resource path, or the name when built in code.
  std::string Label() const;

  // Parses the JSON text; null (after one error naming `file` and the
  // field) when it is malformed.
  static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& file);

 private:
  mutable std::set<std::string> m_Reported;
};

}  // namespace engine::spine
