// The drag levels, instantiated from their templates in a headless world
// with a game scene, played by their replays (pointer input at world points,
// frame by frame) to the win, with the level's own end state checked, and
// rendered at their start and after the win (into GAME_LEVEL_SCREENS when
// that is set, else the data folder).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "mechanics/DragObjectMultiInOrderItem.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// One table row for the parameterised test. The number selects the template, the replay file, the
// screenshot names and the saved star count; check runs after the win has been confirmed, so it
// may rely on a finished level.
struct DragLevel {
  int number;
  const char* name;
  // The level's own end state, under the level holder.
  std::function<void(engine::Transform* holder)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it for the parameter in its
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const DragLevel& l, std::ostream* os) { *os << "Level" << l.number << " " << l.name; }

// An ASSERT cannot be used here, since it returns void and this function returns a value. A
// missing object therefore records a failure and yields -1, which no alpha expected below (0 or 1)
// can match.
float Alpha(engine::Transform* holder, const std::string& path) {
  auto* t = holder->Find(path);
  EXPECT_TRUE(t) << path;
  return t ? t->GetComponent<engine::SpriteRenderer>()->color.a : -1;
}

const DragLevel kLevels[] = {
    {6, "water the plants",
     [](engine::Transform* h) {
       EXPECT_FLOAT_EQ(Alpha(h, "Level6/Scene/FlowerA"), 1) << "bloomed";
       EXPECT_FLOAT_EQ(Alpha(h, "Level6/Scene/FlowerB"), 1);
     }},
    {7, "pack the lunch box",
     [](engine::Transform* h) {
       // The first pair spells out its type so that the element type of the list can be deduced;
       // the two plain braces after it are converted to that type. Comparing x alone is enough to
       // tell which cell a food went to.
       for (auto [food, cell] : {std::pair{"Sandwich", "Cell0"}, {"Apple", "Cell1"}, {"Juice", "Cell2"}})
         EXPECT_EQ(h->Find(std::string("Level7/Scene/") + food)->position().x,
                   h->Find(std::string("Level7/Scene/") + cell)->position().x)
             << food << " sits in its cell";
       EXPECT_FLOAT_EQ(Alpha(h, "Level7/Scene/Lid"), 1) << "closed";
     }},
    {8, "shelf by size",
     [](engine::Transform* h) {
       float small = h->Find("Level8/Scene/Small")->position().x;
       float medium = h->Find("Level8/Scene/Medium")->position().x;
       float big = h->Find("Level8/Scene/Big")->position().x;
       EXPECT_LT(small, medium);
       EXPECT_LT(medium, big);
       // The two comparisons above prove the order alone, which a shelf shifted sideways would
       // also satisfy. This ties the big object to its place at x = 2.2.
       EXPECT_NEAR(big, 2.2f, 1e-3f);
     }},
    {9, "the spice rack",
     [](engine::Transform* h) {
       for (const char* jar : {"Jar0", "Jar1", "Jar2"})
         EXPECT_FLOAT_EQ(Alpha(h, std::string("Level9/Scene/") + jar + "/Spice"), 1) << jar << " has spice";
       // The sprites above show the result on screen; this reads the step's own counter, so a jar
       // that looks filled without having been counted fails as well.
       auto* fill = h->Find("Level9/Runner/Stage1/Fill/FillJars")->GetComponent<DragObjectMultiSlot>();
       EXPECT_EQ(fill->curTaskDone, 3);
     }},
    {10, "tidy the toys",
     [](engine::Transform* h) {
       EXPECT_EQ(h->Find("Level10/Scene/Toys")->childCount(), 0) << "every toy collected and gone";
     }},
    {11, "pick the tool",
     [](engine::Transform* h) {
       // The length of the difference covers x, y and z together, so the wrench has to match the
       // use point in depth too.
       Vector3 d = h->Find("Level11/Scene/Wrench")->position() - h->Find("Level11/Scene/UsePoint")->position();
       EXPECT_LT(d.magnitude(), 1e-3f) << "the chosen tool went to the birdhouse";
       EXPECT_FLOAT_EQ(Alpha(h, "Level11/Scene/Hammer"), 0) << "the others faded";
       EXPECT_FLOAT_EQ(Alpha(h, "Level11/Scene/Screwdriver"), 0);
     }},
};

class DragLevelsTest : public LevelPlayTest, public ::testing::WithParamInterface<DragLevel> {};

TEST_P(DragLevelsTest, TheReplayWinsTheLevel) {
  const DragLevel& c = GetParam();
  char id[16];
  // Two digits keep the names uniform: 6 gives level06 and 11 gives level11. With the terminator
  // that is 8 bytes of the 16.
  std::snprintf(id, sizeof id, "level%02d", c.number);
  // This has to be an ASSERT: the lines below dereference level, which is of no use when loading
  // failed.
  ASSERT_TRUE(Load(c.number)) << "the template loads";
  EXPECT_FALSE(level->namecode.empty());
  EXPECT_FALSE(level->m_LevelName.empty());
  EXPECT_TRUE(level->m_LevelIcon);
  Seconds(0.8);
  Screenshot(std::string(id) + "_start");
  // Checked before the replay starts, so that a level that counts as complete from the beginning
  // cannot pass as a win.
  EXPECT_FALSE(Runner()->IsLevelComplete()) << "nothing is won without playing";
  Play(std::string(id) + ".replay");
  Seconds(0.8);
  Screenshot(std::string(id) + "_won");
  SequenceManager* runner = Runner();
  ASSERT_TRUE(runner->IsLevelComplete());
  EXPECT_TRUE(scene->isDoneLevel);
  EXPECT_EQ(runner->m_TotalStar, 3);
  EXPECT_EQ(GameDataManager::GetLevelStar(c.number), 3);
  // At least, not exactly: winning level 6 must open level 7, but progress that already reaches
  // further is accepted.
  EXPECT_GE(DBHelper::GetGameData()->unlocked_level, c.number + 1);
  EXPECT_EQ(Events("step_by_step").size(), static_cast<size_t>(runner->totalStep + 1)) << "Start and every action";
  EXPECT_EQ(Events("step_end").size(), runner->m_ListTweenSequence.size());
  auto complete = Events("level_complete");
  // Stops the test unless there is exactly one event, because complete[0] is read next. Two events
  // would mean that the win was reported twice.
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0].params["level_placement"], level->namecode);
  EXPECT_EQ(complete[0].params["star_level"], "3");
  c.check(holder->transform());
  // The extra wait gives a progress bar that is still filling time to reach its full amount before
  // it is read.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(scene->imgProgressMain->fillAmount, 1);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

// The lambda names each case after its level, such as Level6, in place of a running index.
// GoogleTest needs these names to be unique, which holds as long as no number appears twice in the
// table.
INSTANTIATE_TEST_SUITE_P(Levels, DragLevelsTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.number); });

TEST(DragLevelsPackTest, ListsTheDragLevelsInNumberOrder) {
  std::ifstream in(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json");
  std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string here, so this line also catches a
  // missing pack.
  ASSERT_FALSE(pack.empty());
  size_t last = 0;
  for (int n = 6; n <= 11; ++n) {
    // The quotes are part of the search text, so that "Levels/Level6" cannot match inside a longer
    // name such as "Levels/Level60".
    size_t at = pack.find("\"Levels/Level" + std::to_string(n) + "\"");
    ASSERT_NE(at, std::string::npos) << n;
    // Each entry must start after the one before it. For level 6 the bound is 0, so the comparison
    // has no predecessor to test yet.
    EXPECT_GT(at, last) << n;
    last = at;
  }
}

}  // namespace
