#pragma once
// One page of the hint book: the images of one (stage, step) pair, a tab
// whose border shows the selection, and a row of icons, one per image. A page
// is locked until a rewarded video unlocks it; a locked page shows only its
// first image's notice.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "ui/ingame/HintItemIcon.h"
#include "engine/ui/Image.h"

namespace game {

class HintItemModel : public engine::Script {
  ENGINE_OBJECT(HintItemModel, engine::Script)
 public:
  using Done = std::function<void(bool)>;
  using PageRequest = std::function<void(int pageIndex, Done success)>;

  std::pair<int, int> m_SequenceStepIndex{0, 0};  // (stage, step)
  int m_HintPage = 0;
  int m_CurrentHintIndex = 0;
  bool m_IsShowHint = false;  // unlocked
  std::string m_LevelNamecode;
  engine::Ref<engine::Image> m_ImgBoder;
  std::shared_ptr<engine::Sprite> m_SpriteSelected, m_SpriteUnselected;
  std::vector<std::shared_ptr<engine::Sprite>> m_ListHintSprite;
  std::shared_ptr<engine::Prefab> m_HintItemIcon_Pref;
  engine::Ref<engine::GameObject> m_ItemIconsHolder;
  std::vector<engine::Ref<HintItemIcon>> m_ListHintItemIcon;
  engine::Ref<HintItemIcon> m_CurrentSelectedIcon;

  PageRequest goToNextHintPage, goToPrevHintPage;
  std::function<void(const std::shared_ptr<engine::Sprite>&, bool)> showHintSprite;

  bool IsShowHint() const { return m_IsShowHint; }

  // Takes the page's index, key and images and builds one icon per image;
  // false for an empty image list.
  bool LoadHint(int pageIndex, std::pair<int, int> sequenceStepIndex,
                const std::vector<std::shared_ptr<engine::Sprite>>& listSprite);
  void SetSelect(bool selected);
  void ShowHint(int index);
  void ShowNextHint();
  void ShowPrevHint();
  // Selects the page and shows its last image (image 0 while locked).
  void ShowLastHint();
  void ShowFirstHint();
  // Unlocks the page and shows the current image again.
  void DoUnlockHint();

  static void Reflect(engine::TypeBuilder<HintItemModel>& t);

 private:
  void GenListIcon();
  void DeselectIcon();
};

}  // namespace game
