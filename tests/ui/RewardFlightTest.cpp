// Reward flights: how an amount is split between icons, the icons' flight
// from a start rect to their counter in real time (timing, arrival at the
// counter's centre, the counter counting up, the sounds), the default target,
// kinds without an icon, image icons and the reuse of pooled icons.
#include <numeric>

#include "PopupFixture.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/common/CountFXManager.h"

using namespace game;
using Kind = CountFXManager::CountType;

namespace {

// Splits reward amounts into icon shares and flies pooled icons from a chest to a gold counter,
// checking them at set times. SetUp builds the screen and a new manager, whose first frame creates
// the pools. StartCountFX then launches the icons, and the action made by CountUp runs as they
// land, adding their shares to arrived, total and the label. Landed icons are scaled to 0 but stay
// active for another second, a gap the tests use to read their final positions.
class RewardFlightTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Forces getInstance to build a manager in this test's world instead of returning one from an
    // earlier test.
    CountFXManager::instance = nullptr;
    // A fixed seed makes the scatter the same on each run, which the screen comparison relies on.
    engine::Random::InitState(7);
    // A screen with a gold counter at the top left and a chest mid-screen.
    auto* canvas = engine::GameObject::CreateUI("Counters");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    counter = MakeRect(canvas, "GoldCounter", {0, 1}, {90, -150}, engine::Color{0.96f, 0.7f, 0.0f, 1});
    chest = MakeRect(canvas, "Chest", {0.5f, 0.5f}, {60, -80}, engine::Color{0.54f, 0.35f, 0.24f, 1});
    label = engine::GameObject::CreateUI("Label", counter->transform())->AddComponent<engine::Text>();
    label->rectTransform()->anchorMin = {0, 0};
    // Anchors spread from corner to corner with a zero size delta make the label exactly as large
    // as the counter.
    label->rectTransform()->anchorMax = {1, 1};
    label->rectTransform()->SetSizeDelta({0, 0});
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color{0.29f, 0.23f, 0.17f, 1};
    label->fontSize = 30;
    label->text = "0";
    manager = CountFXManager::getInstance();
    ASSERT_TRUE(manager);
    Frames(1);  // the manager starts: pools and kinds
    // Lays the canvases out before the first flight, so that the chest and counter have real
    // screen positions to fly between.
    engine::UI().UpdateCanvases();
  }
  // Centres on the screen once the canvases are laid out.
  static engine::Vector2 At(engine::GameObject* go) {
    engine::UI().UpdateCanvases();
    return Centre(go);
  }
  void TearDown() override {
    CountFXManager::instance = nullptr;
    PopupTest::TearDown();
  }
  static engine::RectTransform* MakeRect(engine::GameObject* canvas, const char* name, engine::Vector2 anchor,
                                         engine::Vector2 pos, engine::Color color) {
    auto* go = engine::GameObject::CreateUI(name, canvas->transform());
    auto* rt = go->rectTransform();
    // With both anchors on one point, pos is an offset from that point and the size delta is the
    // full size, 100 by 100.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta({100, 100});
    go->AddComponent<engine::Image>()->color = color;
    return rt;
  }
  // The flight's icons that are on show (active, not scaled to nothing).
  std::vector<engine::GameObject*> FlyingIcons(const CoinMoveFX* iconTemplate) {
    // Copies carry their template's name, which tells the kinds apart. The template itself is
    // skipped, and so is an icon at scale 0, which has landed but is not yet back in the pool.
    std::vector<engine::GameObject*> out;
    for (auto* fx : world->FindObjectsOfType<CoinMoveFX>(false))
      if (fx != iconTemplate && fx->gameObject()->name() == iconTemplate->gameObject()->name() &&
          fx->transform()->localScale().x > 0)
        out.push_back(fx->gameObject());
    return out;
  }
  // An icon plays this cue twice, at its scatter point and on arrival, so a finished flight of 10
  // icons counts 20.
  int Collects() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), UiSound::CoinCollect)); }
  // An arrival action that counts the gold label up.
  CountFXManager::ArriveAction CountUp() {
    return [this](float share) {
      arrived.push_back(share);
      total += static_cast<int>(share);
      label->text = std::to_string(total);
    };
  }

  CountFXManager* manager = nullptr;
  engine::RectTransform *counter = nullptr, *chest = nullptr;
  engine::Text* label = nullptr;
  // Shares in landing order. It is not cleared between flights, so a test that expects a new count
  // clears it first.
  std::vector<float> arrived;
  int total = 0;
};

