#pragma once
// One level tile of the home book: the level number, the level's icon and
// name, whether it is unlocked, the current level's mark and, for completed
// levels, the stars earned. Its state is read from the player's game-data
// row each time the tile is set. Tapping an unlocked tile hands the level on
// (onClickLevel); tapping a locked one shows a toast.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/application/GameDataManager.h"
#include "ui/widgets/UIGreyscale.h"
#include "engine/ui/Image.h"

namespace game {

class HomeLevelItem : public engine::Script {
  ENGINE_OBJECT(HomeLevelItem, engine::Script)
 public:
  static constexpr const char* kLockedMessage = "Complete previous levels to unlock!!";
  static constexpr float kLockedMessageTime = 2;
  // The toast of the interface layer: shows `message` for `seconds`. The
  // layer's registration connects it to Toast; while it is empty a locked
  // tap only logs the message.
  static inline std::function<void(const std::string& message, float seconds)> s_ShowToast;

  int m_Level = 0;  // 1-based level number
  std::shared_ptr<LevelTemplate> m_LevelModel;
  std::string level_namecode;
  bool IS_UNLOCKED = false;

  engine::Ref<engine::GameObject> gameActive;  // the tile's content
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> m_LevelName;
  engine::Ref<engine::GameObject> panelLocked;
  engine::Ref<UIGreyscale> m_FoodGreyscale;  // on the icon
  engine::Ref<engine::GameObject> m_StarHolder;
  engine::Ref<engine::GameObject> m_GreyStar2;
  engine::Ref<engine::GameObject> m_GreyStar3;
  engine::Ref<engine::GameObject> m_CurrentMark;  // shown on the level to play next

  std::function<void(int level, std::shared_ptr<LevelTemplate> model)> onClickLevel;

  // Shows `level` with its catalogue entry and the player's progress.
  void SetLevel(int level, std::shared_ptr<LevelTemplate> model);
  void ShowUnlock(bool unlocked);
  // The star holder only for a completed level; the first star always lit.
  void ShowStar(bool completed, int stars);
  // The name translated from the level's name code.
  void UpdateText();
  void OnLocalizeChange();
  // Re-reads the unlocked level.
  void UpdateItem();
  void SetActive(bool active);
  // Reports the tap, then opens the level or says it is locked.
  void OnClickLevel();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<HomeLevelItem>& t);

 private:
  void ApplyProgress();
};

}  // namespace game
