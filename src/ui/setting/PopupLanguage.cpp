/*
 * Builds one row per available language and applies the one the player clicks. Show makes the rows
 * and gives them all one event; a click sends the row's code through it to OnClickActionButton,
 * which stores and announces the language and then removes the popup.
 */
#include "ui/setting/PopupLanguage.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"
#include "ui/common/UiLinks.h"
#include "engine/ui/Image.h"

namespace game {

std::string PopupLanguage::GetLabelLanguage(const std::string& lang) {
  // Built once, on the first call. Regional codes must match in full: "fr-FR" gives "Français",
  // while "fr" gives "English".
  static const std::map<std::string, std::string> labels{
      {"fr-FR", "Français"}, {"id", "Indonesia"}, {"vi", "Tiếng Việt"}, {"vn", "Tiếng Việt"},
      {"ko", "한국어"},      {"zh", "简体中文"},  {"zh-TW", "中文"},     {"pt-BR", "Português"},
      {"ms-MY", "Bahasa Melayu"}, {"ja", "日本語"}, {"de-DE", "Deutsch"}};
  auto it = labels.find(lang);
  return it == labels.end() ? "English" : it->second;
}

void PopupLanguage::Show() {
  const std::vector<std::string> codes = engine::LocalizationManager::GetAllLanguagesCode();
  const std::string current = engine::LocalizationManager::currentLanguageCode();
  // A fresh event for each show means that listeners do not pile up and a choice is handled once.
  m_Event = std::make_shared<ActionButtonEvent>();
  engine::Ref<PopupLanguage> self = this;
  m_Event->AddListener([self](const std::string& action) {
    if (self) self->OnClickActionButton(action);
  });
  // The old rows are collected before the removal, while they are still children of the holder.
  std::vector<engine::GameObject*> oldRows;
  if (listHolder)
    for (engine::Transform* child : listHolder->transform()->children()) oldRows.push_back(child->gameObject());
  MyUtils::RemoveAllChildrenObject(listHolder.get());
  for (engine::GameObject* old : oldRows) old->SetActive(false);  // out of the layout until destroyed
  listButtons.clear();
  for (const std::string& code : codes) {
    // A missing template or holder gives a null row and ends in the error branch below.
    engine::GameObject* row = itemPrefab && listHolder ? engine::Instantiate(itemPrefab, listHolder->transform()) : nullptr;
    ActionButton* button = row ? row->GetComponent<ActionButton>() : nullptr;
    if (!button) {
      engine::Debug::LogError("PopupLanguage: the row template could not be instantiated with an ActionButton");
      if (row) engine::Object::Destroy(row);
      // Every row uses the same template, so the loop stops after one error; the popup still opens
      // with the rows made so far.
      break;
    }
    row->transform()->SetLocalScale({1, 1, 1});
    button->SetAction(code, GetLabelLanguage(code));
    button->buttonAction = m_Event;
    if (code == current)
      if (auto* img = row->GetComponent<engine::Image>()) img->sprite = engine::Sprite::LoadOrPlaceholder(CURRENT_ROW_SPRITE);
    listButtons.push_back(button);
  }
  SingletonPopup::Show();
}

void PopupLanguage::OnClickActionButton(const std::string& action) {
  SimpleLog::Log("Choose language", action);
  // The language is stored and switched before the notification, because observers such as
  // LocalizeText fetch their translations as they handle it.
  GamePlayerPrefs::SaveLocalize(action);
  engine::LocalizationManager::SetCurrentLanguageCode(action);
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnLocalizeChange");
  // Removal comes last. It calls Hide on a visible popup, so a choice also brings the banner back.
  RemovePopup();
}

void PopupLanguage::Hide() {
  // PopupSetting hides the banner when it opens this list; this call restores it.
  UiLinks::ShowAd_MRECBanner();
  SingletonPopup::Hide();
}

void PopupLanguage::Reflect(engine::TypeBuilder<PopupLanguage>& t) {
  t.Field("listHolder", &PopupLanguage::listHolder)
      .Field("itemPrefab", &PopupLanguage::itemPrefab)
      .Method("Show", &PopupLanguage::Show)
      .Method("Hide", &PopupLanguage::Hide);
}

ENGINE_REGISTER(PopupLanguage)

}  // namespace game