TEST(RewardSplitTest, TheAmountIsSplitBetweenUpToThirtyIcons) {
  struct Case {
    // Shares are whole numbers and the last icon takes the remainder: 25 over 10 icons gives 25 /
    // 10 = 2 to nine of them and 25 - 9 * 2 = 7 to the last. The rows 499, 500, 1999 and 2000 sit
    // on both sides of the steps from 10 to 20 and from 20 to 30 icons.
    int value, icons, each, last;
  } cases[] = {{7, 7, 1, 1},       {10, 10, 1, 1},     {11, 10, 1, 2},      {25, 10, 2, 7},     {499, 10, 49, 58},
               {500, 20, 25, 25}, {1999, 20, 99, 118}, {2000, 30, 66, 86}, {100000, 30, 3333, 3343}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<int> shares = CountFXManager::SplitValue(c.value);
    ASSERT_EQ(static_cast<int>(shares.size()), c.icons);
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < shares.size(); ++i) EXPECT_EQ(shares[i], c.each);
    EXPECT_EQ(shares.back(), c.last);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.value) << "nothing is lost";
  }
  for (int none : {0, -1, -2000}) EXPECT_TRUE(CountFXManager::SplitValue(none).empty()) << none;
}

TEST_F(RewardFlightTest, IconsBurstOutPauseAndLandOnTheirCounterWhichCountsUp) {
  manager->SetTargetTransform(counter, Kind::Gold);
  engine::Time::timeScale = 0;  // a paused game still shows the flight
  manager->StartCountFX(chest, Kind::Gold, 25, CountUp());
  Seconds(0.3f);
  // The pointers are kept for the whole flight; they stay valid because icons go back to the pool
  // and are not destroyed.
  auto icons = FlyingIcons(manager->m_PrefGold.get());
  EXPECT_EQ(icons.size(), 10u) << "25 flies 10 icons";
  EXPECT_LE(Collects(), 1) << "at most the first icon is at its scatter point";
  Seconds(0.3f);
  EXPECT_EQ(Collects(), 10) << "each icon sounds once at its scatter point";
  EXPECT_TRUE(arrived.empty()) << "no icon lands before the scatter, the pause and the flight";
  // Still flying: each icon is somewhere between the chest and the counter.
  Seconds(0.35f);
  EXPECT_TRUE(arrived.empty());
  for (auto* icon : icons) {
    engine::Vector2 c = At(icon);
    // Three pixels is well outside the 1 pixel allowed on arrival below, so an icon that landed
    // early would fail here.
    EXPECT_GT((c - At(counter->gameObject())).magnitude(), 3.f);
  }
  // The clock now stands at 0.3 + 0.3 + 0.35 + 0.5 = 1.45 s. The last icon lands at about 1.05 +
  // 0.2 = 1.25 s, so the flight is over but no icon has been pooled yet.
  Seconds(0.5f);
  ASSERT_EQ(arrived.size(), 10u) << "all land 1.05 s after their start, the last about 0.2 s after the first";
  EXPECT_EQ(std::count(arrived.begin(), arrived.end(), 2.f), 9);
  EXPECT_EQ(arrived.back(), 7.f);
  EXPECT_EQ(label->text, "25");
  EXPECT_EQ(Collects(), 20) << "and once more on arrival";
  for (auto* icon : icons) {
    EXPECT_NEAR(At(icon).x, At(counter->gameObject()).x, 1.f);
    EXPECT_NEAR(At(icon).y, At(counter->gameObject()).y, 1.f);
    EXPECT_EQ(icon->transform()->localScale().x, 0) << "hidden on arrival";
    EXPECT_TRUE(icon->activeSelf()) << "returned to the pool only 1 s later";
  }
  // Brings the clock to 2.55 s, past the last return at about 2.25 s.
  Seconds(1.1f);
  for (auto* icon : icons) EXPECT_FALSE(icon->activeSelf());

  // A second flight reuses the pooled icons.
  int pooled = manager->PoolSize(manager->m_PrefGold.get());
  EXPECT_EQ(pooled, CountFXManager::kGoldPool);
  manager->StartCountFX(chest, Kind::Gold, 2000, CountUp());
  Seconds(2.5f);
  EXPECT_EQ(manager->PoolSize(manager->m_PrefGold.get()), pooled) << "30 icons come from the pool of 30";
  // The total runs on from the first flight: 25 + 2000. The last share is 2000 - 29 * 66 = 86.
  EXPECT_EQ(total, 2025);
  EXPECT_EQ(arrived.back(), 86.f);
}

