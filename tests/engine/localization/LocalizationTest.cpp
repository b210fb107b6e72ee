#include <gtest/gtest.h>

#include "engine/localization/LocalizationManager.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class LocalizationTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    LocalizationManager::Reset();
    WriteAsset("Localization/Languages.json", R"({"default": "en", "languages": [
        {"code": "en", "name": "English"}, {"code": "vi", "name": "Tiếng Việt"}, {"code": "fr-FR", "name": "Français"}]})");
    WriteAsset("Localization/en.json",
               R"({"Common": {"exit_now": "Exit Now", "coming_soon": "Coming soon!"}, "retry": "Retry"})");
    WriteAsset("Localization/vi.json", R"({"Common": {"exit_now": "Thoát"}})");
    WriteAsset("Localization/fr-FR.json", R"({"Common": {"exit_now": "Quitter"}, "retry": 3})");
  }
  void TearDown() override {
    LocalizationManager::Reset();
    WorldTest::TearDown();
  }
};

TEST_F(LocalizationTest, FallsBackToTheDefaultLanguageThenTheTerm) {
  Application::systemLanguage = SystemLanguage::Vietnamese;
  EXPECT_EQ(LocalizationManager::currentLanguageCode(), "vi");  // the system language is listed
  struct Case {
    const char* term;
    const char* expected;
  } cases[] = {
      {"Common/exit_now", "Thoát"},            // current language
      {"Common/coming_soon", "Coming soon!"},  // default language
      {"retry", "Retry"},                      // bare key, default language
      {"LevelInfo/lv_none", "LevelInfo/lv_none"},
  };
  for (auto& c : cases) EXPECT_EQ(LocalizationManager::GetTranslation(c.term), c.expected) << c.term;
  std::string out = "unchanged";
  EXPECT_FALSE(LocalizationManager::TryGetTranslation("LevelInfo/lv_none", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_FALSE(LocalizationManager::TryGetTranslation("Common/coming_soon", out, false));
  LocalizationManager::GetTranslation("LevelInfo/lv_none");
  EXPECT_EQ(log.Count(LogType::Warning, "'LevelInfo/lv_none'"), 1);
}

TEST_F(LocalizationTest, LanguageSwitchByCodeOrNameRaisesTheEventOnce) {
  Application::systemLanguage = SystemLanguage::Japanese;  // not listed: default
  EXPECT_EQ(LocalizationManager::currentLanguage(), "English");
  int changes = 0;
  LocalizationManager::OnLocalizeEvent.Add([&] { ++changes; });
  EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Français"));
  EXPECT_EQ(LocalizationManager::currentLanguageCode(), "fr-FR");
  EXPECT_EQ(LocalizationManager::GetTranslation("Common/exit_now"), "Quitter");
  EXPECT_TRUE(LocalizationManager::SetCurrentLanguageCode("fr-FR"));  // same: no event
  EXPECT_FALSE(LocalizationManager::SetCurrentLanguageCode("FR-fr"));  // codes are exact
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(log.Count(LogType::Error, "unknown language 'FR-fr'"), 1);
  EXPECT_EQ((LocalizationManager::GetAllLanguagesCode()), (std::vector<std::string>{"en", "vi", "fr-FR"}));
  // A malformed term is reported with its file and skipped.
  EXPECT_EQ(LocalizationManager::GetTranslation("retry"), "Retry");
  EXPECT_EQ(log.Count(LogType::Error, "fr-FR.json: retry"), 1);
}

TEST_F(LocalizationTest, MissingTablesAreReportedAndLookupsShowTheTerm) {
  WriteAsset("Localization/Languages.json", R"({"default": "de", "languages": [{"code": "en"}, {"code": "xx"}]})");
  LocalizationManager::Reset();
  Application::systemLanguage = SystemLanguage::Unknown;
  EXPECT_EQ(LocalizationManager::defaultLanguageCode(), "en");
  EXPECT_TRUE(log.Contains("default: 'de' is not a listed language"));
  LocalizationManager::SetCurrentLanguageCode("xx");
  EXPECT_EQ(LocalizationManager::GetTranslation("Common/exit_now"), "Exit Now");
  EXPECT_TRUE(log.Contains("missing Localization/xx.json"));
}

}  // namespace
