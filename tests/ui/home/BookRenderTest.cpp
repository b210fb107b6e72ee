// The level book as the player sees it on a 540x960 screen: a page with
// completed, current and locked levels, a page in the middle of a forward
// turn and one turning back. The frames are written as PNG (copied to
// $GAME_SCREENSHOT_DIR when that is set, for a person to look at).
#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/render/RenderSystem.h"
#include "ui/home/LevelBookFixture.h"

using namespace game;

namespace {

class BookRenderTest : public LevelBookTest {
 protected:
  void SetUp() override {
    LevelBookTest::SetUp();
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.2f, 0.2f, 0.2f, 1};
    // Level names as a translation table gives them.
    WriteAsset("Localization/Languages.json", R"({"default": "en", "languages": [{"code": "en", "name": "English"}]})");
    WriteAsset("Localization/en.json",
               R"({"LevelInfo": {"lv_icecream": "Ice Cream", "lv_ramen": "Ramen", "lv_skincare": "Skincare"}})");
    engine::LocalizationManager::Reset();
    engine::LocalizationManager::SetCurrentLanguage("en");
    auto pack = engine::Resources::Load<LevelsPack>(GameDataManager::kLevelsPackPath);
    ASSERT_TRUE(pack);
    SetCatalogue(pack->Levels);
    SetProgress(5, {{1, 3}, {2, 2}, {3, 1}});
    Open();
    engine::Time::timeScale = 0;
  }
  // The frame as drawn now; also written as PNG (rendered on demand: no
  // surface, so the frames in between are not drawn).
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
    engine::ScreenCapture::CaptureScreenshot(name);
    world->Step();
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR"))
      std::filesystem::copy_file(dataDir / name, std::filesystem::path(dir) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return frame;
  }
  static engine::Color32 At(const engine::Texture2D& t, engine::Vector2 screen) {
    return t.GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  static int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }
};

TEST_F(BookRenderTest, APageOfLevelsAsDrawn) {
  auto shot = Capture("book_page.png");
  ASSERT_TRUE(shot);
  const auto& frame = *shot;
  ASSERT_EQ(frame.width(), 540);
  auto tiles = Tiles(0);
  // A locked tile is drawn darker than an unlocked one at the same place.
  auto spot = [&](int i) {
    auto* rt = tiles[i]->gameActive->rectTransform();
    return ScreenOf(rt, {rt->rect().x + 40, rt->rect().y + 40});
  };
  EXPECT_LT(Brightness(At(frame, spot(5))) + 120, Brightness(At(frame, spot(4))));
  // Level 1 has three lit stars: gold, not grey.
  auto star = At(frame, CentreOf(tiles[0]->m_StarHolder->transform()->Find("Star3")->gameObject()));
  EXPECT_GT(star.r, 200);
  EXPECT_LT(star.b, 120);
  // Level 2 has two: its third star is grey.
  auto grey = At(frame, CentreOf(tiles[1]->m_GreyStar3.get()));
  EXPECT_LT(std::abs(grey.r - grey.b), 40);
}

TEST_F(BookRenderTest, TurningPagesAsDrawn) {
  DragTo(BookPoint(820, -300), BookPoint(620, -300));
  ASSERT_TRUE(Book()->pageDragging);
  auto shot = Capture("book_turn.png");
  ASSERT_TRUE(shot);
  const auto& forward = *shot;
  // Left of the fold lies the back of the lifted page (darker paper), right
  // of it the next page's paper.
  engine::Vector2 back = BookPoint(580, 675), next = BookPoint(700, 675);
  EXPECT_LT(Brightness(At(forward, back)) + 20, Brightness(At(forward, next)));
  Release(BookPoint(620, -300));
  RunUntil([&] { return !Book()->tweening; }, 1);

  Book()->SetCurrentPaper(1);
  world->Step();
  DragTo(BookPoint(200, -300), BookPoint(640, -300));
  ASSERT_TRUE(Book()->pageDragging);
  auto backShot = Capture("book_turn_back.png");
  ASSERT_TRUE(backShot);
  // Turning back, the first page shows again left of the lifted page: level
  // 1's red badge is there.
  auto* badgeRect = Tiles(0)[0]->txtLevel->transform()->parent()->gameObject()->rectTransform();
  auto badge = At(*backShot, ScreenOf(badgeRect, {badgeRect->rect().x + 16, badgeRect->rect().center().y}));
  EXPECT_GT(badge.r, 180);
  EXPECT_LT(badge.g, 120);
  Release(BookPoint(640, -300));
}

}  // namespace
