/*
 * Loads skeleton data files and provides the name lookups and the timeline sampling used on the
 * result. JSON text is first read into plain file records; Parse then builds slots, shapes, skins
 * and animations in that order, because the later stages look up slots and shapes by name. A bad
 * value throws ParseError, which Parse catches, logs and turns into null, so callers get either
 * complete data or none. Keys are regrouped on the way from one list per slot into one timeline
 * per slot and property.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/render/ProceduralSprite.h"

namespace engine::spine {

void Skin::SetAttachment(int slotIndex, const std::string& name, const Attachment& attachment) {
  m_Attachments[{slotIndex, name}] = attachment;
}

const Attachment* Skin::GetAttachment(int slotIndex, const std::string& name) const {
  auto it = m_Attachments.find({slotIndex, name});
  return it == m_Attachments.end() ? nullptr : &it->second;
}

void Skin::RemoveAttachment(int slotIndex, const std::string& name) { m_Attachments.erase({slotIndex, name}); }

void Skin::AddSkin(const Skin* other) {
  // Copying a skin into itself would change nothing, so it is skipped along with null.
  if (!other || other == this) return;
  for (auto& [key, a] : other->m_Attachments) m_Attachments[key] = a;
}

void SlotTimeline::Apply(float time, SlotPose& pose) const {
  // front() and back() below need at least one key; an empty timeline leaves the pose as it was.
  if (Keys.empty()) return;
  // Only Tint uses all four values. Between keys just the first n entries of v are filled, and the
  // switch below reads no more than those.
  const int n = Property == SlotProperty::Tint ? 4 : 1;
  float v[4];
  if (time <= Keys.front().Time) {
    std::copy_n(Keys.front().Value, 4, v);
  } else if (time >= Keys.back().Time) {
    std::copy_n(Keys.back().Value, 4, v);
  } else {
    // The search starts at 1 because time is past the first key, and it must stop because time is
    // before the last one. Keys sharing a time are stepped over together: with keys at 0, 0.5, 0.5
    // and 1, time 0.5 stops at i = 3, so the later of the two equal keys is the one used.
    size_t i = 1;
    while (Keys[i].Time <= time) ++i;  // Keys[i - 1].Time <= time < Keys[i].Time
    const SlotKey& a = Keys[i - 1];
    const SlotKey& b = Keys[i];
    if (Property == SlotProperty::Visible) {
      v[0] = a.Value[0];
    } else {
      // The loop above leaves b.Time greater than a.Time, so this never divides by zero. For keys
      // of 0.2 at time 0 and 1 at time 0.8, time 0.4 gives k = 0.5 and a value of 0.6.
      float k = (time - a.Time) / (b.Time - a.Time);
      for (int c = 0; c < n; ++c) v[c] = a.Value[c] + (b.Value[c] - a.Value[c]) * k;
    }
  }
  // One property is written and the rest of the pose is kept, so several timelines of a slot can
  // be applied one after another to the same pose.
  switch (Property) {
    case SlotProperty::X: pose.X = v[0]; break;
    case SlotProperty::Y: pose.Y = v[0]; break;
    case SlotProperty::ScaleX: pose.ScaleX = v[0]; break;
    case SlotProperty::ScaleY: pose.ScaleY = v[0]; break;
    case SlotProperty::Rotation: pose.Rotation = v[0]; break;
    case SlotProperty::Tint: pose.Tint = {v[0], v[1], v[2], v[3]}; break;
    case SlotProperty::Alpha: pose.Alpha = v[0]; break;
    // Visibility is keyed as 1 or 0, and the threshold turns it back into a bool.
    case SlotProperty::Visible: pose.Visible = v[0] >= 0.5f; break;
  }
}

// A linear search by exact name. The data keeps ownership of the animation, so the pointer must
// not outlive it.
Animation* SkeletonData::FindAnimation(const std::string& name) const {
  for (auto& a : Animations)
    if (a->Name() == name) return a.get();
  return nullptr;
}

Skin* SkeletonData::FindSkin(const std::string& name) const {
  for (auto& s : Skins)
    if (s->Name() == name) return s.get();
  return nullptr;
}

// The result points into the Slots vector, so adding slots can invalidate it.
const SlotData* SkeletonData::FindSlot(const std::string& name) const {
  for (auto& s : Slots)
    if (s.Name == name) return &s;
  return nullptr;
}

int SkeletonData::FindSlotIndex(const std::string& name) const {
  const SlotData* s = FindSlot(name);
  // This is the stored Index, not a position worked out here. Parse keeps the two equal, and
  // ReadSkins relies on that when it indexes Slots with the result.
  return s ? s->Index : -1;
}

// Events are held by unique_ptr, so a pointer returned here stays valid while the list grows; each
// Event read from a file keeps one.
const EventData* SkeletonData::FindEvent(const std::string& name) const {
  for (auto& e : Events)
    if (e->Name == name) return e.get();
  return nullptr;
}

std::string SkeletonData::Label() const {
  if (!path.empty()) return path;
  return Name.empty() ? std::string("<unnamed>") : Name;
}

void SkeletonData::ReportMissing(const std::string& what, const std::string& name) const {
  // insert tells whether the pair is new, so a lookup repeated every frame logs once. The newline
  // keeps `what` and `name` apart in the joined key.
  if (!m_Reported.insert(what + "\n" + name).second) return;
  Debug::LogError(what + " '" + name + "' not found in skeleton data '" + Label() + "'");
}

namespace {
// The skeleton data file:
// {"name": ..., "size": [w, h],
//  "slots": [{"name", "attachment", "x", "y", "scale", "scaleX", "scaleY", "rotation", "color", "alpha", "visible"}],
//  "shapes": {attachment name: sprite declaration + "x", "y", "rotation"},
//  "skins": {skin: {slot: attachment name | {placeholder: attachment name}}},
//  "animations": {name: {"duration": s, "events": [{"time", "name", "int", "float", "string"}],
//                        "slots": {slot: [{"time", "x", "y", "scale", ..., "color", "alpha", "visible"}]}}}}
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

// A NaN scale means the file gave none, which lets Parse tell that apart from an explicit 1 and
// use scaleX and scaleY instead.
struct SlotFile {
  std::string name, attachment;
  float x = 0, y = 0, scale = kUnset, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  Color color = Color::white();
  bool visible = true;
  static void Reflect(TypeBuilder<SlotFile>& t) {
    t.Field("name", &SlotFile::name)
        .Field("attachment", &SlotFile::attachment)
        .Field("x", &SlotFile::x)
        .Field("y", &SlotFile::y)
        .Field("scale", &SlotFile::scale)
        .Field("scaleX", &SlotFile::scaleX)
        .Field("scaleY", &SlotFile::scaleY)
        .Field("rotation", &SlotFile::rotation)
        .Field("color", &SlotFile::color)
        .Field("alpha", &SlotFile::alpha)
        .Field("visible", &SlotFile::visible);
  }
};
// One key of a slot; unset numbers and null colour/visibility are not keyed.
struct KeyFile {
  float time = kUnset, x = kUnset, y = kUnset, scale = kUnset, scaleX = kUnset, scaleY = kUnset,
        rotation = kUnset, alpha = kUnset;
  // These stay raw JSON so that ReadTimelines can check their types itself and name the exact key
  // in its error.
  Json color, visible;
  static void Reflect(TypeBuilder<KeyFile>& t) {
    t.Field("time", &KeyFile::time)
        .Field("x", &KeyFile::x)
        .Field("y", &KeyFile::y)
        .Field("scale", &KeyFile::scale)
        .Field("scaleX", &KeyFile::scaleX)
        .Field("scaleY", &KeyFile::scaleY)
        .Field("rotation", &KeyFile::rotation)
        .Field("alpha", &KeyFile::alpha)
        .Field("color", &KeyFile::color)
        .Field("visible", &KeyFile::visible);
  }
};
struct EventFile {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  static void Reflect(TypeBuilder<EventFile>& t) {
    t.Field("time", &EventFile::time)
        .Field("name", &EventFile::name)
        .Field("int", &EventFile::intValue)
        .Field("float", &EventFile::floatValue)
        .Field("string", &EventFile::stringValue);
  }
};
struct AnimationFile {
  float duration = std::nanf("");  // required
  std::vector<EventFile> events;
  std::map<std::string, std::vector<KeyFile>> slots;
  static void Reflect(TypeBuilder<AnimationFile>& t) {
    t.Field("duration", &AnimationFile::duration)
        .Field("events", &AnimationFile::events)
        .Field("slots", &AnimationFile::slots);
  }
};
// The maps iterate in name order, so skins and animations end up sorted by name whatever their
// order in the file. Slots are a vector and keep the file's order, which sets their indices.
struct SkeletonFile {
  std::string name;
  Vector2 size;
  std::vector<SlotFile> slots;
  std::map<std::string, Json> shapes;
  std::map<std::string, std::map<std::string, Json>> skins;
  std::map<std::string, AnimationFile> animations;
  static void Reflect(TypeBuilder<SkeletonFile>& t) {
    t.Field("name", &SkeletonFile::name)
        .Field("size", &SkeletonFile::size)
        .Field("slots", &SkeletonFile::slots)
        .Field("shapes", &SkeletonFile::shapes)
        .Field("skins", &SkeletonFile::skins)
        .Field("animations", &SkeletonFile::animations);
  }
};

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using ShapeMap = std::map<std::string, std::shared_ptr<const ShapeAttachment>>;

// Reads an optional number and takes it out of the object, so what remains is a plain sprite
// declaration. An absent member counts as 0; one of another type is an error.
float NumberMember(Json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return 0;
  if (!it->is_number()) throw ParseError(where + "." + key + ": expected a number");
  float v = it->get<float>();
  // Erasing invalidates the iterator, so the value is read first.
  j.erase(it);
  return v;
}

ShapeMap ReadShapes(const std::map<std::string, Json>& shapes, const std::string& file) {
  ShapeMap out;
  for (auto& [name, value] : shapes) {
    std::string where = "shapes." + name;
    if (!value.is_object()) throw ParseError(where + ": expected a shape declaration object");
    // NumberMember removes members, so it works on a copy and the parsed record stays untouched.
    Json decl = value;
    auto shape = std::make_shared<ShapeAttachment>();
    shape->Offset.x = NumberMember(decl, "x", where);
    shape->Offset.y = NumberMember(decl, "y", where);
    shape->Rotation = NumberMember(decl, "rotation", where);
    ShapeSpec spec;
    std::string error;
    if (!ParseShapeSpec(decl.dump(), where, spec, error)) throw ParseError(error);
    shape->Image = MakeProceduralSprite(spec, file + "#" + name);
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    // Places the rectangle so that the pivot falls on the origin, the point the shape turns about.
    // A 200 by 80 shape with pivot (0.5, 0.5) gets {-100, -40, 200, 80}.
    shape->Local = {-spec.pivot.x * w, -spec.pivot.y * h, w, h};
    out[name] = std::move(shape);
  }
  return out;
}

// The attachment of that name, with its shape; every attachment of a drawn
// skeleton must have one.
Attachment MakeAttachment(const std::string& name, const ShapeMap& shapes, const std::string& where) {
  Attachment a{name, nullptr};
  // A file with no shapes at all draws as a placeholder, so there a bare name is enough.
  if (shapes.empty()) return a;
  auto it = shapes.find(name);
  if (it == shapes.end()) throw ParseError(where + ": attachment '" + name + "' has no shape in \"shapes\"");
  a.Shape = it->second;
  return a;
}

// Builds the skins, resolving each slot name to its index and each attachment name to its shape.
// Slots must already be loaded.
void ReadSkins(SkeletonData& d, const std::map<std::string, std::map<std::string, Json>>& skins,
               const ShapeMap& shapes) {
  for (auto& [skinName, slots] : skins) {
    auto skin = std::make_shared<Skin>(skinName);
    std::string where = "skins." + skinName;
    for (auto& [slotName, value] : slots) {
      int slot = d.FindSlotIndex(slotName);
      std::string at = where + "." + slotName;
      if (slot < 0) throw ParseError(at + ": no slot of that name");
      const SlotData& sd = d.Slots[static_cast<size_t>(slot)];
      if (value.is_string()) {
        // The short form has no placeholder of its own. For a slot "cup" with setup attachment
        // "cup", the entry "cup": "cup_plain" is stored under "cup" and carries the name
        // "cup_plain".
        std::string placeholder = sd.AttachmentName.empty() ? sd.Name : sd.AttachmentName;
        skin->SetAttachment(slot, placeholder, MakeAttachment(value.get<std::string>(), shapes, at));
      } else if (value.is_object()) {
        for (auto a = value.begin(); a != value.end(); ++a) {
          if (!a->is_string()) throw ParseError(at + "." + a.key() + ": expected a string");
          skin->SetAttachment(slot, a.key(), MakeAttachment(a->get<std::string>(), shapes, at + "." + a.key()));
        }
      } else {
        throw ParseError(at + ": expected an attachment name or an object of them");
      }
    }
    // DefaultSkin and the list share one skin object. The copy has to come before the move below,
    // which empties `skin`.
    if (skin->Name() == "default") d.DefaultSkin = skin;
    d.Skins.push_back(std::move(skin));
  }
  // A shape named as a slot's setup attachment is that slot's default
  // attachment, so a drawn skeleton needs no skin to show its parts.
  for (const SlotData& sd : d.Slots) {
    // An empty setup name maps to end() and is skipped like a name without a shape.
    auto it = sd.AttachmentName.empty() ? shapes.end() : shapes.find(sd.AttachmentName);
    if (it == shapes.end()) continue;
    if (!d.DefaultSkin) {
      d.DefaultSkin = std::make_shared<Skin>("default");
      d.Skins.push_back(d.DefaultSkin);
    }
    // What the file's own default skin puts at this place wins over the setup shape.
    if (!d.DefaultSkin->GetAttachment(sd.Index, sd.AttachmentName))
      d.DefaultSkin->SetAttachment(sd.Index, sd.AttachmentName, Attachment{sd.AttachmentName, it->second});
  }
}

// Appends a key to the timeline of that slot and property, creating the timeline on first use.
// Keys are not sorted here: the caller must add them in time order, and `v` may hold at most the
// four values that fit in SlotKey.
void AddKey(std::vector<SlotTimeline>& out, int slot, SlotProperty p, float time, std::initializer_list<float> v) {
  SlotTimeline* tl = nullptr;
  for (auto& t : out)
    if (t.SlotIndex == slot && t.Property == p) tl = &t;
  if (!tl) {
    out.push_back(SlotTimeline{slot, p, {}});
    // Valid only until `out` grows again, so the pointer is not kept beyond this call.
    tl = &out.back();
  }
  SlotKey k;
  k.Time = time;
  std::copy(v.begin(), v.end(), k.Value);
  tl->Keys.push_back(k);
}

void ReadTimelines(const SkeletonData& d, Animation& anim, const std::map<std::string, std::vector<KeyFile>>& slots,
                   const std::string& where) {
  for (auto& [slotName, keys] : slots) {
    std::string at = where + ".slots." + slotName;
    int slot = d.FindSlotIndex(slotName);
    if (slot < 0) throw ParseError(at + ": no slot of that name");
    // Restarts for each slot, as key times need to rise only within one slot. Equal times pass the
    // check below.
    float last = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      const KeyFile& k = keys[i];
      std::string kw = at + "[" + std::to_string(i) + "]";
      if (std::isnan(k.time)) throw ParseError(kw + ".time: missing");
      if (k.time < 0 || k.time > anim.Duration) throw ParseError(kw + ".time: outside the animation (0 .. duration)");
      if (k.time < last) throw ParseError(kw + ".time: keys must be in time order");
      last = k.time;
      // Adds a key only for a number the file gave, so a property left out of this key runs on
      // between its neighbouring keys.
      auto number = [&](float v, SlotProperty p) {
        if (!std::isnan(v)) AddKey(anim.Timelines, slot, p, k.time, {v});
      };
      number(k.x, SlotProperty::X);
      number(k.y, SlotProperty::Y);
      // An axis given by itself beats the common scale: scale 2 with scaleX 3 keys X as 3 and Y as
      // 2. With neither given the value stays NaN and nothing is keyed.
      number(std::isnan(k.scaleX) ? k.scale : k.scaleX, SlotProperty::ScaleX);
      number(std::isnan(k.scaleY) ? k.scale : k.scaleY, SlotProperty::ScaleY);
      number(k.rotation, SlotProperty::Rotation);
      number(k.alpha, SlotProperty::Alpha);
      if (!k.color.is_null()) {
        Color c;
        if (!k.color.is_string() || !Color::TryParseHtml(k.color.get<std::string>(), c))
          throw ParseError(kw + ".color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        AddKey(anim.Timelines, slot, SlotProperty::Tint, k.time, {c.r, c.g, c.b, c.a});
      }
      if (!k.visible.is_null()) {
        if (!k.visible.is_boolean()) throw ParseError(kw + ".visible: expected true or false");
        AddKey(anim.Timelines, slot, SlotProperty::Visible, k.time, {k.visible.get<bool>() ? 1.f : 0.f});
      }
    }
  }
}

// Builds each animation with its events and timelines. The map gives each name once, so there are
// no duplicates to check for.
void ReadAnimations(SkeletonData& d, const std::map<std::string, AnimationFile>& anims) {
  for (auto& [animName, a] : anims) {
    std::string where = "animations." + animName;
    if (std::isnan(a.duration)) throw ParseError(where + ".duration: missing");
    if (a.duration < 0) throw ParseError(where + ".duration: must not be negative");
    auto anim = std::make_unique<Animation>(animName, a.duration);
    for (size_t i = 0; i < a.events.size(); ++i) {
      const EventFile& e = a.events[i];
      std::string ew = where + ".events[" + std::to_string(i) + "]";
      if (e.name.empty()) throw ParseError(ew + ".name: missing");
      // Firings with the same name share one EventData, also across animations. Their int, float
      // and string values are stored on each Event instead.
      const EventData* data = d.FindEvent(e.name);
      if (!data) {
        auto ed = std::make_unique<EventData>();
        ed->Name = e.name;
        // Taken before the move; moving the unique_ptr into the list does not move the object it
        // points to.
        data = ed.get();
        d.Events.push_back(std::move(ed));
      }
      Event ev;
      ev.Data = data;
      ev.Time = e.time;
      if (ev.Time < 0 || ev.Time > a.duration) throw ParseError(ew + ".time: outside the animation (0 .. duration)");
      ev.Int = e.intValue;
      ev.Float = e.floatValue;
      ev.String = e.stringValue;
      anim->Events.push_back(std::move(ev));
    }
    // The file may list events in any order. A stable sort keeps events at the same time in file
    // order.
    std::stable_sort(anim->Events.begin(), anim->Events.end(),
                     [](const Event& x, const Event& y) { return x.Time < y.Time; });
    ReadTimelines(d, *anim, a.slots, where);
    d.Animations.push_back(std::move(anim));
  }
}
}  // namespace

// ReadShapes, ReadSkins and ReadAnimations report trouble by throwing ParseError, so the single
// catch below covers them all and `d` is dropped on the way out.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& file) {
  const std::string source = "Skeleton data " + file;
  SkeletonFile f;
  std::string error;
  if (!ReadRecordText(f, text, source, error)) {
    Debug::LogError(error);
    return nullptr;
  }
  auto d = std::make_shared<SkeletonData>();
  try {
    d->Name = f.name;
    for (size_t i = 0; i < f.slots.size(); ++i) {
      std::string where = "slots[" + std::to_string(i) + "]";
      if (f.slots[i].name.empty()) throw ParseError(where + ".name: missing");
      SlotData s;
      s.Index = static_cast<int>(i);
      s.Name = f.slots[i].name;
      s.AttachmentName = f.slots[i].attachment;
      const SlotFile& sf = f.slots[i];
      s.Setup.X = sf.x;
      s.Setup.Y = sf.y;
      // A given scale sets both axes, and scaleX and scaleY count only without it: scale 0.5 gives
      // 0.5 on X and Y.
      s.Setup.ScaleX = std::isnan(sf.scale) ? sf.scaleX : sf.scale;
      s.Setup.ScaleY = std::isnan(sf.scale) ? sf.scaleY : sf.scale;
      s.Setup.Rotation = sf.rotation;
      s.Setup.Tint = sf.color;
      s.Setup.Alpha = sf.alpha;
      s.Setup.Visible = sf.visible;
      // Checked before the push, or the slot would find itself. Unique names keep lookups by name
      // unambiguous.
      if (d->FindSlot(s.Name)) throw ParseError(where + ".name: duplicate slot '" + s.Name + "'");
      d->Slots.push_back(std::move(s));
    }
    ShapeMap shapes = ReadShapes(f.shapes, file);
    d->HasShapes = !shapes.empty();
    if (d->HasShapes) {
      // Drawing divides the box by this size, so both sides must be above zero. Without shapes the
      // default size stays in place.
      if (f.size.x <= 0 || f.size.y <= 0) throw ParseError("size: the design area [width, height] is required with shapes");
      d->DesignSize = f.size;
    }
    ReadSkins(*d, f.skins, shapes);
    ReadAnimations(*d, f.animations);
  } catch (const ParseError& e) {
    Debug::LogError(source + ": " + e.what());
    return nullptr;
  }
  return d;
}

namespace {
bool AddSkeletonDataLoader() {
  Resources::RegisterLoader<SkeletonData>({".skeleton.json"}, [](const std::string& file, const std::string&) {
    std::string text;
    if (!ReadFile(file, text)) {
      Debug::LogError("Skeleton data " + file + ": cannot be read");
      return std::shared_ptr<Asset>();
    }
    // The lambda's return type is deduced, so both returns must give the same pointer type; hence
    // the cast to Asset.
    return std::static_pointer_cast<Asset>(SkeletonData::Parse(text, file));
  });
  return true;
}
}  // namespace

}  // namespace engine::spine

namespace engine {
// Called by the layer's type registration.
void RegisterSkeletonDataLoader() { spine::AddSkeletonDataLoader(); }
}  // namespace engine
