/*
 * Fills a level tile and reacts to taps on it. SetLevel stores the level and its model, sets the
 * number, icon and name, and then lets ApplyProgress work out lock, stars and current mark from
 * the player's game data. UpdateItem repeats only that last part, so it needs the m_Level of an
 * earlier SetLevel. While the tile is enabled it listens for language changes and rewrites its
 * name. OnClickLevel decides by the IS_UNLOCKED that the latest progress pass left behind.
 */
#include "ui/home/HomeLevelItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/ButtonFeedback.h"
#include "foundation/utils/GameUtils.h"
#include "foundation/utils/LanguageUtils.h"
#include "tracking/KravelTracking.h"
#include "tracking/MyPartnerBridge_Tracking.h"
#include "ui/level/LevelTemplateModel.h"

namespace game {

namespace {

constexpr const char* kLocalizeEvent = "OnLocalizeChange";

// A missing reference is skipped, and an object already in the wanted state is left alone, so
// repeated refreshes cause no needless activation changes.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void HomeLevelItem::SetLevel(int level, std::shared_ptr<LevelTemplate> model) {
  m_Level = level;
  m_LevelModel = std::move(model);
  if (txtLevel) txtLevel->text = std::to_string(level);
  level_namecode = m_LevelModel ? m_LevelModel->namecode : "";
  if (m_LevelModel) {
    std::string icon = LevelTemplateModel::TemplateText(*m_LevelModel, "m_LevelIcon");
    std::shared_ptr<engine::Sprite> own = icon.empty() ? nullptr : engine::Resources::TryLoad<engine::Sprite>(icon);
    // The template's own name is used only together with its own icon. An empty icon path, or one
    // that does not load, makes both icon and name come from the name code.
    if (own) {
      if (imgIcon) imgIcon->sprite = own;
      if (m_LevelName) m_LevelName->text = LevelTemplateModel::TemplateText(*m_LevelModel, "m_LevelName");
    } else {
      if (imgIcon) imgIcon->sprite = GameUtils::LoadLevelIconByNamecode(level_namecode);
      // The name comes from the name code; without this the tile would keep
      // the name of the level it showed before.
      UpdateText();
    }
  }
  // Runs without a model too, since progress depends only on m_Level.
  ApplyProgress();
}

// With unlocked level 5, tile 4 is open and shows its stars, tile 5 is open and carries the
// current mark, and tile 6 is locked. Without game data only level 1 counts as unlocked, and a
// level with no star entry has 0 stars.
void HomeLevelItem::ApplyProgress() {
  auto g = DBHelper::GetGameData();
  int unlockedLevel = g ? g->GetUnlockedLevel() : 1;
  int stars = 0;
  if (g && g->data) {
    auto it = g->data->level_play_star.find(m_Level);
    if (it != g->data->level_play_star.end()) stars = it->second;
  }
  ShowUnlock(unlockedLevel >= m_Level);
  ShowStar(m_Level < unlockedLevel, stars);
  Show(m_CurrentMark, m_Level == unlockedLevel);
}

void HomeLevelItem::ShowUnlock(bool unlocked) {
  // Kept as a field because OnClickLevel tests it later without reading the progress again.
  IS_UNLOCKED = unlocked;
  if (m_FoodGreyscale) m_FoodGreyscale->SetEnabled(!unlocked);
  Show(panelLocked, !unlocked);
}

void HomeLevelItem::ShowStar(bool completed, int stars) {
  Show(m_StarHolder, completed);
  // The grey stars keep their last state here; they are set again once the level is completed.
  if (!completed) return;
  // The grey stars stand for the ones not earned: 2 stars hide m_GreyStar2 and show m_GreyStar3.
  Show(m_GreyStar2, stars < 2);
  Show(m_GreyStar3, stars < 3);
}

void HomeLevelItem::UpdateText() {
  // Without a name code the label keeps the text it has.
  if (m_LevelModel && !m_LevelModel->namecode.empty() && m_LevelName)
    m_LevelName->text = LanguageUtils::GetLocalizeShort(m_LevelModel->namecode, LanguageCategory::LevelInfo);
}

void HomeLevelItem::OnLocalizeChange() { UpdateText(); }

void HomeLevelItem::UpdateItem() { ApplyProgress(); }

void HomeLevelItem::SetActive(bool active) { Show(gameActive, active); }

void HomeLevelItem::OnEnable() {
  NotificationCenter::DefaultCenter()->AddObserver(this, kLocalizeEvent);
  UpdateText();
}

void HomeLevelItem::OnDisable() {
  // The centre pointer is tested first, because a tile may be disabled when there is no centre to
  // unregister from.
  if (NotificationCenter::defaultCenter) NotificationCenter::defaultCenter->RemoveObserver(this, kLocalizeEvent);
}

void HomeLevelItem::OnClickLevel() {
  // Tracking comes before the lock test, so taps on locked tiles are reported as well, with
  // is_unlock 0.
  tracking::MyPartnerBridge_Tracking::ClickIcon("LevelItem_" + std::to_string(m_Level), "PopupSelectLevel");
  tracking::KravelTracking::Params params{{"level", LogValue(m_Level)}, {"is_unlock", LogValue(IS_UNLOCKED ? 1 : 0)}};
  tracking::KravelTracking::LogEvent("click_level", &params);
  if (IS_UNLOCKED) {
    if (auto* sounds = SoundConfig::getInstance()) sounds->PlaySoundClick();
    if (onClickLevel) onClickLevel(m_Level, m_LevelModel);
  } else if (s_ShowToast) {
    s_ShowToast(kLockedMessage, kLockedMessageTime);
  } else {
    engine::Debug::Log(std::string("HomeLevelItem: level ") + std::to_string(m_Level) + " is locked (" +
                       kLockedMessage + "); no toast is connected to show it");
  }
}

void HomeLevelItem::Reflect(engine::TypeBuilder<HomeLevelItem>& t) {
  // m_LevelModel and onClickLevel are not registered; SetLevel and the owning page supply them at
  // run time.
  t.Field("m_Level", &HomeLevelItem::m_Level)
      .Field("level_namecode", &HomeLevelItem::level_namecode)
      .Field("IS_UNLOCKED", &HomeLevelItem::IS_UNLOCKED)
      .Field("gameActive", &HomeLevelItem::gameActive)
      .Field("imgIcon", &HomeLevelItem::imgIcon)
      .Field("txtLevel", &HomeLevelItem::txtLevel)
      .Field("m_LevelName", &HomeLevelItem::m_LevelName)
      .Field("panelLocked", &HomeLevelItem::panelLocked)
      .Field("m_FoodGreyscale", &HomeLevelItem::m_FoodGreyscale)
      .Field("m_StarHolder", &HomeLevelItem::m_StarHolder)
      .Field("m_GreyStar2", &HomeLevelItem::m_GreyStar2)
      .Field("m_GreyStar3", &HomeLevelItem::m_GreyStar3)
      .Field("m_CurrentMark", &HomeLevelItem::m_CurrentMark)
      .Method("OnClickLevel", &HomeLevelItem::OnClickLevel)
      .Method("OnLocalizeChange", &HomeLevelItem::OnLocalizeChange)
      .Method("UpdateItem", &HomeLevelItem::UpdateItem);
}

ENGINE_REGISTER(HomeLevelItem)

}  // namespace game
