#pragma once
// The level info cards: the level's localised name and description, its
// picture and up to three stars. PopupInfoLevel is the home screen's card
// (its Play button starts the level); PopupInfoLevelIngame is the same card
// in the game scene, whose closing releases the level's input block. Both
// live and die with their scene.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/popup/SingletonPopup.h"
#include "ui/widgets/UIGreyscale.h"
#include "engine/ui/Image.h"

namespace game {

template <typename T>
class LevelInfoCard : public SingletonPopup<T> {
 public:
  engine::Ref<engine::Text> m_TxtLvName, m_TxtLvDesc;
  engine::Ref<engine::Image> m_ImgLv;
  int level = 1;  // 1-based
  engine::Ref<engine::Component> m_LvModel;
  // Greyscale effects on the three star images: enabled shows the star grey.
  engine::Ref<UIGreyscale> m_Star, m_Star2, m_Star3;

  // Takes the level and its model, follows language changes, and fills the
  // texts, stars and picture.
  void LoadInfoLv(int lv, engine::Component* model);
  void UpdateText();
  void UpdateStar();
  // The home scene's level start; nothing outside the home scene.
  void OnClickPlay();
  // Bus handler of "OnLocalizeChange".
  void OnLocalizeChange() { UpdateText(); }
  void OnDisable() override;

  template <typename B>
  static void ReflectCard(B& t) {
    t.Field("m_TxtLvName", &LevelInfoCard::m_TxtLvName)
        .Field("m_TxtLvDesc", &LevelInfoCard::m_TxtLvDesc)
        .Field("m_ImgLv", &LevelInfoCard::m_ImgLv)
        .Field("m_Star", &LevelInfoCard::m_Star)
        .Field("m_Star2", &LevelInfoCard::m_Star2)
        .Field("m_Star3", &LevelInfoCard::m_Star3)
        .Method("OnClickPlay", &LevelInfoCard::OnClickPlay)
        .Method("OnLocalizeChange", &LevelInfoCard::OnLocalizeChange)
        .Method("Show", &LevelInfoCard::Show)
        .Method("Hide", &LevelInfoCard::Hide);
  }

 protected:
  bool KeepAcrossScenes() const override { return false; }
};

class PopupInfoLevel : public LevelInfoCard<PopupInfoLevel> {
  ENGINE_OBJECT(PopupInfoLevel, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupInfoLevel/PopupInfoLevel";
  static PopupInfoLevel* getInstance() { return SingletonPopup::getInstance(PATH, "PopupInfoLevel"); }
  static void Reflect(engine::TypeBuilder<PopupInfoLevel>& t) { ReflectCard(t); }
};

class PopupInfoLevelIngame : public LevelInfoCard<PopupInfoLevelIngame> {
  ENGINE_OBJECT(PopupInfoLevelIngame, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupInfoLevel/PopupInfoLevelIngame";
  static PopupInfoLevelIngame* getInstance() { return SingletonPopup::getInstance(PATH, "PopupInfoLevelIngame"); }
  // The card's hide, then the level's input block released.
  void Hide() override;
  static void Reflect(engine::TypeBuilder<PopupInfoLevelIngame>& t) { ReflectCard(t); }
};

extern template class LevelInfoCard<PopupInfoLevel>;
extern template class LevelInfoCard<PopupInfoLevelIngame>;

}  // namespace game
