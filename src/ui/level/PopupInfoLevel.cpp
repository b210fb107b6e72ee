/*
 * Fills a level card from the level number, its model and the saved game. LoadInfoLv must run
 * first: it stores the level and model that the text and star updates read, and subscribes to
 * language changes until the card is disabled.
 */
#include "ui/level/PopupInfoLevel.h"

#include "engine/core/Serialize.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/data/DBHelper.h"
#include "ui/common/UiLinks.h"
#include "ui/common/UiText.h"
#include "ui/level/LevelModelView.h"

namespace game {

template <typename T>
void LevelInfoCard<T>::LoadInfoLv(int lv, engine::Component* model) {
  level = lv;
  m_LvModel = model;
  NotificationCenter::DefaultCenter()->AddObserver(this, "OnLocalizeChange");
  UpdateText();
  UpdateStar();
  if (m_ImgLv) {
    // A model without an icon leaves the card's own picture.
    if (auto icon = LevelModelView::Icon(m_LvModel.get())) m_ImgLv->sprite = icon;
  }
}

template <typename T>
void LevelInfoCard<T>::UpdateText() {
  const std::string namecode = LevelModelView::Namecode(m_LvModel.get());
  if (m_TxtLvName) m_TxtLvName->text = UiText::GetLocalizeShort(namecode, LanguageCategory::LevelInfo);
  if (m_TxtLvDesc) m_TxtLvDesc->text = UiText::GetLocalizeShort("info_" + namecode, LanguageCategory::LevelInfo);
}

// For level 3 with unlocked_level 5 and 2 saved stars, only the third star is grey. A level below
// unlocked_level without a saved entry still lights the first star; one at or above it has all
// three grey, as does missing game data for levels from 1.
template <typename T>
void LevelInfoCard<T>::UpdateStar() {
  auto data = DBHelper::GetGameData();
  const int unlocked = data ? data->unlocked_level : 0;
  int stars = 0;
  if (data && data->data && level < unlocked) {
    auto it = data->data->level_play_star.find(level);
    if (it != data->data->level_play_star.end()) stars = it->second;
  }
  if (m_Star) m_Star->SetEnabled(level >= unlocked);
  if (m_Star2) m_Star2->SetEnabled(stars < 2);
  if (m_Star3) m_Star3->SetEnabled(stars < 3);
}

template <typename T>
void LevelInfoCard<T>::OnClickPlay() {
  if (auto* home = HomeSceneLink::Current()) home->OnClickLevel(level);
}

template <typename T>
void LevelInfoCard<T>::OnDisable() {
  if (NotificationCenter::defaultCenter) NotificationCenter::defaultCenter->RemoveObserver(this, "OnLocalizeChange");
}

// The member bodies live in this file and the header declares these instantiations extern, so a
// new card type needs a line in both places.
template class LevelInfoCard<PopupInfoLevel>;
template class LevelInfoCard<PopupInfoLevelIngame>;

void PopupInfoLevelIngame::Hide() {
  LevelInfoCard::Hide();
  LevelModelView::UnactiveBlockInteraction(m_LvModel.get());
}

ENGINE_REGISTER(PopupInfoLevel)
ENGINE_REGISTER(PopupInfoLevelIngame)

}  // namespace game
