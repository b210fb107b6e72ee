// The settings toggles, the two settings popups, the language list, the
// localised texts and the header.
#include "PopupFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/NotificationCenter.h"
#include "ui/setting/LocalizeText.h"
#include "ui/setting/PopupLanguage.h"
#include "ui/setting/PopupSetting.h"
#include "ui/setting/UIHeader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

using namespace game;

namespace uitest {
namespace {

// Taps through the settings popups, the language list and the header, then checks what was stored,
// what is drawn and which calls reached the rest of the game. Those calls are read from the
// fixture's recorders, such as mrec for the banner, sounds, soundEvents and scenes, which keep
// entries in order. A recorder is cleared in mid-test where earlier taps would blur the
// comparison. Popups are singletons, so a test that goes through getInstance and then instance
// works on one and the same object.
class SettingsTest : public PopupTest {
 protected:
  PopupSetting* OpenSettings() {
    PopupSetting::getInstance()->Show();
    Seconds(0.5f);
    return PopupSetting::instance.get();
  }
  // The setting as stored on disk, read back by a fresh store.
  int StoredSetting(const std::string& name) {
    // Reloading drops the values held in memory, so a setting that was changed but not saved is
    // caught. The default of -1 tells a missing entry from a stored 0.
    engine::PlayerPrefs::Reload();
    return engine::PlayerPrefs::GetInt("setting_" + name, -1);
  }
  // Finds the language row whose action equals the code, skipping empty entries; null when there
  // is no such row. The language popup must exist, since its instance is dereferenced without a
  // check.
  ActionButton* Row(const std::string& code) {
    for (auto& b : PopupLanguage::instance->listButtons)
      if (b && b->action == code) return b.get();
    return nullptr;
  }
};

TEST_F(SettingsTest, EachToggleIsSavedAtOnce) {
  // soundSetup says whether a tap must cause exactly one "setup" event. hasOnImage is false for
  // VFX, whose "On" child is therefore not looked up.
  struct Case {
    const char* row;
    const char* setting;
    bool soundSetup;
    bool hasOnImage;
  } cases[] = {{"Sound", "SOUND", true, true}, {"Music", "MUSIC", true, true},
               {"Vibrate", "VIBRATION", false, true}, {"VFX", "VFX", false, false}};
  auto* p = OpenSettings();
  for (auto& c : cases) {
    std::string base = std::string("Popup/PanelSetting/") + c.row + "/Toggle";
    // Emptied for each row, so that the comparison below sees this row's first tap alone.
    soundEvents.clear();
    Tap(Find(p, base));
    EXPECT_EQ(StoredSetting(c.setting), 0) << c.row;
    EXPECT_TRUE(Find(p, base + "/Off")->activeSelf()) << c.row;
    if (c.hasOnImage) {
      EXPECT_FALSE(Find(p, base + "/On")->activeSelf()) << c.row;
    }
    // Compares two truth values: for Sound the list must be exactly one "setup", while for Vibrate
    // it must be anything but that.
    EXPECT_EQ(soundEvents == std::vector<std::string>{"setup"}, c.soundSetup) << c.row;
    // The second tap must store 1 again, which shows that the toggle works both ways and leaves
    // the row switched on.
    Tap(Find(p, base));
    EXPECT_EQ(StoredSetting(c.setting), 1) << c.row;
    EXPECT_FALSE(Find(p, base + "/Off")->activeSelf()) << c.row;
  }
}

TEST_F(SettingsTest, TogglesShowTheStoredSettings) {
  // Saved before the popup opens, so the toggles can only be right if they take their state from
  // the store. Sound is left alone as the counterexample.
  GameSetting::getInstance()->SaveSetting_Music(false);
  GameSetting::getInstance()->SaveSetting_Vibration(false);
  auto* p = OpenSettings();
  EXPECT_TRUE(p->m_PanelSetting->m_ToggleSound->isOn);
  EXPECT_FALSE(p->m_PanelSetting->m_ToggleMusic->isOn);
  EXPECT_FALSE(p->m_PanelSetting->m_ToggleVibrate->isOn);
  EXPECT_TRUE(Find(p, "Popup/PanelSetting/Music/Toggle/Off")->activeSelf());
  EXPECT_FALSE(Find(p, "Popup/PanelSetting/Sound/Toggle/Off")->activeSelf());
}

TEST_F(SettingsTest, SettingsPopupShowsAboveTheBannerAndRunsItsActions) {
  int shows = 0, hides = 0;
  PopupSetting::getInstance()->Show([&] { ++shows; }, [&] { ++hides; });
  Seconds(0.5f);
  auto* p = PopupSetting::instance.get();
  EXPECT_EQ(shows, 1);
  // A single entry: opening asks for the banner once, and nothing hides it in between.
  EXPECT_EQ(mrec, std::vector<bool>{true});
  // The panel's screen y must be at least 500 of the 960 pixels, which leaves the space below it
  // to the banner.
  EXPECT_GE(ScreenRect(p->m_RectTransformMainPopup->gameObject()).y, 500);
  Tap(Find(p, "Popup/BtnResume"));
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(mrec.back(), false);
  EXPECT_EQ(sounds, (std::vector<UiSound>{UiSound::Close, UiSound::Click}));  // the bound call, then the button sound
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(SettingsTest, HomeButtonsLoadTheHomeScene) {
  auto* p = OpenSettings();
  Tap(Find(p, "Popup/BtnHome"));
  EXPECT_EQ(scenes, std::vector<std::string>{"SceneHome loading inter"});
  EXPECT_FALSE(p->gameObject()->activeSelf());
  PopupSettingIngame::getInstance()->Show(nullptr, nullptr);
  Seconds(0.5f);
  // Drops the sounds of the first popup and of this opening, so only the tap on the home button is
  // compared.
  sounds.clear();
  Tap(Find(PopupSettingIngame::instance.get(), "Popup/BtnHome"));
  EXPECT_EQ(scenes.size(), 2u);
  // Same order as on closing: the button's bound action comes first and its click sound second.
  EXPECT_EQ(sounds, (std::vector<UiSound>{UiSound::MusicHome, UiSound::Click}));
}

TEST_F(SettingsTest, SkipClosesEitherPopupWhateverTheVideoGives) {
  auto* scene = MakeGameScene();
  // The popups are handled through their common Component base, so one loop serves both. The two
  // results differ on purpose: a video that failed and one that succeeded must both close the
  // popup.
  struct Case {
    std::function<engine::Component*()> open;
    const char* placement;
    bool result;
  } cases[] = {{[] { PopupSetting::getInstance()->Show(); return PopupSetting::instance.get(); }, "PopupSetting", false},
               {[] {
                  PopupSettingIngame::getInstance()->Show(nullptr, nullptr);
                  return PopupSettingIngame::instance.get();
                },
                "PopupSettingIngame", true}};
  for (auto& c : cases) {
    engine::Component* p = c.open();
    Seconds(0.5f);
    Tap(Find(p, "Popup/BtnSkip"));
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(scene->skips.empty());
    EXPECT_EQ(scene->skips.back(), c.placement);
    // The tap alone does not close the popup; it stays until the scene's stored callback is run
    // with the video's result.
    EXPECT_TRUE(p->gameObject()->activeSelf());
    scene->skipCallback(c.result);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << c.placement;
  }
}

TEST_F(SettingsTest, SkipOutsideTheGameSceneDoesNothing) {
  auto* p = OpenSettings();  // opened from the home header: no game scene
  Tap(Find(p, "Popup/BtnSkip"));
  EXPECT_TRUE(p->gameObject()->activeSelf());
  // The log line proves that the tap reached the handler; an open popup alone would also be the
  // result of a tap that missed.
  EXPECT_TRUE(log.Contains("no level to skip outside the game scene"));
}

TEST_F(SettingsTest, PauseMenuPausesTheSoundsAndResumesTheGame) {
  auto* scene = MakeGameScene();
  int shows = 0, hides = 0;
  PopupSettingIngame::getInstance()->Show([&] { ++shows; }, [&] { ++hides; });
  Seconds(0.5f);
  auto* p = PopupSettingIngame::instance.get();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(soundEvents, std::vector<std::string>{"pause"});
  EXPECT_EQ(mrec, std::vector<bool>{true});
  Tap(Find(p, "Popup/BtnResume"));
  EXPECT_EQ(scene->resumes, 1);
  // Resuming must undo the pause exactly once: the whole list is compared, not just its last
  // entry.
  EXPECT_EQ(soundEvents, (std::vector<std::string>{"pause", "unpause"}));
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(mrec.back(), false);
  // Opens the popup that Resume has just closed once more, this time without callbacks, to try the
  // replay button on the same instance.
  p->Show();
  Seconds(0.5f);
  Tap(Find(p, "Popup/BtnReplay"));
  EXPECT_EQ(scene->restarts, 1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(SettingsTest, LanguageLabels) {
  // Several codes can share a label ("vi" and "vn"), and a region can change it ("zh" against
  // "zh-TW"). Matching minds the case: "FR-fr" is not "fr-FR" and falls back to English, as does
  // an empty code.
  struct Case {
    const char* code;
    const char* label;
  } cases[] = {{"fr-FR", "Français"},   {"id", "Indonesia"},   {"vi", "Tiếng Việt"},     {"vn", "Tiếng Việt"},
               {"ko", "한국어"},        {"zh", "简体中文"},    {"zh-TW", "中文"},         {"pt-BR", "Português"},
               {"ms-MY", "Bahasa Melayu"}, {"ja", "日本語"}, {"de-DE", "Deutsch"},       {"en-US", "English"},
               {"en", "English"},       {"FR-fr", "English"},  {"", "English"}};
  for (auto& c : cases) EXPECT_EQ(PopupLanguage::GetLabelLanguage(c.code), c.label) << c.code;
}

TEST_F(SettingsTest, OnlyTheCurrentLanguageRowIsMarked) {
  // Set before the list opens, so that the marked row has to follow the current language and not a
  // tap.
  engine::LocalizationManager::SetCurrentLanguageCode("de-DE");
  PopupLanguage::getInstance()->Show();
  auto* p = PopupLanguage::instance.get();
  ASSERT_EQ(p->listButtons.size(), engine::LocalizationManager::GetAllLanguagesCode().size());
  for (auto& row : p->listButtons) {
    auto sprite = row->GetComponent<engine::Image>()->sprite;
    // Both sides are truth values, so one line checks that the German row is marked and that the
    // others are not. A row without a sprite counts as unmarked.
    EXPECT_EQ(sprite && sprite->path == PopupLanguage::CURRENT_ROW_SPRITE, row->action == "de-DE") << row->action;
    EXPECT_EQ(row->txtLabel->text, PopupLanguage::GetLabelLanguage(row->action));
  }
}

TEST_F(SettingsTest, ChoosingALanguageStoresItAndRetranslates) {
  auto* setting = OpenSettings();
  auto* title = Find<engine::Text>(setting, "Popup/Title");
  EXPECT_EQ(title->text, "Settings");
  Tap(Find(setting, "Popup/BtnLanguage"));
  EXPECT_EQ(mrec.back(), false);
  // A Ref turns false once its object is destroyed, which the check further down relies on; a
  // plain pointer could not tell.
  engine::Ref<PopupLanguage> list = PopupLanguage::instance.get();
  ASSERT_TRUE(list);
  Seconds(0.5f);
  Tap(Row("fr-FR"));
  // By the end of this frame the choice is stored, the texts are translated and the list is
  // destroyed.
  Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("my_localize", ""), "fr-FR");
  EXPECT_EQ(engine::LocalizationManager::currentLanguageCode(), "fr-FR");
  EXPECT_EQ(title->text, "Paramètres");
  // A second label, to show that the change reaches more than the title of the popup that is still
  // open.
  EXPECT_EQ(Find<engine::Text>(setting, "Popup/BtnHome/Label")->text, "Accueil");
  EXPECT_FALSE(list);  // gone for good; the next one is built anew
  EXPECT_NE(PopupLanguage::getInstance(), nullptr);
}

TEST_F(SettingsTest, ClosingTheListWithoutAChoiceBringsTheBannerBack) {
  OpenSettings();
  PopupSetting::instance->OnClickChooseLanguage();
  Seconds(0.5f);
  Tap(Find(PopupLanguage::instance.get(), "Popup/BtnClose"));
  EXPECT_EQ(mrec.back(), true);
  // Closed without a choice, the list is merely deactivated and its instance stays usable, whereas
  // choosing a language destroys it.
  EXPECT_FALSE(PopupLanguage::instance->gameObject()->activeSelf());
  EXPECT_EQ(engine::LocalizationManager::currentLanguageCode(), "en");
}

TEST_F(SettingsTest, LocalizedTextKeepsItsTextWithoutATranslation) {
  auto* go = engine::GameObject::CreateUI("Label");
  // Inactive while the components are added, so that the translation runs at the enabling in the
  // loop, after key, capitals and category have been set.
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  auto* loc = go->AddComponent<LocalizeText>();
  struct Case {
    std::string key, shown;
    bool cap;
    LanguageCategory category;
    std::string want;
  } cases[] = {{"resume", "x", false, LanguageCategory::Common, "Resume"},
               {"resume", "x", true, LanguageCategory::Common, "RESUME"},
               {"no_such_key", "Keep me", false, LanguageCategory::Common, "Keep me"},
               {"retry", "x", false, LanguageCategory::Default, "Retry"}};
  for (auto& c : cases) {
    // The text is reset for each case: "Keep me" must survive the unknown key, while "x" must be
    // replaced wherever a translation exists.
    text->text = c.shown;
    loc->name_code = c.key;
    loc->isCap = c.cap;
    loc->category = c.category;
    go->SetActive(true);
    EXPECT_EQ(text->text, c.want) << c.key;
    go->SetActive(false);
  }
  // Disabled, it waits for its next enabling.
  loc->name_code = "resume";
  loc->isCap = false;
  loc->category = LanguageCategory::Common;
  text->text = "old";
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  // Sent while the label is inactive, so "old" has to stay. The enabling afterwards looks the key
  // up in the language that is current by then, which gives the Vietnamese text.
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnLocalizeChange");
  EXPECT_EQ(text->text, "old");
  go->SetActive(true);
  EXPECT_EQ(text->text, "Tiếp tục");
}

TEST_F(SettingsTest, HeaderOpensTheSettings) {
  auto* header = UIHeader::getInstance();
  header->Show();
  Frames(1);
  Tap(Find(header, "Bar/BtnSetting"));
  // Stops here if the tap built no popup, because the next line dereferences the instance.
  ASSERT_TRUE(PopupSetting::instance);
  EXPECT_TRUE(PopupSetting::instance->gameObject()->activeSelf());
  // The header's gold and ruby anchors must be bound in its prefab, though this test does not use
  // them further.
  EXPECT_TRUE(header->m_TransformGold);
  EXPECT_TRUE(header->m_TransformRuby);
}

}  // namespace
}  // namespace uitest
