/*
 * Dresses and plays skeletal characters for a preview, in two independent components.
 * HeroEquipmentManager collects part skins, weapons and grafted sprite attachments in one combined
 * skin, equipsSkin, and hands it to the character and, on most paths, its shadow skeleton; a skin
 * change shows once the slots are reset and the animation is applied again. SetupSkin must have
 * built equipsSkin before EquipSlot or Equip can add to it. PreviewSkeletonAnim keeps its own
 * clock, currentTime, and poses the skeleton at that time through SetTime, whether playing,
 * stepping or jumping.
 */
#include "foundation/utils/EquipmentPreview.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"

namespace game {

using engine::spine::Attachment;
using engine::spine::Skin;
using engine::spine::SkeletonData;

// ---- HeroEquipmentManager -----------------------------------------------------

HeroEquipmentManager::EquipHook::EquipHook()
    : faceSkins{"blush", "eyebrow", "eyelash", "lens", "eyelid", "hair", "lip", "nose"} {}

// Prefers the data of the live skeleton and falls back to the assigned asset, so skins can be
// looked up before the skeleton is valid. Null when neither is there.
SkeletonData* HeroEquipmentManager::Data() const {
  if (skeletonAnimation && skeletonAnimation->valid()) return skeletonAnimation->Skeleton()->Data();
  return skeletonDataAsset.get();
}

// Null for an empty name, for missing data or for an unknown skin; callers that need the skin must
// check.
Skin* HeroEquipmentManager::FindSkin(const std::string& name) const {
  SkeletonData* data = Data();
  return data && !name.empty() ? data->FindSkin(name) : nullptr;
}

// The list holds plain pointers into the skeleton data, which keeps ownership, so they are good
// only while that data lives.
void HeroEquipmentManager::Start() {
  listOfSkins.clear();
  if (SkeletonData* data = Data())
    for (auto& s : data->Skins) listOfSkins.push_back(s.get());
}

// The name becomes the template that EquipSlot copies attachments from. The look itself is rebuilt
// from the default parts, not from this skin.
void HeroEquipmentManager::SetSkin(const std::string& skin) {
  templateSkinName = skin;
  SetupSkin();
}

void HeroEquipmentManager::SetupSkin() {
  // Starting from a new skin drops whatever Equip had grafted onto the old one; those attachments
  // have to be equipped again.
  equipsSkin = std::make_shared<Skin>("BaseSkin");
  for (const std::string* part : {&m_Blade_Default, &m_Fin_Default, &m_Jaw_Default, &m_Tail_Default})
    equipsSkin->AddSkin(FindSkin(*part));
  // Weapons must be in the skin before SetOnBoth hands it over and RefreshAttachments shows it.
  AddWeaponToSkin(equipsSkin.get());
  SetOnBoth(equipsSkin);
  RefreshAttachments();
}

void HeroEquipmentManager::AddWeaponToSkin(Skin* skin) {
  auto add = [&](bool enabled, const std::string& name) {
    if (!enabled || name.empty()) return;
    Skin* weapon = FindSkin(name);
    // A weapon skin absent from the character's data is looked up in the shadow's data as a second
    // source.
    if (!weapon && skeleton_Shadow && skeleton_Shadow->valid()) weapon = skeleton_Shadow->Skeleton()->Data()->FindSkin(name);
    skin->AddSkin(weapon);
  };
  add(m_EnableLeftWeapon, m_WeaponLeft);
  add(m_EnableRightWeapon, m_WeaponRight);
}

// Skips a skeleton that is unset or not yet valid, so the manager also works without a shadow.
void HeroEquipmentManager::SetOnBoth(const std::shared_ptr<Skin>& skin) {
  for (auto* host : {skeletonAnimation.get(), skeleton_Shadow.get()})
    if (host && host->valid()) host->Skeleton()->SetSkin(skin);
}

void HeroEquipmentManager::RefreshAttachments() {
  for (auto* host : {skeletonAnimation.get(), skeleton_Shadow.get()}) {
    if (!host || !host->valid()) continue;
    // The reset makes each slot take its attachment from the current skin; the animation comes
    // second because the reset would wipe out what it had set.
    host->Skeleton()->SetSlotsToSetupPose();
    host->AnimationState()->Apply(*host->Skeleton());
  }
}

void HeroEquipmentManager::ChangeEquip(const std::string& skinType, const std::string& skinName) {
  equipsSkin = std::make_shared<Skin>("BaseSkin");
  std::string chosen;
  // These fixed names are tested before skinType and so win over it; they also overwrite a default
  // part, which the next SetupSkin picks up. Other names get their folder from the type: "jaw"
  // with "Jaw_2" becomes "Jaw/Jaw_2".
  if (skinName == "FinsVoid") chosen = m_Blade_Default = "Body/Body_Legend";
  else if (skinName == "JawVoid") chosen = m_Jaw_Default = "Jaw/Jaw_Legend";
  else if (skinName == "TailVoid") chosen = m_Tail_Default = "Tail/Tail_Legend";
  else if (skinName == "BladeVoid") chosen = m_Fin_Default = "Fin/Fin_Legend";
  else if (skinType == "fins") chosen = "Fin/" + skinName;
  else if (skinType == "jaw") chosen = "Jaw/" + skinName;
  else if (skinType == "tail") chosen = "Tail/" + skinName;
  else if (skinType == "blade") chosen = "Blade/" + skinName;
  else chosen = "Fin/FinNormal";
  Skin* part = FindSkin(chosen);
  if (!part) return;
  equipsSkin->AddSkin(part);
  for (const std::string* current : {&m_Blade, &m_Fin, &m_Jaw, &m_Tail}) equipsSkin->AddSkin(FindSkin(*current));
  if (skeletonAnimation && skeletonAnimation->valid()) skeletonAnimation->Skeleton()->SetSkin(equipsSkin);
}

// Each problem is thrown as an exception and logged at the end of this method, so the caller gets
// no result and the skin stays as it was.
void HeroEquipmentManager::EquipSlot(const EquipAsset& asset, const std::string& weaponType) {
  try {
    SkeletonData* data = Data();
    if (!data) throw std::runtime_error("no skeleton data");
    int slotIndex = data->FindSlotIndex(asset.m_SlotName);
    if (slotIndex < 0) throw std::runtime_error("no slot '" + asset.m_SlotName + "'");
    // The key is the address of the asset, not its content, so the template is searched once per
    // asset object. Entries of a std::map do not move, which keeps the pointer passed to Equip
    // valid.
    auto it = cachedAttachments.find(&asset);
    if (it == cachedAttachments.end()) {
      Skin* templateSkin = FindSkin(templateSkinName);
      const Attachment* source = templateSkin ? templateSkin->GetAttachment(slotIndex, weaponType) : nullptr;
      if (!source)
        throw std::runtime_error("no template attachment '" + weaponType + "' in skin '" + templateSkinName + "'");
      // Works on a copy, since renaming the source would change the template skin for everyone.
      // The sprite's resource path becomes the attachment name, or the sprite's own name when the
      // path is empty; without a sprite the template's name stays.
      Attachment clone = *source;
      if (asset.m_Sprite) clone.Name = asset.m_Sprite->path.empty() ? asset.m_Sprite->name : asset.m_Sprite->path;
      it = cachedAttachments.emplace(&asset, clone).first;
    }
    Equip(slotIndex, asset.m_AttachmentName, &it->second);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("HeroEquipmentManager.EquipSlot: ") + e.what());
  }
}

