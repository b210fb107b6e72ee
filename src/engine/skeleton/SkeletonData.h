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
// names. No bones: the layer keeps time, events and skins.
//
// Drawn skeletons add shapes and slot keys:
//
//   {"size": [260, 220],                       design area, pixels; fitted into the component's box
//    "slots": [{"name": "cream", "attachment": "cream", "y": -20, "scale": 0.5, "visible": false,
//               "color": "#FFFFFFFF", "rotation": 0}],
//    "shapes": {"cream_mango": {"shape": "ellipse", "size": [200, 80], "color": "#FFA630FF",
//                               "x": 0, "y": 0, "rotation": 0}},
//    "animations": {"Pour_Cream": {"duration": 0.8,
//                   "slots": {"cream": [{"time": 0, "scale": 0.2, "visible": true},
//                                       {"time": 0.8, "scale": 1, "alpha": 1}]}}}}
//
// A shape is a sprite declaration (as in a .sprite.json file) plus its place
// (x, y from the design area's centre) and rotation; it is the attachment of
// that name. A slot's pose moves, turns and scales its shape about that place.
// A shape named as a slot's setup attachment is that slot's default
// attachment. Keys set x, y, scale (both axes), scaleX, scaleY, rotation
// (degrees), color, alpha (linear between keys) and visible (held until the
// next key); a slot keeps what the last animation set until the setup pose
// is restored. Skeletons without shapes draw as a labelled placeholder box
// showing what plays.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {
class Sprite;
}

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

// Where and how a slot's attachment is drawn, in design pixels (y up).
struct SlotPose {
  float X = 0, Y = 0;
  float ScaleX = 1, ScaleY = 1;
  float Rotation = 0;  // degrees, counter-clockwise
  Color Tint = Color::white();
  float Alpha = 1;  // multiplies Tint.a
  bool Visible = true;
};

// The slot properties an animation can key.
enum class SlotProperty { X, Y, ScaleX, ScaleY, Rotation, Tint, Alpha, Visible };

struct SlotKey {
  float Time = 0;
  float Value[4] = {0, 0, 0, 0};  // one value; four for Tint
};

// One property of one slot over an animation's time.
struct SlotTimeline {
  int SlotIndex = 0;
  SlotProperty Property = SlotProperty::X;
  std::vector<SlotKey> Keys;  // sorted by time, at least one

  // Sets the property on `pose` at `time`: the first key's value before it,
  // the last one's after it, linear in between (Visible holds each key's).
  void Apply(float time, SlotPose& pose) const;
};

class Animation {
 public:
  Animation(std::string name, float duration) : Duration(duration), m_Name(std::move(name)) {}
  // The name animations are looked up by.
  const std::string& Name() const { return m_Name; }
  float Duration;
  std::vector<Event> Events;  // sorted by time
  std::vector<SlotTimeline> Timelines;

 private:
  std::string m_Name;
};

// A drawn attachment: the rasterised shape, its place in the design area and
// its rectangle around that place (design pixels), turned by Rotation.
struct ShapeAttachment {
  std::shared_ptr<Sprite> Image;
  Vector2 Offset;
  float Rotation = 0;
  Rect Local;  // relative to Offset, before the rotation
};

struct Attachment {
  std::string Name;
  std::shared_ptr<const ShapeAttachment> Shape;  // null: nothing to draw
};

class SlotData {
 public:
  int Index = 0;
  std::string Name;
  std::string AttachmentName;  // setup attachment (placeholder name); may be empty
  SlotPose Setup;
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
  Vector2 DesignSize{100, 100};  // pixels, fitted into the drawing box
  bool HasShapes = false;        // drawn from shapes instead of as a placeholder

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
