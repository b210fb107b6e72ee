#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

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
using Json = nlohmann::json;

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

float Number(const Json& j, const std::string& field) {
  if (!j.is_number()) throw ParseError(field + ": expected a number");
  return j.get<float>();
}

std::string Text(const Json& j, const std::string& field) {
  if (!j.is_string()) throw ParseError(field + ": expected a string");
  return j.get<std::string>();
}

void ReadSkins(SkeletonData& d, const Json& skins) {
  if (!skins.is_object()) throw ParseError("skins: expected an object of skins");
  for (auto it = skins.begin(); it != skins.end(); ++it) {
    auto skin = std::make_shared<Skin>(it.key());
    std::string where = "skins." + it.key();
    if (!it->is_object()) throw ParseError(where + ": expected an object of slots");
    for (auto s = it->begin(); s != it->end(); ++s) {
      int slot = d.FindSlotIndex(s.key());
      if (slot < 0) throw ParseError(where + "." + s.key() + ": no slot of that name");
      const SlotData& sd = d.Slots[static_cast<size_t>(slot)];
      if (s->is_string()) {
        std::string placeholder = sd.AttachmentName.empty() ? sd.Name : sd.AttachmentName;
        skin->SetAttachment(slot, placeholder, Attachment{s->get<std::string>()});
      } else if (s->is_object()) {
        for (auto a = s->begin(); a != s->end(); ++a)
          skin->SetAttachment(slot, a.key(), Attachment{Text(*a, where + "." + s.key() + "." + a.key())});
      } else {
        throw ParseError(where + "." + s.key() + ": expected an attachment name or an object of them");
      }
    }
    if (skin->Name() == "default") d.DefaultSkin = skin;
    d.Skins.push_back(std::move(skin));
  }
}

void ReadAnimations(SkeletonData& d, const Json& anims) {
  if (!anims.is_object()) throw ParseError("animations: expected an object of animations");
  for (auto it = anims.begin(); it != anims.end(); ++it) {
    std::string where = "animations." + it.key();
    if (!it->is_object()) throw ParseError(where + ": expected an object");
    for (auto f = it->begin(); f != it->end(); ++f)
      if (f.key() != "duration" && f.key() != "events") throw ParseError(where + "." + f.key() + ": unknown field");
    if (!it->contains("duration")) throw ParseError(where + ".duration: missing");
    float duration = Number((*it)["duration"], where + ".duration");
    if (duration < 0) throw ParseError(where + ".duration: must not be negative");
    auto anim = std::make_unique<Animation>(it.key(), duration);
    if (it->contains("events")) {
      const Json& evs = (*it)["events"];
      if (!evs.is_array()) throw ParseError(where + ".events: expected a list");
      for (size_t i = 0; i < evs.size(); ++i) {
        std::string ew = where + ".events[" + std::to_string(i) + "]";
        const Json& e = evs[i];
        if (!e.is_object()) throw ParseError(ew + ": expected an object");
        for (auto f = e.begin(); f != e.end(); ++f)
          if (f.key() != "time" && f.key() != "name" && f.key() != "int" && f.key() != "float" && f.key() != "string")
            throw ParseError(ew + "." + f.key() + ": unknown field");
        if (!e.contains("name")) throw ParseError(ew + ".name: missing");
        std::string name = Text(e["name"], ew + ".name");
        const EventData* data = d.FindEvent(name);
        if (!data) {
          auto ed = std::make_unique<EventData>();
          ed->Name = name;
          data = ed.get();
          d.Events.push_back(std::move(ed));
        }
        Event ev;
        ev.Data = data;
        ev.Time = e.contains("time") ? Number(e["time"], ew + ".time") : 0.f;
        if (ev.Time < 0 || ev.Time > duration) throw ParseError(ew + ".time: outside the animation (0 .. duration)");
        if (e.contains("int")) {
          if (!e["int"].is_number_integer()) throw ParseError(ew + ".int: expected an integer");
          ev.Int = e["int"].get<int>();
        }
        if (e.contains("float")) ev.Float = Number(e["float"], ew + ".float");
        if (e.contains("string")) ev.String = Text(e["string"], ew + ".string");
        anim->Events.push_back(std::move(ev));
      }
      std::stable_sort(anim->Events.begin(), anim->Events.end(),
                       [](const Event& a, const Event& b) { return a.Time < b.Time; });
    }
    d.Animations.push_back(std::move(anim));
  }
}
}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& file) {
  auto d = std::make_shared<SkeletonData>();
  try {
    Json j = Json::parse(text);
    if (!j.is_object()) throw ParseError("expected an object at the top");
    for (auto f = j.begin(); f != j.end(); ++f)
      if (f.key() != "name" && f.key() != "slots" && f.key() != "skins" && f.key() != "animations")
        throw ParseError(f.key() + ": unknown field");
    if (j.contains("name")) d->Name = Text(j["name"], "name");
    if (j.contains("slots")) {
      const Json& slots = j["slots"];
      if (!slots.is_array()) throw ParseError("slots: expected a list");
      for (size_t i = 0; i < slots.size(); ++i) {
        std::string where = "slots[" + std::to_string(i) + "]";
        if (!slots[i].is_object() || !slots[i].contains("name")) throw ParseError(where + ": expected {\"name\": ...}");
        SlotData s;
        s.Index = static_cast<int>(i);
        s.Name = Text(slots[i]["name"], where + ".name");
        if (slots[i].contains("attachment")) s.AttachmentName = Text(slots[i]["attachment"], where + ".attachment");
        if (d->FindSlot(s.Name)) throw ParseError(where + ".name: duplicate slot '" + s.Name + "'");
        d->Slots.push_back(std::move(s));
      }
    }
    if (j.contains("skins")) ReadSkins(*d, j["skins"]);
    if (j.contains("animations")) ReadAnimations(*d, j["animations"]);
  } catch (const ParseError& e) {
    Debug::LogError("Skeleton data " + file + ": " + e.what());
    return nullptr;
  } catch (const std::exception& e) {
    Debug::LogError("Skeleton data " + file + ": malformed JSON: " + e.what());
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