// Does nothing until equipsSkin exists. The attachment is copied into it, then the skin is set on
// both skeletons and their slots are refreshed.
void HeroEquipmentManager::Equip(int slotIndex, const std::string& attachmentName, const Attachment* attachment) {
  if (!attachment || !equipsSkin) return;
  equipsSkin->SetAttachment(slotIndex, attachmentName, *attachment);
  SetOnBoth(equipsSkin);
  RefreshAttachments();
}

// Unlike the version above, this sets the skin on the main skeleton at most, and only when
// ChangeMainSkin is true. The refresh runs in every case, even with a null attachment.
void HeroEquipmentManager::Equip(int slotIndex, const std::string& attachmentName, const Attachment* attachment,
                                 bool ChangeMainSkin) {
  if (attachment && equipsSkin) {
    equipsSkin->SetAttachment(slotIndex, attachmentName, *attachment);
    if (ChangeMainSkin && skeletonAnimation && skeletonAnimation->valid())
      skeletonAnimation->Skeleton()->SetSkin(equipsSkin);
  }
  RefreshAttachments();
}

void HeroEquipmentManager::Reflect(engine::TypeBuilder<HeroEquipmentManager>& t) {
  t.Field("skeletonDataAsset", &HeroEquipmentManager::skeletonDataAsset)
      .Field("applyPMA", &HeroEquipmentManager::applyPMA)
      .Field("skeletonAnimation", &HeroEquipmentManager::skeletonAnimation)
      .Field("skeleton_Shadow", &HeroEquipmentManager::skeleton_Shadow)
      .Field("templateSkinName", &HeroEquipmentManager::templateSkinName)
      .Field("m_EnableLeftWeapon", &HeroEquipmentManager::m_EnableLeftWeapon)
      .Field("m_EnableRightWeapon", &HeroEquipmentManager::m_EnableRightWeapon)
      .Field("m_Blade", &HeroEquipmentManager::m_Blade)
      .Field("m_Fin", &HeroEquipmentManager::m_Fin)
      .Field("m_Jaw", &HeroEquipmentManager::m_Jaw)
      .Field("m_Tail", &HeroEquipmentManager::m_Tail)
      .Field("m_Blade_Default", &HeroEquipmentManager::m_Blade_Default)
      .Field("m_Fin_Default", &HeroEquipmentManager::m_Fin_Default)
      .Field("m_Jaw_Default", &HeroEquipmentManager::m_Jaw_Default)
      .Field("m_Tail_Default", &HeroEquipmentManager::m_Tail_Default)
      .Field("m_WeaponLeft", &HeroEquipmentManager::m_WeaponLeft)
      .Field("m_WeaponRight", &HeroEquipmentManager::m_WeaponRight)
      .Method("SetSkin", &HeroEquipmentManager::SetSkin)
      .Method("SetupSkin", &HeroEquipmentManager::SetupSkin);
}

