#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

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
  if (!other || other == this) return;
  for (auto& [key, a] : other->m_Attachments) m_Attachments[key] = a;
}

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

const SlotData* SkeletonData::FindSlot(const std::string& name) const {
  for (auto& s : Slots)
    if (s.Name == name) return &s;
  return nullptr;
}

int SkeletonData::FindSlotIndex(const std::string& name) const {
  const SlotData* s = FindSlot(name);
  return s ? s->Index : -1;
}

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
  if (!m_Reported.insert(what + "\n" + name).second) return;
  Debug::LogError(what + " '" + name + "' not found in skeleton data '" + Label() + "'");
}

namespace {
// The skeleton data file:
// {"name": ..., "slots": [{"name", "attachment"}],
//  "skins": {skin: {slot: attachment name | {placeholder: attachment name}}},
//  "animations": {name: {"duration": s, "events": [{"time", "name", "int", "float", "string"}]}}}
struct SlotFile {
  std::string name, attachment;
  static void Reflect(TypeBuilder<SlotFile>& t) {
    t.Field("name", &SlotFile::name).Field("attachment", &SlotFile::attachment);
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
  static void Reflect(TypeBuilder<AnimationFile>& t) {
    t.Field("duration", &AnimationFile::duration).Field("events", &AnimationFile::events);
  }
};
struct SkeletonFile {
  std::string name;
  std::vector<SlotFile> slots;
  std::map<std::string, std::map<std::string, Json>> skins;
  std::map<std::string, AnimationFile> animations;
  static void Reflect(TypeBuilder<SkeletonFile>& t) {
    t.Field("name", &SkeletonFile::name)
        .Field("slots", &SkeletonFile::slots)
        .Field("skins", &SkeletonFile::skins)
        .Field("animations", &SkeletonFile::animations);
  }
};

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void ReadSkins(SkeletonData& d, const std::map<std::string, std::map<std::string, Json>>& skins) {
  for (auto& [skinName, slots] : skins) {
    auto skin = std::make_shared<Skin>(skinName);
    std::string where = "skins." + skinName;
    for (auto& [slotName, value] : slots) {
      int slot = d.FindSlotIndex(slotName);
      if (slot < 0) throw ParseError(where + "." + slotName + ": no slot of that name");
      const SlotData& sd = d.Slots[static_cast<size_t>(slot)];
      if (value.is_string()) {
        std::string placeholder = sd.AttachmentName.empty() ? sd.Name : sd.AttachmentName;
        skin->SetAttachment(slot, placeholder, Attachment{value.get<std::string>()});
      } else if (value.is_object()) {
        for (auto a = value.begin(); a != value.end(); ++a) {
          if (!a->is_string()) throw ParseError(where + "." + slotName + "." + a.key() + ": expected a string");
          skin->SetAttachment(slot, a.key(), Attachment{a->get<std::string>()});
        }
      } else {
        throw ParseError(where + "." + slotName + ": expected an attachment name or an object of them");
      }
    }
    if (skin->Name() == "default") d.DefaultSkin = skin;
    d.Skins.push_back(std::move(skin));
  }
}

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
      const EventData* data = d.FindEvent(e.name);
      if (!data) {
        auto ed = std::make_unique<EventData>();
        ed->Name = e.name;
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
    std::stable_sort(anim->Events.begin(), anim->Events.end(),
                     [](const Event& x, const Event& y) { return x.Time < y.Time; });
    d.Animations.push_back(std::move(anim));
  }
}
}  // namespace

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
      if (d->FindSlot(s.Name)) throw ParseError(where + ".name: duplicate slot '" + s.Name + "'");
      d->Slots.push_back(std::move(s));
    }
    ReadSkins(*d, f.skins);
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
