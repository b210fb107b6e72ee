#pragma once
// The home level book as the game builds it: the packaged popup on a
// 540x960 screen, a level catalogue of a chosen size, the player's progress
// row, and helpers that find where things are on screen and drive the
// pointer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationManager.h"
#include "foundation/SceneFixture.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/data/DBHelper.h"
#include "ui/home/HomeLevelItem.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/home/PopupSelectLevel.h"
#include "engine/input/InputInjector.h"

class LevelBookTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    savedShowLevelInfo = game::HomePageLevelItem::s_ShowLevelInfo;
    savedShowToast = game::HomeLevelItem::s_ShowToast;
    engine::Screen::SetResolution(540, 960);
  }
  void TearDown() override {
    game::PopupSelectLevel::m_ListHomePageModel.clear();
    // Back to what the program's registration connected.
    game::HomePageLevelItem::s_ShowLevelInfo = savedShowLevelInfo;
    game::HomeLevelItem::s_ShowToast = savedShowToast;
    engine::LocalizationManager::Reset();
    engine::Screen::Reset();
    SceneTest::TearDown();
  }

  // A catalogue of `n` levels with name codes "lv_0".."lv_<n-1>".
  static std::vector<std::shared_ptr<game::LevelTemplate>> Catalogue(int n) {
    std::vector<std::shared_ptr<game::LevelTemplate>> c;
    for (int i = 0; i < n; ++i) {
      auto t = std::make_shared<game::LevelTemplate>();
      t->namecode = "lv_" + std::to_string(i);
      t->path = "Levels/Fake" + std::to_string(i);
      c.push_back(t);
    }
    return c;
  }
  static void SetCatalogue(std::vector<std::shared_ptr<game::LevelTemplate>> c) {
    game::GameDataManager::getInstance()->LevelsModel = std::move(c);
  }
  static void SetProgress(int unlocked, std::map<int, int> stars) {
    auto g = game::DBHelper::GetGameData();
    g->unlocked_level = unlocked;
    g->data->level_play_star = std::move(stars);
    game::DBHelper::SaveGameData(g);
  }

  game::PopupSelectLevel* Open() {
    auto* p = game::PopupSelectLevel::getInstance();
    if (p) p->Show();
    world->Step();
    return p;
  }
  game::BookCurlSelectLevel* Book() {
    auto* p = game::PopupSelectLevel::instance.get();
    return p ? p->m_BookSelectLevel.get() : nullptr;
  }
  // The tiles of the page shown (the current paper's front), in order.
  std::vector<game::HomeLevelItem*> Tiles(int paper = -1) {
    std::vector<game::HomeLevelItem*> out;
    auto* b = Book();
    if (paper < 0) paper = b->currentPaper;
    auto* page = b->papers.at(paper).Front->GetComponentInChildren<game::HomePageLevelItem>(true);
    for (auto& t : page->m_ListHomeLevel) out.push_back(t.get());
    return out;
  }

  // The screen pixel of a point of a rect transform's local space.
  static engine::Vector2 ScreenOf(const engine::Transform* t, engine::Vector2 local = {}) {
    engine::Vector3 p = t->TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
  }
  static engine::Vector2 CentreOf(engine::GameObject* go) {
    auto r = go->rectTransform()->rect();
    return ScreenOf(go->transform(), r.center());
  }
  // A point of the book's space on screen.
  engine::Vector2 BookPoint(float x, float y) { return ScreenOf(Book()->transform(), {x, y}); }

  void Tap(engine::Vector2 at) {
    engine::InputInjector::Press(at);
    world->Step();
    engine::InputInjector::Release(at);
    world->Step();
  }
  // Presses at `from`, moves to `to` in `steps` frames and holds there for
  // `hold` frames (the pointer stays down).
  void DragTo(engine::Vector2 from, engine::Vector2 to, int steps = 12, int hold = 30) {
    engine::InputInjector::Press(from);
    world->Step();
    for (int i = 1; i <= steps; ++i) {
      float u = static_cast<float>(i) / steps;
      engine::InputInjector::Move(from + (to - from) * u);
      world->Step();
    }
    for (int i = 0; i < hold; ++i) world->Step();
  }
  void Release(engine::Vector2 at) {
    engine::InputInjector::Release(at);
    world->Step();
  }

  decltype(game::HomePageLevelItem::s_ShowLevelInfo) savedShowLevelInfo;
  decltype(game::HomeLevelItem::s_ShowToast) savedShowToast;
};