TEST_F(RewardFlightTest, TheDefaultTargetAndKindsWithoutAnIconOrAValue) {
  // Served customers have no target of their own: they fly to the inventory.
  manager->StartCountFX(chest, Kind::PJServedCustomer, 3, CountUp());
  // Late enough for three icons to have landed and early enough that they are still active; once
  // pooled, the search for active objects below would miss them.
  Seconds(1.3f);
  ASSERT_EQ(arrived.size(), 3u);
  auto icons = world->FindObjectsOfType<CoinMoveFX>(false);
  engine::Vector2 inventory = At(manager->m_InventoryTransform->gameObject());
  int atInventory = 0;
  for (auto* fx : icons)
    if (fx->gameObject()->name() == "ServedCustomer" && (At(fx->gameObject()) - inventory).magnitude() < 1) ++atInventory;
  EXPECT_EQ(atInventory, 3);

  // No icon for experience; nothing for an empty reward.
  arrived.clear();
  // Experience has no icon until InitPrebImage registers one, so the action is never called and
  // the amount is not reported.
  manager->StartCountFX(chest, Kind::EXP, 50, CountUp());
  manager->StartCountFX(chest, Kind::Gold, 0, CountUp());
  Seconds(1.5f);
  EXPECT_TRUE(arrived.empty());
  // Three icons with two cues apiece make 6; the two later calls added none.
  EXPECT_EQ(Collects(), 6) << "only the three customers sounded";
}

TEST_F(RewardFlightTest, ImageIconsShowTheirPictureOrTheAvatar) {
  auto avatar = engine::Resources::Load<engine::Sprite>("Images/UI/star");
  manager->InitPrebImage(Kind::EXP, "gold", "Images/UI/", avatar);
  // The path is the folder plus the name. This picture does not exist, so one error is logged and
  // the avatar is used in its place.
  manager->InitPrebImage(Kind::None, "no_such_picture", "Images/UI/", avatar);
  EXPECT_EQ(log.Count(engine::LogType::Error, "\"Images/UI/no_such_picture\" could not be loaded"), 1);
  for (auto [kind, sprite] : {std::pair{Kind::EXP, "Images/UI/gold"}, std::pair{Kind::None, "Images/UI/star"}}) {
    SCOPED_TRACE(sprite);
    // Both kinds fly 4 icons, so shares left from the first pass would make the second count 8.
    arrived.clear();
    manager->SetTargetTransform(counter, kind);
    manager->StartCountFX(chest, kind, 4, CountUp());
    Seconds(1.3f);
    ASSERT_EQ(arrived.size(), 4u);
    // The list holds the icon template registered for the kind, and its sprite shows which picture
    // was chosen.
    auto* fx = manager->listCoinFx[kind].get();
    ASSERT_TRUE(fx);
    auto* img = fx->GetComponent<CoinMoveFxImage>();
    ASSERT_TRUE(img->imgIcon && img->imgIcon->sprite);
    EXPECT_EQ(img->imgIcon->sprite->path, sprite);
  }
}

TEST_F(RewardFlightTest, AFlightAsDrawn) {
  manager->SetTargetTransform(counter, Kind::Gold);
  // An amount of 30 flies 10 icons of 3, not 30 icons.
  manager->StartCountFX(chest, Kind::Gold, 30, CountUp());
  // Stops in the scatter phase, when icons are spread around the chest. The picture depends on the
  // seed, the layout from SetUp and this time, so changing one of them calls for a new reference
  // image.
  Seconds(0.4f);
  ExpectScreen("reward_flight");
}

}  // namespace
