/*
 * Checks how translation terms are looked up, how the language is chosen and how unusable table
 * files are reported. The fixture writes a small language list and three tables for each test; the
 * tests then drive the static LocalizationManager and read the captured log. That state is shared
 * by the whole program, so it is reset on both sides of a test. Application::systemLanguage is set
 * before the first look-up because it decides the starting language.
 */
#include <gtest/gtest.h>

#include "engine/localization/LocalizationManager.h"
#include "platform/FilePermissions.h"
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
    // The value 3 is not a string, which makes retry a malformed term in this table while its
    // neighbour stays usable.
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
  // The last argument turns the default-language fallback off; the term exists in en.json but not
  // in vi.json, so the look-up fails.
  EXPECT_FALSE(LocalizationManager::TryGetTranslation("Common/coming_soon", out, false));
  // Second look-up of a term already missed in the loop: the count of one below shows that the
  // warning is given once per term, not once per call.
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
  // Three calls, one event: English to French counts, choosing fr-FR again changes nothing, and
  // the refused code leaves the language alone.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(log.Count(LogType::Error, "unknown language 'FR-fr'"), 1);
  EXPECT_EQ((LocalizationManager::GetAllLanguagesCode()), (std::vector<std::string>{"en", "vi", "fr-FR"}));
  // A malformed term is reported with its file and skipped.
  EXPECT_EQ(LocalizationManager::GetTranslation("retry"), "Retry");
  EXPECT_EQ(log.Count(LogType::Error, "fr-FR.json: retry"), 1);
}

TEST_F(LocalizationTest, MissingTablesAreReportedAndLookupsShowTheTerm) {
  // The default 'de' is not in its own list, so the first listed language, en, takes its place; xx
  // is listed but has no table.
  WriteAsset("Localization/Languages.json", R"({"default": "de", "languages": [{"code": "en"}, {"code": "xx"}]})");
  LocalizationManager::Reset();
  Application::systemLanguage = SystemLanguage::Unknown;
  EXPECT_EQ(LocalizationManager::defaultLanguageCode(), "en");
  EXPECT_TRUE(log.Contains("default: 'de' is not a listed language"));
  LocalizationManager::SetCurrentLanguageCode("xx");
  EXPECT_EQ(LocalizationManager::GetTranslation("Common/exit_now"), "Exit Now");
  EXPECT_TRUE(log.Contains("missing Localization/xx.json"));
}

// A table that cannot be used is reported with its file and what happened
// (never quoting it); look-ups fall back to the default language.
TEST_F(LocalizationTest, UnusableTablesSayWhatHappenedAndFallBack) {
  struct Case {
    const char* name;
    std::string text;
    bool unreadable;
    const char* problem;
  } cases[] = {
      {"deep", R"({"Common": )" + std::string(300000, '{'), false, "nested deeper than 64 levels"},
      {"damaged", R"({"Common": {"exit_now": "Quitter)", false, "not valid JSON (at byte"},
      {"unreadable", R"({"Common": {"exit_now": "Quitter"}})", true, "cannot be read (Permission denied)"},
  };
  Application::systemLanguage = SystemLanguage::English;
  std::string file = (dataDir / "assets/Localization/fr-FR.json").string();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAsset("Localization/fr-FR.json", c.text);
    // The reset comes after the write, so each case reads its own table instead of one kept from
    // the case before.
    LocalizationManager::Reset();
    log.Clear();
    FilePermissions perms;
    // Skipping leaves the whole test, not just this pass; the unreadable case is last, so the
    // other two have already run.
    if (c.unreadable && !perms.Deny(file, R_OK)) GTEST_SKIP() << "file permissions are not enforced here";
    // Choosing the language succeeds even though its table is unusable; only the texts fall back.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("fr-FR"));
    EXPECT_EQ(LocalizationManager::GetTranslation("Common/exit_now"), "Exit Now");
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Count(LogType::Error, file), 1);
    EXPECT_EQ(log.Count(LogType::Error, c.problem), 1);
    EXPECT_FALSE(log.Contains("missing"));
    EXPECT_FALSE(log.Contains("Quitter"));
  }
}

}  // namespace
