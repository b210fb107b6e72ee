// Configuration tables that do not parse are reported in every build.
#include "FoundationFixture.h"
#include "foundation/application/GameConfigManager.h"

using namespace game;

namespace {

// With TEST_MODE off, each damaged table must still be named in an error when the configuration
// loads.
TEST_F(FoundationTest, UnreadableConfigTablesAreReportedOutsideTheTestEnvironment) {
  ApplicationConfig::TEST_MODE = false;
  auto* cfg = GameConfigManager::getInstance();
  ASSERT_TRUE(cfg);
  // The first text is valid JSON with a word as the level's time, the second is not JSON at all;
  // both must end in the same message.
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"play_time", R"({"play_time": {"lv_icecream": "ninety"}})"},
               {"step_show_interstitial_by_level", "{oops"}};
  for (auto& c : cases) {
    SetRemoteString(c.key, c.text);
    // Cleared so that a match can only come from this load.
    log.Clear();
    cfg->LoadConfig();
    EXPECT_TRUE(log.Contains(std::string("Parse config error: ") + c.key + ": ")) << c.key;
    engine::PlayerPrefs::DeleteKey(std::string("remote_value_") + c.key);
  }
  EXPECT_EQ(cfg->GetLevelTime("lv_icecream"), cfg->LEVEL_TIME);  // the table stays empty
  EXPECT_EQ(cfg->GetStepShowInterByLevel("lv_ramen"), -1);
}

}  // namespace
