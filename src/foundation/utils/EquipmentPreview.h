#pragma once
// Components of a character-equipment preview that templates may carry:
// HeroEquipmentManager dresses a skeletal character in part skins and grafts
// sprite attachments onto it; PreviewSkeletonAnim plays, scrubs and re-skins
// a skeletal animation. Nothing in the game's code uses them.
//
// This engine's skeletons have no bones, meshes or materials: an attachment
// is its name, so a grafted sprite attachment is named after the sprite's
// resource path, and the shadow skeleton keeps the character's colours.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/anim/Animation.h"

namespace engine {
class Sprite;
}

namespace game {

class EquipAsset {
 public:
  EquipAsset() = default;
  EquipAsset(std::string slotName, std::shared_ptr<engine::Sprite> sprite, std::string attachmentName)
      : m_SlotName(std::move(slotName)), m_Sprite(std::move(sprite)), m_AttachmentName(std::move(attachmentName)) {}
  std::string m_SlotName;
  std::shared_ptr<engine::Sprite> m_Sprite;
  std::string m_AttachmentName;
};

class HeroEquipmentManager : public engine::Script {
  ENGINE_OBJECT(HeroEquipmentManager, engine::Script)
 public:
  struct EquipHook {
    EquipHook();
    std::string slot, templateSkin, templateAttachment;
    std::vector<std::string> faceSkins;  // filled, never read
  };

  std::shared_ptr<engine::spine::SkeletonData> skeletonDataAsset;
  bool applyPMA = false;
  std::vector<EquipHook> equippables;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::SkeletonAnimation> skeleton_Shadow;
  std::string templateSkinName;
  std::shared_ptr<engine::spine::Skin> equipsSkin;
  bool m_EnableLeftWeapon = false, m_EnableRightWeapon = false;
  std::map<const EquipAsset*, engine::spine::Attachment> cachedAttachments;
  std::string m_Blade, m_Fin, m_Jaw, m_Tail;
  std::string m_Blade_Default = "Body/Body_Normal";
  std::string m_Fin_Default = "Fin/Fin_Normal";
  std::string m_Jaw_Default = "Jaw/Jaw_Normal";
  std::string m_Tail_Default = "Tail/Tail_Normal";
  std::string m_WeaponLeft, m_WeaponRight;
  std::vector<engine::spine::Skin*> listOfSkins;

  // The skeleton data the runtime asks this component for.
  std::shared_ptr<engine::spine::SkeletonData> SkeletonDataAsset() const { return skeletonDataAsset; }

  void Start() override;
  void SetSkin(const std::string& skin);
  void SetupSkin();
  void ChangeEquip(const std::string& skinType, const std::string& skinName);
  void EquipSlot(const EquipAsset& asset, const std::string& weaponType);
  void Equip(int slotIndex, const std::string& attachmentName, const engine::spine::Attachment* attachment);
  void Equip(int slotIndex, const std::string& attachmentName, const engine::spine::Attachment* attachment,
             bool ChangeMainSkin);

  static void Reflect(engine::TypeBuilder<HeroEquipmentManager>& t);

 private:
  engine::spine::SkeletonData* Data() const;
  engine::spine::Skin* FindSkin(const std::string& name) const;
  void AddWeaponToSkin(engine::spine::Skin* skin);
  void RefreshAttachments();
  void SetOnBoth(const std::shared_ptr<engine::spine::Skin>& skin);
};

class PreviewSkeletonAnim : public engine::Script {
  ENGINE_OBJECT(PreviewSkeletonAnim, engine::Script)
 public:
  static constexpr float kFrameStep = 0.033333335f;

  std::string selectedAnimationName;
  bool isPlaying = false;
  bool loop = true;
  float playbackSpeed = 1;
  std::string selectedSkinName = "default";
  bool applySkinOnStart = true;
  float currentTime = 0;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::spine::Animation* currentAnimation = nullptr;
  std::vector<std::string> availableAnimations, availableSkins;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetSkin(const std::string& name);
  void SetAnimation(const std::string& name);
  void SetTime(float time);
  void Play() {}
  void EditorUpdate() {}
  void Pause() { isPlaying = false; }
  void Stop();
  void GoToFirstFrame() { SetTime(0); }
  void GoToLastFrame() { SetTime(AnimationDuration()); }
  void NextFrame();
  void PreviousFrame();
  void RefreshAnimationList();
  void RefreshSkinList();

  const std::vector<std::string>& AvailableAnimations() const { return availableAnimations; }
  const std::vector<std::string>& AvailableSkins() const { return availableSkins; }
  float AnimationDuration() const { return currentAnimation ? currentAnimation->Duration : 0.f; }
  bool IsPlaying() const { return isPlaying; }
  float CurrentTime() const { return currentTime; }
  void SetCurrentTime(float t) { SetTime(t); }

  static void Reflect(engine::TypeBuilder<PreviewSkeletonAnim>& t);
};

}  // namespace game
