// Game utilities (camera fitting, level icons, the template, picture and
// sound loaders with the bundle switch, the level list) and the
// localisation look-up with its fallbacks.
#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/FoundationFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Template.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/render/Sprite.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/utils/GameUtils.h"
#include "foundation/utils/LanguageUtils.h"
#include "engine/audio/AudioClip.h"

using namespace game;

namespace {

// Checks the game utilities and the localised text look-up against small assets written for each
// test. The fixture lays down two level pictures and two templates, and its teardown clears the
// bundle hooks, the screen size and the localisation state, which tests change through statics.
// The camera and angle tests are plain arithmetic and run without the fixture, so the camera test
// resets the screen itself. Switches set on ApplicationConfig are not put back by the tests that
// use them, because the base SetUp resets that configuration first.
class UtilsAssetsTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    engine::LocalizationManager::Reset();
    WriteAsset("Images/Level/icon_level_1.sprite.json", R"({"shape": "rect", "size": [8, 8], "color": "#FF0000FF"})");
    WriteAsset("Images/Level/lv_ramen.sprite.json", R"({"shape": "rect", "size": [8, 8], "color": "#00FF00FF"})");
    WriteAsset("Prefabs/UI/Popup/PopupX.json", R"({"name": "PopupX"})");
    WriteAsset("Prefabs/UI/Level/level.json", R"({"name": "level"})");
  }
  void TearDown() override {
    GameUtils::Bundles() = {};
    engine::Screen::Reset();
    engine::LocalizationManager::Reset();
    FoundationTest::TearDown();
  }
};

TEST(GameUtilsCamera, WidensOnlyScreensNarrowerThanTheDesign) {
  struct Case {
    int w, h;
    float expected;
  } cases[] = {
      {1080, 1920, 5 * 0.5633803f / 0.5625f},  // slightly above 5
      {640, 1136, 5},
      {1536, 2048, 5},
      {1080, 2400, 5 * 0.5633803f / 0.45f},  // about 6.26
      {1080, 0, 5},                           // no screen yet: the design size
  };
  // The design aspect is 640/1136 = 0.5633803. A narrower screen scales the size by design aspect
  // over screen aspect, so 1080x2400 (0.45) gives 5 * 0.5633803 / 0.45, about 6.26. A wider one,
  // such as 1536x2048 (0.75), keeps 5.
  for (const auto& c : cases) {
    engine::Screen::width = c.w;
    engine::Screen::height = c.h;
    float got = GameUtils::CalcOptimizeCamera(5);
    EXPECT_FALSE(std::isnan(got));
    EXPECT_NEAR(got, c.expected, 1e-4) << c.w << "x" << c.h;
  }
  engine::Screen::Reset();
}

TEST(GameUtilsAngles, NormalizeDegreeLandsInTheHalfOpenRange) {
  struct Case {
    float in, out;
  } cases[] = {{-190, 170}, {180, 180}, {181, -179}, {540, 180}, {-180, 180}, {0, 0}, {725, 5}};
  // The range excludes -180 and includes 180, so -180 itself becomes 180. Whole turns are taken
  // off otherwise: 181 - 360 = -179 and 725 - 720 = 5.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GameUtils::NormalizeDegree(c.in), c.out) << c.in;
}

TEST_F(UtilsAssetsTest, TesterFollowsTheEnvironmentAndCheatMode) {
  EXPECT_FALSE(GameUtils::IsTester());  // production
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  EXPECT_TRUE(GameUtils::IsTester());
  // Back to production first, so that cheat mode alone has to make the result true.
  ApplicationConfig::SwitchEnv(GameEnv::Product);
  ApplicationConfig::CHEAT_MODE = true;
  EXPECT_TRUE(GameUtils::IsTester());
}

TEST_F(UtilsAssetsTest, LevelIconsFallBackToLevelOne) {
  auto one = GameUtils::LoadLevelImg(1);
  ASSERT_TRUE(one);
  // Loading by number has no fallback and gives null for a missing picture; only the look-up by
  // namecode falls back to the picture of level one.
  EXPECT_FALSE(GameUtils::LoadLevelImg(2));
  EXPECT_EQ(GameUtils::LoadLevelIconByNamecode("lv_ramen")->path, "Images/Level/lv_ramen");
  auto unknown = GameUtils::LoadLevelIconByNamecode("lv_nothing");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->path, one->path);
}