ENGINE_REGISTER(HeroEquipmentManager)

// ---- PreviewSkeletonAnim ------------------------------------------------------

namespace {
// Whether the preview has a loaded skeleton to list from; says what is missing when not.
bool HasSkeletonData(const engine::Ref<engine::SkeletonAnimation>& anim) {
  if (!anim) {
    engine::Debug::LogWarning("PreviewSkeletonAnim: no skeleton animation!");
    return false;
  }
  if (!anim->skeletonDataAsset || !anim->valid()) {
    engine::Debug::LogWarning("PreviewSkeletonAnim: no skeleton data!");
    return false;
  }
  return true;
}
}  // namespace

void PreviewSkeletonAnim::Awake() {
  skeletonAnimation = gameObject()->GetComponent<engine::SkeletonAnimation>();
  if (!skeletonAnimation) {
    engine::Debug::LogError("PreviewSkeletonAnim on " + gameObject()->name() +
                            " needs a SkeletonAnimation on the same object");
    return;
  }
  // The lists and SetSkin below read the skeleton, so it has to be initialized first.
  if (!skeletonAnimation->valid()) skeletonAnimation->Initialize(false);
  RefreshAnimationList();
  RefreshSkinList();
  // selectedSkinName starts as "default", so that skin is applied here unless the name or the
  // switch was changed beforehand.
  if (applySkinOnStart && !selectedSkinName.empty()) SetSkin(selectedSkinName);
}

// A second try for lists that stayed empty in Awake, for instance because the skeleton was not
// ready then.
void PreviewSkeletonAnim::Start() {
  if (availableAnimations.empty()) RefreshAnimationList();
  if (availableSkins.empty()) RefreshSkinList();
}

void PreviewSkeletonAnim::RefreshAnimationList() {
  availableAnimations.clear();
  if (!HasSkeletonData(skeletonAnimation)) return;
  SkeletonData* data = skeletonAnimation->Skeleton()->Data();
  if (data->Animations.empty()) {
    engine::Debug::LogWarning("Skeleton data has no animations!");
    return;
  }
  for (auto& a : data->Animations) {
    availableAnimations.push_back(a->Name());
    engine::Debug::Log("Found animation: " + a->Name());
  }
  // Only an empty selection is filled with the first animation; a name already chosen is left
  // alone.
  if (!availableAnimations.empty() && selectedAnimationName.empty()) SetAnimation(availableAnimations.front());
  engine::Debug::Log(fmt::format("Total animations found: {0}", availableAnimations.size()));
}

void PreviewSkeletonAnim::RefreshSkinList() {
  availableSkins.clear();
  if (!HasSkeletonData(skeletonAnimation)) return;
  for (auto& s : skeletonAnimation->Skeleton()->Data()->Skins) {
    availableSkins.push_back(s->Name());
    engine::Debug::Log("Found skin: " + s->Name());
  }
  // Selects the first skin without applying it; in Awake the SetSkin call that follows does that.
  if (!availableSkins.empty() && selectedSkinName.empty()) selectedSkinName = availableSkins.front();
  engine::Debug::Log(fmt::format("Total skins found: {0}", availableSkins.size()));
}

