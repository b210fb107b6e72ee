/*
 * Builds one combined skin from the player's choices and a fixed list, and puts it on a skeleton.
 * PlayAction runs SetupSkin, which gathers skin names into listAnimPath, merges the skins found
 * under those names into equipsSkin, and ends with RefreshSkeletonAttachments to make the change
 * show. Both results are rebuilt on each run, so nothing from an earlier choice stays behind.
 */
#include "sequence/SkeletonSkinManager.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace game {

void SkeletonSkinManager::PlayAction() { SetupSkin(); }

void SkeletonSkinManager::SetupSkin() {
  listAnimPath.clear();
  // A step with neither a path nor a list adds nothing. Path "a" with list {"b", "c"} adds a, b,
  // c; an empty path with list {"b"} adds an empty name and b, and the empty name is dropped later
  // by add.
  auto take = [this](const std::string& path, const std::vector<std::string>& more) {
    if (path.empty() && more.empty()) return;
    listAnimPath.push_back(path);
    listAnimPath.insert(listAnimPath.end(), more.begin(), more.end());
  };
  for (auto& option : listOptions)
    if (option) take(option->pathSkeletonAnim, option->listPathSkeletonAnim);
  // A step that doesn't implement ChosenSkinPaths makes the cast give null and is passed over.
  for (auto& step : listOptionsByDrag)
    if (auto* source = dynamic_cast<ChosenSkinPaths*>(step.get())) take(source->ChosenPath(), source->ChosenPaths());
  // A fresh skin is made before the skeleton is checked, so without a skeleton equipsSkin is still
  // replaced, by an empty one.
  equipsSkin = std::make_shared<engine::spine::Skin>("NewSkin");
  if (!skeletonAnimation || !skeletonAnimation->Skeleton()) return;
  engine::spine::SkeletonData* data = skeletonAnimation->Skeleton()->Data();
  auto add = [&](const std::string& name) {
    if (name.empty() || !data) return;
    // The found skin is merged into equipsSkin, so the shared skeleton data keeps its own skins as
    // they were.
    if (engine::spine::Skin* skin = data->FindSkin(name)) equipsSkin->AddSkin(skin);
  };
  for (auto& name : listAnimPath) add(name);
  for (auto& name : listFixedSkin) add(name);
  skeletonAnimation->Skeleton()->SetSkin(equipsSkin);
  // This has to follow SetSkin: the setup pose picks its attachments from the skin that is current
  // at that moment.
  RefreshSkeletonAttachments();
}

void SkeletonSkinManager::RefreshSkeletonAttachments() {
  if (!skeletonAnimation || !skeletonAnimation->Skeleton()) return;
  // The setup pose comes first, because applying the animation state afterwards puts the animated
  // pose back on top; in the reverse order the figure would be left in its setup pose.
  skeletonAnimation->Skeleton()->SetToSetupPose();
  skeletonAnimation->AnimationState()->Apply(*skeletonAnimation->Skeleton());
}

void SkeletonSkinManager::Reflect(engine::TypeBuilder<SkeletonSkinManager>& t) {
  t.Field("skeletonAnimation", &SkeletonSkinManager::skeletonAnimation)
      .Field("skeletonDataAsset", &SkeletonSkinManager::skeletonDataAsset)
      .Field("listOptions", &SkeletonSkinManager::listOptions)
      .Field("listOptionsByDrag", &SkeletonSkinManager::listOptionsByDrag)
      .Field("listFixedSkin", &SkeletonSkinManager::listFixedSkin)
      .Field("m_Blush_Orange", &SkeletonSkinManager::m_Blush_Orange)
      .Field("m_Blush_Pink", &SkeletonSkinManager::m_Blush_Pink)
      .Field("m_Blush_Red", &SkeletonSkinManager::m_Blush_Red)
      .Field("m_Eyelid_Default", &SkeletonSkinManager::m_Eyelid_Default)
      .Field("m_Eyelid_Orange", &SkeletonSkinManager::m_Eyelid_Orange)
      .Field("m_Eyelid_Red", &SkeletonSkinManager::m_Eyelid_Red)
      .Field("m_Eyelid_Pink", &SkeletonSkinManager::m_Eyelid_Pink)
      .Field("m_eyebrow", &SkeletonSkinManager::m_eyebrow)
      .Field("m_Eyelash_Default", &SkeletonSkinManager::m_Eyelash_Default)
      .Field("m_Eyelash_Black", &SkeletonSkinManager::m_Eyelash_Black)
      .Field("m_Eyelash_Red", &SkeletonSkinManager::m_Eyelash_Red)
      .Field("m_Eyelash_White", &SkeletonSkinManager::m_Eyelash_White)
      .Field("m_Len_Default", &SkeletonSkinManager::m_Len_Default)
      .Field("m_Len_Brown", &SkeletonSkinManager::m_Len_Brown)
      .Field("m_Len_Green", &SkeletonSkinManager::m_Len_Green)
      .Field("m_Len_Purple", &SkeletonSkinManager::m_Len_Purple)
      .Field("m_Hair_Default", &SkeletonSkinManager::m_Hair_Default)
      .Field("m_Hair_Brown", &SkeletonSkinManager::m_Hair_Brown)
      .Field("m_Hair_Red", &SkeletonSkinManager::m_Hair_Red)
      .Field("m_Hair_Pink", &SkeletonSkinManager::m_Hair_Pink)
      .Field("m_Lip_Default", &SkeletonSkinManager::m_Lip_Default)
      .Field("m_Lip_Orange", &SkeletonSkinManager::m_Lip_Orange)
      .Field("m_Lip_Red", &SkeletonSkinManager::m_Lip_Red)
      .Field("m_Lip_Pink", &SkeletonSkinManager::m_Lip_Pink)
      .Field("m_Nose_Small", &SkeletonSkinManager::m_Nose_Small)
      .Method("SetupSkin", &SkeletonSkinManager::SetupSkin)
      .Method("RefreshSkeletonAttachments", &SkeletonSkinManager::RefreshSkeletonAttachments);
}

ENGINE_REGISTER(SkeletonSkinManager)

}  // namespace game