TEST_F(UtilsAssetsTest, BundlesAreAskedOnlyWhileTheSwitchIsOn) {
  auto bundlePrefab = engine::Prefab::FromJson(R"({"name": "FromBundle"})", "bundle");
  int asked = 0;
  // The three hooks share one counter, so it covers templates, sounds and pictures together. This
  // one knows only "PopupX"; the other two find nothing, which forces the fallback to the packaged
  // resource.
  GameUtils::Bundles().LoadUIAsset = [&](const std::string& name) {
    ++asked;
    return name == "PopupX" ? bundlePrefab : nullptr;
  };
  GameUtils::Bundles().LoadAudioAsset = [&](const std::string&) {
    ++asked;
    return std::shared_ptr<engine::AudioClip>();
  };
  GameUtils::Bundles().LoadImageAsset = [&](const std::string&) {
    ++asked;
    return std::shared_ptr<engine::Sprite>();
  };
  // Off (this build): packaged resources only.
  EXPECT_EQ(GameUtils::LoadPrefabUI("PopupX", "Prefabs/UI/Popup/PopupX")->json()["name"], "PopupX");
  EXPECT_TRUE(GameUtils::LoadImage("lv_ramen", "Images/Level/lv_ramen"));
  // The result doesn't matter here; the call is made to show that the sound hook stays unasked
  // too.
  GameUtils::LoadAudio("music_home", "Sounds/music_home");
  EXPECT_EQ(asked, 0);
  // On: the bundle first, the packaged resource when the bundle has none.
  ApplicationConfig::USE_ASSET_BUNDLE = true;
  // Compared by pointer: the bundle's own template has to come back, not a packaged one that
  // happens to carry a similar name.
  EXPECT_EQ(GameUtils::LoadPrefabUI("PopupX", "Prefabs/UI/Popup/PopupX"), bundlePrefab);
  EXPECT_EQ(GameUtils::LoadPrefabUI("Other", "Prefabs/UI/Popup/PopupX")->json()["name"], "PopupX");
  EXPECT_EQ(GameUtils::LoadImage("lv_ramen", "Images/Level/lv_ramen")->path, "Images/Level/lv_ramen");
  // Two templates and one picture were requested with the switch on. A miss counts as well, since
  // the hook is asked before the fallback.
  EXPECT_EQ(asked, 3);
}

TEST_F(UtilsAssetsTest, LevelListNamesEachEntryAndLeavesTheTemplateAlone) {
  auto list = GameUtils::GetListTotalLevel();
  ASSERT_EQ(list.size(), 96u);
  EXPECT_EQ(list.front().name, "level1");
  EXPECT_EQ(list.back().name, "level96");
  // All entries share one template, so the entry's name is kept beside it. Writing the name into
  // the template would rename every entry and break the next check, which still expects "level".
  EXPECT_EQ(list.front().prefab, list.back().prefab);
  EXPECT_EQ(list.front().prefab->json()["name"], "level");
  EXPECT_EQ(GameUtils::GetListTotalLevel()[4].name, "level5");  // a second call names afresh
  EXPECT_EQ(GameUtils::GetAmountListPage(), 8);
  // The page count follows MAX_LEVEL and rounds up. The figures fit twelve levels to a page: 96 /
  // 12 = 8, while 100 leaves four over and needs a ninth page.
  ApplicationConfig::MAX_LEVEL = 100;
  EXPECT_EQ(GameUtils::GetAmountListPage(), 9);
}

// ---- localisation ---------------------------------------------------------------