void PreviewSkeletonAnim::SetSkin(const std::string& name) {
  if (!skeletonAnimation || !skeletonAnimation->valid()) return;
  // Stored before the lookup, so an unknown name stays selected while the skeleton keeps its
  // former skin.
  selectedSkinName = name;
  Skin* skin = skeletonAnimation->Skeleton()->Data()->FindSkin(name);
  if (!skin) {
    engine::Debug::LogWarning("Skin '" + name + "' not found!");
    return;
  }
  skeletonAnimation->Skeleton()->SetSkin(skin);
  // Without the reset the slots would go on showing attachments of the former skin. The
  // zero-length update then poses the skeleton again without moving time on.
  skeletonAnimation->Skeleton()->SetSlotsToSetupPose();
  skeletonAnimation->Update(0);
  engine::Debug::Log("Applied skin: " + name);
}

void PreviewSkeletonAnim::SetAnimation(const std::string& name) {
  selectedAnimationName = name;
  if (!skeletonAnimation || !skeletonAnimation->valid()) return;
  // An unknown name leaves this null, which turns Update and SetTime into no-ops and makes the
  // duration 0.
  currentAnimation = skeletonAnimation->Skeleton()->Data()->FindAnimation(name);
  if (!currentAnimation) return;
  skeletonAnimation->AnimationState()->SetAnimation(0, currentAnimation, false);
  SetTime(0);
}

void PreviewSkeletonAnim::SetTime(float time) {
  if (!currentAnimation || !skeletonAnimation || !skeletonAnimation->valid()) return;
  // Keeps the time within the clip: 2.5 on a clip of 2 seconds becomes 2, and a negative time
  // becomes 0.
  currentTime = std::clamp(time, 0.f, currentAnimation->Duration);
  // Starts the track afresh and places it at the wanted time, so jumping backwards works like
  // jumping forwards. The entry does not loop, because Update handles looping through currentTime.
  auto entry = skeletonAnimation->AnimationState()->SetAnimation(0, currentAnimation, false);
  if (entry) entry->TrackTime = currentTime;
  skeletonAnimation->Update(0);
}

void PreviewSkeletonAnim::Update() {
  if (!isPlaying || !currentAnimation) return;
  currentTime += engine::Time::deltaTime * playbackSpeed;
  // With a duration of 1, speed 2 and a frame of 0.1 s, 0.9 becomes 1.1. A looping clip then
  // restarts at exactly 0, dropping the extra 0.1; otherwise it rests at 1 and playing ends.
  if (currentTime >= currentAnimation->Duration) {
    if (loop) {
      currentTime = 0;
    } else {
      currentTime = currentAnimation->Duration;
      isPlaying = false;
    }
  }
  SetTime(currentTime);
}

// Rewinds as well, where Pause keeps the current time.
void PreviewSkeletonAnim::Stop() {
  isPlaying = false;
  SetTime(0);
}

// Moves by kFrameStep, a thirtieth of a second, and halts at the end instead of wrapping: in a
// clip of 1 second, 0.98 goes to 1.
void PreviewSkeletonAnim::NextFrame() { SetTime(std::min(currentTime + kFrameStep, AnimationDuration())); }

void PreviewSkeletonAnim::PreviousFrame() { SetTime(std::max(currentTime - kFrameStep, 0.f)); }

void PreviewSkeletonAnim::Reflect(engine::TypeBuilder<PreviewSkeletonAnim>& t) {
  t.Field("selectedAnimationName", &PreviewSkeletonAnim::selectedAnimationName)
      .Field("isPlaying", &PreviewSkeletonAnim::isPlaying)
      .Field("loop", &PreviewSkeletonAnim::loop)
      .Field("playbackSpeed", &PreviewSkeletonAnim::playbackSpeed)
      .Field("selectedSkinName", &PreviewSkeletonAnim::selectedSkinName)
      .Field("applySkinOnStart", &PreviewSkeletonAnim::applySkinOnStart)
      .Field("currentTime", &PreviewSkeletonAnim::currentTime)
      .Method("Play", &PreviewSkeletonAnim::Play)
      .Method("Pause", &PreviewSkeletonAnim::Pause)
      .Method("Stop", &PreviewSkeletonAnim::Stop)
      .Method("GoToFirstFrame", &PreviewSkeletonAnim::GoToFirstFrame)
      .Method("GoToLastFrame", &PreviewSkeletonAnim::GoToLastFrame)
      .Method("NextFrame", &PreviewSkeletonAnim::NextFrame)
      .Method("PreviousFrame", &PreviewSkeletonAnim::PreviousFrame);
}

ENGINE_REGISTER(PreviewSkeletonAnim)

}  // namespace game
