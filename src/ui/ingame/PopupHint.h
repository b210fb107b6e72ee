#pragma once
// The hint book: picture hints of the level's stages and steps, one page per
// (stage, step) pair with one or more images. Opening it pauses the game;
// closing it resumes. Each page is locked until a rewarded video unlocks it.
//
// The images are the sprites of "Images/Level/Hints/<name code>", named
// "<name code>_<stage>_<step>" with optional text after another "_". Images
// are grouped by their exact stage and step, in the folder's order within a
// group; pages follow stage, then step.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "ui/ingame/HintItemModel.h"
#include "ui/popup/SingletonPopup.h"
#include "engine/ui/Image.h"

namespace game {

class PopupHint : public SingletonPopup<PopupHint> {
  ENGINE_OBJECT(PopupHint, engine::Script)
 public:
  using Key = std::pair<int, int>;  // (stage, step)
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupHint/PopupHint";
  static constexpr const char* HINT_FOLDER = "Images/Level/Hints/";

  bool m_IsInit = false;
  bool m_IsWatchingAd = false;
  std::string m_LevelNamcode;  // the level whose hints are loaded; empty: reload at the next show
  engine::Ref<engine::GameObject> m_LbNoti;  // shown on a locked page
  engine::Ref<engine::GameObject> m_LbHint;  // shown with an unlocked image
  engine::Ref<engine::GameObject> m_LbShow;  // pops in at every image change
  engine::Ref<engine::Image> m_ImgHint;
  std::shared_ptr<engine::Prefab> m_HintItemModel_Pref;
  engine::Ref<engine::GameObject> m_HintIitemModelContain;
  std::vector<engine::Ref<HintItemModel>> m_ListHintItem;
  std::map<Key, std::vector<std::shared_ptr<engine::Sprite>>> m_DicHintSprite;
  std::vector<std::shared_ptr<engine::Sprite>> m_ListHintSprite;
  int m_CurrentHintPage = 0;

  static PopupHint* getInstance() { return SingletonPopup::getInstance(PATH, "PopupHint"); }
  // Forgets the loaded level, so that the next show reloads.
  static void ResetHint();

  // The (stage, step) of an image name of the level `namecode` ((0, 0) for
  // parts that are missing or not numbers).
  static Key ParseKey(const std::string& imageName, const std::string& namecode);
  // The images grouped by key, each group in list order.
  static std::map<Key, std::vector<std::shared_ptr<engine::Sprite>>> GroupByKey(
      const std::vector<std::shared_ptr<engine::Sprite>>& images, const std::string& namecode);

  // Opens the book on the page of (sequence, step), pausing the game.
  void Show(const std::string& levelNamecode, int sequence, int step);
  void UpdatePopup(const std::string& levelNamecode, int sequence, int step);
  void InitPopup(int sequence, int step);
  // Loads the level's images; false (with the "Hint is not available" box,
  // the pages emptied and the book closed) when it has none.
  bool LoadHintByLevel();
  void GenHintItem();
  // The last page whose key is not after (sequence, step), else page 0.
  void JumpToPage(int sequence, int step);
  void ShowHint(const std::shared_ptr<engine::Sprite>& sprite, bool unlocked);

  void OnClickRight();
  void OnClickLeft();
  void GoToNextPage(int currentPageIndex, const HintItemModel::Done& success);
  void GoToPrevPage(int currentPageIndex, const HintItemModel::Done& success);
  // Unlocks the current page by a rewarded video (ignored while one plays).
  void OnClickAd();

  // Resumes the game, then closes.
  void Hide() override;

  int PageCount() const { return static_cast<int>(m_DicHintSprite.size()); }
  HintItemModel* CurrentPage() const;

  static void Reflect(engine::TypeBuilder<PopupHint>& t);

 private:
  using SingletonPopup::Show;
  void ClearPages();
};

}  // namespace game
