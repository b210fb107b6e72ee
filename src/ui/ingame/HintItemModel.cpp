/*
 * Steps through the images of one hint page and keeps its row of icons in line with the image
 * shown. LoadHint has to come first; ShowHint then moves the icon selection and hands the image
 * out through showHintSprite. A step past either end is passed on as goToNextHintPage or
 * goToPrevHintPage, so the page itself knows nothing of its neighbours.
 */
#include "ui/ingame/HintItemModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"

namespace game {

bool HintItemModel::LoadHint(int pageIndex, std::pair<int, int> sequenceStepIndex,
                             const std::vector<std::shared_ptr<engine::Sprite>>& listSprite) {
  m_HintPage = pageIndex;
  m_SequenceStepIndex = sequenceStepIndex;
  // An empty list leaves the earlier images and icons in place, though the page index and key have
  // already changed.
  if (listSprite.empty()) return false;
  m_ListHintSprite = listSprite;
  m_CurrentHintIndex = 0;
  GenListIcon();
  return true;
}

// Icons are reused by position: going from 5 images to 3 keeps icons 0 to 2 and hides 3 and 4, and
// a later 6 images make one more.
void HintItemModel::GenListIcon() {
  m_CurrentSelectedIcon = nullptr;
  size_t i = 0;
  for (; i < m_ListHintSprite.size(); ++i) {
    HintItemIcon* icon = i < m_ListHintItemIcon.size() ? m_ListHintItemIcon[i].get() : nullptr;
    if (!icon) {
      engine::GameObject* go =
          m_HintItemIcon_Pref && m_ItemIconsHolder
              ? engine::Instantiate(m_HintItemIcon_Pref, m_ItemIconsHolder->transform())
              : nullptr;
      icon = go ? go->GetComponent<HintItemIcon>() : nullptr;
      if (!icon) {
        engine::Debug::LogError("HintItemModel: the icon template could not be instantiated with a HintItemIcon");
        if (go) engine::Object::Destroy(go);
        // The page then has fewer icons than images, which is why ShowHint checks the icon list
        // separately.
        break;
      }
      if (i < m_ListHintItemIcon.size())
        m_ListHintItemIcon[i] = icon;
      else
        m_ListHintItemIcon.push_back(icon);
    }
    icon->gameObject()->SetActive(true);
    icon->m_IsSelected = false;
    // Only icon 0 starts in the locked look; DoUnlockHint opens it.
    icon->ShowIconUnlock(i != 0);
  }
  for (; i < m_ListHintItemIcon.size(); ++i)
    if (m_ListHintItemIcon[i]) m_ListHintItemIcon[i]->gameObject()->SetActive(false);
}

void HintItemModel::DeselectIcon() {
  if (m_CurrentSelectedIcon) m_CurrentSelectedIcon->ShowSelected(false);
}

void HintItemModel::SetSelect(bool selected) {
  if (m_ImgBoder) m_ImgBoder->sprite = selected ? m_SpriteSelected : m_SpriteUnselected;
  if (!selected) DeselectIcon();
}

void HintItemModel::ShowHint(int index) {
  if (index < 0 || index >= static_cast<int>(m_ListHintSprite.size())) return;
  DeselectIcon();
  if (index < static_cast<int>(m_ListHintItemIcon.size()) && m_ListHintItemIcon[index]) {
    m_CurrentSelectedIcon = m_ListHintItemIcon[index];
    m_CurrentSelectedIcon->ShowSelected(true);
  }
  if (showHintSprite) showHintSprite(m_ListHintSprite[index], m_IsShowHint);
  m_CurrentHintIndex = index;
}

void HintItemModel::ShowNextHint() {
  // A locked page has no further images to step to: with 3 images it goes from image 0 straight to
  // the next page, while an unlocked one shows 1 and 2 first.
  if (m_IsShowHint && m_CurrentHintIndex + 1 < static_cast<int>(m_ListHintSprite.size())) {
    ShowHint(m_CurrentHintIndex + 1);
    return;
  }
  engine::Ref<HintItemModel> self = this;
  // The answer comes only when the page really changed. On the last page the popup never calls it,
  // and the icon stays selected.
  if (goToNextHintPage) goToNextHintPage(m_HintPage, [self](bool ok) {
      if (ok && self) self->DeselectIcon();
    });
}

void HintItemModel::ShowPrevHint() {
  if (m_CurrentHintIndex > 0) {
    ShowHint(m_CurrentHintIndex - 1);
    return;
  }
  engine::Ref<HintItemModel> self = this;
  if (goToPrevHintPage) goToPrevHintPage(m_HintPage, [self](bool ok) {
      if (ok && self) self->DeselectIcon();
    });
}

void HintItemModel::ShowLastHint() {
  SetSelect(true);
  ShowHint(m_IsShowHint ? static_cast<int>(m_ListHintSprite.size()) - 1 : 0);
}

void HintItemModel::ShowFirstHint() {
  ShowHint(0);
  SetSelect(true);
}

void HintItemModel::DoUnlockHint() {
  // Set before ShowHint, which passes the flag on and so decides between image and notice.
  m_IsShowHint = true;
  for (auto& icon : m_ListHintItemIcon)
    if (icon && icon->gameObject()->activeSelf()) icon->ShowIconUnlock(true);
  ShowHint(m_CurrentHintIndex);
}

void HintItemModel::Reflect(engine::TypeBuilder<HintItemModel>& t) {
  t.Field("m_ImgBoder", &HintItemModel::m_ImgBoder)
      .Field("m_SpriteSelected", &HintItemModel::m_SpriteSelected)
      .Field("m_SpriteUnselected", &HintItemModel::m_SpriteUnselected)
      .Field("m_HintItemIcon_Pref", &HintItemModel::m_HintItemIcon_Pref)
      .Field("m_ItemIconsHolder", &HintItemModel::m_ItemIconsHolder);
}

ENGINE_REGISTER(HintItemModel)

}  // namespace game
