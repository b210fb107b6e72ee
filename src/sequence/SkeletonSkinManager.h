#pragma once
// A step action that dresses a skeleton in a skin "NewSkin" made of the
// player's choices (the chosen paths of choice steps, then of drag choices)
// and its fixed skins; names that the skeleton data lacks are skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "sequence/ChooseOption.h"
#include "sequence/TweenEventModel.h"

namespace game {

// A choice step outside this layer (a choice by dragging) whose chosen
// skin paths a skin manager reads.
class ChosenSkinPaths {
 public:
  virtual ~ChosenSkinPaths() = default;
  virtual std::string ChosenPath() const = 0;
  virtual std::vector<std::string> ChosenPaths() const = 0;
};

class SkeletonSkinManager : public TweenEventModel {
  ENGINE_OBJECT(SkeletonSkinManager, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::shared_ptr<engine::spine::SkeletonData> skeletonDataAsset;
  std::vector<engine::Ref<ChooseOption>> listOptions;
  std::vector<engine::Ref<InteractiveItem>> listOptionsByDrag;  // steps that report ChosenSkinPaths
  std::vector<std::string> listFixedSkin;
  std::vector<std::string> listAnimPath;
  std::shared_ptr<engine::spine::Skin> equipsSkin;  // the combined skin
  std::string m_Blush_Orange = "blush/blush_orange";
  std::string m_Blush_Pink = "blush/blush_pink";
  std::string m_Blush_Red = "blush/blush_red";
  std::string m_Eyelid_Default = "eyelid/eyelid_1";
  std::string m_Eyelid_Orange = "eyelid/eyelid_2";
  std::string m_Eyelid_Red = "eyelid/eyelid_3";
  std::string m_Eyelid_Pink = "eyelid/eyelid_4";
  std::string m_eyebrow = "eyebrow/eyebrow_1";
  std::string m_Eyelash_Default = "eyelash/eyelash_1";
  std::string m_Eyelash_Black = "eyelash/eyelash_2";
  std::string m_Eyelash_Red = "eyelash/eyelash_3";
  std::string m_Eyelash_White = "eyelash/eyelash_4";
  std::string m_Len_Default = "lens/lens_default";
  std::string m_Len_Brown = "lens/lens_brown";
  std::string m_Len_Green = "lens/lens_green";
  std::string m_Len_Purple = "lens/lens_purple";
  std::string m_Hair_Default = "hair/hair_ruffled";
  std::string m_Hair_Brown = "hair/hair_brown";
  std::string m_Hair_Red = "hair/hair_red";
  std::string m_Hair_Pink = "hair/hair_pink";
  std::string m_Lip_Default = "lip/lip_default";
  std::string m_Lip_Orange = "lip/lip_orange";
  std::string m_Lip_Red = "lip/lip_red";
  std::string m_Lip_Pink = "lip/lip_pink";
  std::string m_Nose_Small = "nose/nose_small";

  void PlayAction() override;
  // Builds the combined skin and gives it to the skeleton.
  void SetupSkin();
  // The setup pose, then the animation state applied once.
  void RefreshSkeletonAttachments();

  static void Reflect(engine::TypeBuilder<SkeletonSkinManager>& t);
};

}  // namespace game