TEST_F(UtilsAssetsTest, LookupFallsBackFromCategoryToBareKeyToDefault) {
  WriteAsset("Localization/Languages.json",
             R"({"default": "en", "languages": [{"code": "en", "name": "English"}, {"code": "vi", "name": "Viet"}]})");
  // "exit_now" exists only under Common and "only_bare" only at the top level, while "broken" is
  // in both places with the error marker under Common. Each case below depends on that layout.
  WriteAsset("Localization/en.json", R"({"Common": {"exit_now": "Leave now", "broken": "#ERROR!"},
    "only_bare": "Bare text", "broken": "Bare of broken", "LevelInfo": {"lv_ramen": "Ramen"}})");
  WriteAsset("Localization/vi.json", R"({"Common": {"exit_now": "Thoat"}})");
  struct Case {
    const char* key;
    const char* fallback;
    const char* category;
    const char* expected;
  } cases[] = {
      {"exit_now", "Exit Now", "Common", "Leave now"},
      {"only_bare", "x", "Common", "Bare text"},       // no term under the category
      {"missing", "Cancel", "Common", "Cancel"},       // no translation at all
      {"only_bare", "x", "", "Bare text"},             // an empty category: the bare key
      {"exit_now", "Exit Now", "", "Exit Now"},        // ... and not the category's term
      {"broken", "Fallback", "Common", "Fallback"},    // the error marker is never shown
      {"lv_ramen", "x", "LevelInfo", "Ramen"},
  };
  // For "broken" the category's term is found but holds the marker, so the caller's default is
  // returned; the search doesn't go on to "Bare of broken".
  for (const auto& c : cases)
    EXPECT_EQ(LanguageUtils::GetLocalizeString(c.key, c.fallback, c.category), c.expected) << c.key << " " << c.category;
  // The short form has no default text to offer, so a key without a term comes back unchanged. The
  // "info_" prefix is not stripped to reach "lv_ramen".
  EXPECT_EQ(LanguageUtils::GetLocalizeShort("info_lv_ramen", LanguageCategory::LevelInfo), "info_lv_ramen");
  EXPECT_EQ(LanguageUtils::GetLocalizeString("exit_now", "Exit Now", LanguageCategory::Common), "Leave now");
  // The tables above hold neither of these texts, so the built-in English defaults are expected.
  EXPECT_EQ(LanguageUtils::GetNoInternetTitle(), "No internet connection!");
  EXPECT_EQ(LanguageUtils::GetNoInternetMsg(), "Please connect your device to internet and try again.");
  EXPECT_TRUE(LanguageUtils::CheckExist("only_bare"));
  EXPECT_FALSE(LanguageUtils::CheckExist("missing"));
  // The switch must show in the very next look-up, with no reload by the caller.
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(LanguageUtils::GetLocalizeString("exit_now", "Exit Now", "Common"), "Thoat");
  EXPECT_EQ(std::string(ToString(LanguageCategory::Notification)), "Notification");
  EXPECT_EQ(std::string(ToString(LanguageCategory::LevelInfo)), "LevelInfo");
  // The number is pinned besides the name, so inserting an enumerator ahead of this one fails
  // here.
  EXPECT_EQ(static_cast<int>(LanguageCategory::LevelInfo), 49);
}

TEST_F(UtilsAssetsTest, FirstLaunchLanguagePick) {
  using L = engine::SystemLanguage;
  struct Case {
    int remote;          // "auto_check_language"
    const char* stored;  // the language already chosen ("" none)
    L device;
    const char* expected;  // the stored preference afterwards ("" none)
  } cases[] = {
      {0, "", L::Vietnamese, ""},          // switched off
      {1, "", L::Vietnamese, "vn"},
      {1, "", L::French, "fr"},            // listed below
      {1, "", L::Russian, ""},             // not listed
      {1, "", L::German, ""},              // not one of the picked languages
      {1, "en", L::French, "en"},          // a choice made before stays
  };
  // French is stored because it is in this list, and Russian is dropped because it is not.
  // Vietnamese is stored as "vn" although the list lacks it, so the list does not decide that
  // case.
  SetRemoteString("languages_enable", "en,fr");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.remote << " " << c.stored << " " << c.expected);
    SetRemoteInt("auto_check_language", c.remote);
    // Clears the choice left by the case before, which would otherwise count as already made and
    // block the pick. For an empty `stored` nothing is saved at all, so the key is truly absent.
    engine::PlayerPrefs::DeleteKey(GamePlayerPrefs::PREF_MY_LOCALIZE);
    if (*c.stored) GamePlayerPrefs::SaveLocalize(c.stored);
    engine::Application::systemLanguage = c.device;
    LanguageUtils::CheckLanguage();
    EXPECT_EQ(engine::PlayerPrefs::GetString(GamePlayerPrefs::PREF_MY_LOCALIZE, ""), c.expected);
  }
}

}  // namespace
