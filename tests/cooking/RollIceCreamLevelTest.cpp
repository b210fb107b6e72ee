// Level 24, the roll ice cream shop, instantiated from its template in a
// headless world with a game scene and played by its replay (two customer
// orders drawn by the replay's seed); rendered at its start and after the
// win (into GAME_LEVEL_SCREENS when that is set, else the data folder).
#include "cooking/CupCream.h"
#include "cooking/RollCream.h"
#include "cooking/RollCreamController.h"
#include "engine/core/FileIO.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;

namespace {

class RollIceCreamLevelTest : public LevelPlayTest {
 protected:
  RollIceCreamLevelTest() { playLimit = 90; }
  RollCreamController* Shop() const {
    return Find("Level24/Runner/Stage1/Make/Shop")->GetComponent<RollCreamController>();
  }
};

TEST_F(RollIceCreamLevelTest, TheLevelIsInThePackAndNamesItself) {
  std::string text;
  ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json", text));
  EXPECT_NE(text.find("\"Levels/Level24\""), std::string::npos);
  ASSERT_TRUE(Load(24));
  EXPECT_EQ(level->namecode, "lv_rollicecream");
  EXPECT_TRUE(level->m_LevelIcon);
  for (const char* lang : {"en", "fr-FR", "vi", "de-DE", "pt-BR", "id", "ms-MY"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Localization/" + lang + ".json", text));
    EXPECT_NE(text.find("\"lv_rollicecream\""), std::string::npos);
    EXPECT_NE(text.find("\"info_lv_rollicecream\""), std::string::npos);
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(RollIceCreamLevelTest, Level24ServesTwoOrdersAndIsWon) {
  ASSERT_TRUE(Load(24));
  RollCreamController* shop = Shop();
  bool shot = false;
  // Each order is made in its ten phases; the seed draws the orders.
  std::vector<std::pair<int, RollCreamPhase>> seen;
  std::vector<std::shared_ptr<CupCreamModel>> orders;
  auto* customer = Find("Level24/Scene/Customer")->GetComponent<engine::SkeletonAnimation>();
  int sadFrames = 0;
  Play("level24.replay", -1, [&](double t) {
    if (!shot && t > 0.8) {
      Screenshot("level24_start");  // the base pour and the first order
      shot = true;
    }
    if (seen.empty() || seen.back() != std::make_pair(shop->m_CreamIndex, shop->m_CurrentPhase)) {
      seen.emplace_back(shop->m_CreamIndex, shop->m_CurrentPhase);
      // The first order's plate as each phase begins: what the last one left.
      if (shop->m_CreamIndex == 0 && shop->m_CurrentPhase != RollCreamPhase::CreamBase)
        Screenshot(std::string("level24_") + engine::EnumName(shop->m_CurrentPhase, "phase"));
    }
    if (orders.empty() || orders.back() != shop->m_CurrentCreamModel)
      if (shop->m_CurrentCreamModel) orders.push_back(shop->m_CurrentCreamModel);
    if (auto* e = customer->AnimationState()->GetCurrent(0); e && e->AnimationName() == "sad") ++sadFrames;
  });
  ASSERT_EQ(orders.size(), 2u);
  std::vector<std::pair<int, RollCreamPhase>> expected;
  for (int o = 0; o < 2; ++o)
    for (int p = static_cast<int>(RollCreamPhase::DropIngredient); p <= static_cast<int>(RollCreamPhase::Done); ++p)
      expected.emplace_back(o, static_cast<RollCreamPhase>(p));
  std::vector<std::pair<int, RollCreamPhase>> played;
  for (auto& s : seen)
    if (s.first < 2 && s.second != RollCreamPhase::CreamBase) played.push_back(s);
  EXPECT_EQ(played, expected);
  EXPECT_TRUE(shop->m_IsDone);
  EXPECT_EQ(sadFrames, 0) << "a correct play never upsets the customer";
  auto* shelf1 = Find("Level24/Scene/Shelf/Shelf1")->GetComponent<CupCream>();
  EXPECT_EQ(shelf1->m_Model, orders[1]);
  Seconds(0.8);
  Screenshot("level24_won");
  ExpectWon(24);
}

}  // namespace
