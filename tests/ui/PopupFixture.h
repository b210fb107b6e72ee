/*
 * Gives interface tests a fixture that takes the place of everything behind the UiLinks hooks and
 * puts the program's own hooks back afterwards. What a popup asks for lands in the fixture's
 * lists, or in a fake scene registered as the current one, and the test reads it there. Input goes
 * the other way: taps and keys are injected, with a frame stepped after each change. For pictures,
 * the interface is drawn into a texture and compared with a stored image. A derived fixture must
 * call the base SetUp first and the base TearDown last.
 */
#pragma once
// The interface on the 540x960 phone screen with the packaged templates:
// recorded stand-ins for what the interface calls outside its layer (ads
// front, sounds, scene loader, game and home scenes), pointer and back-key
// input, and golden screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/CanvasSpace.h"
#include "engine/camera/Screen.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/render/LabelFont.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "foundation/FoundationFixture.h"
#include "ui/common/UiLinks.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"

namespace uitest {

// The game scene as the popups see it: records what they ask.
class FakeGameScene : public engine::Script, public game::GameSceneLink {
  ENGINE_OBJECT(FakeGameScene, engine::Script)
 public:
  // The scale a popup asked for is kept apart from the engine's own, which SetCurrentTimeScale
  // leaves alone; pausing and resuming set both.
  float currentTimeScale = 1;
  bool blocked = false;
  int pauses = 0, resumes = 0, restarts = 0;
  std::vector<std::string> skips;
  std::function<void(bool)> skipCallback;

  void SetCurrentTimeScale(float s) override { currentTimeScale = s; }
  // Really stops the engine's game time, so a popup opened over the paused scene runs under the
  // same condition as in play. DoResumeGame has to follow, or the scale stays at 0.
  void DoPauseGame() override {
    ++pauses;
    currentTimeScale = 0;
    engine::Time::timeScale = 0;
    blocked = true;
  }
  void DoResumeGame() override {
    ++resumes;
    currentTimeScale = 1;
    engine::Time::timeScale = 1;
    blocked = false;
  }
  // Writes the same flag as pausing and resuming, so `blocked` tells what the latest of the three
  // calls left.
  void ShowBlockInteractor(bool show) override { blocked = show; }
  // Keeps the callback without calling it, so the test decides when and how the skip ends. A
  // second request replaces the callback, while the list holds both placements.
  void OnSkipLevelByAdClick(const std::string& placement, std::function<void(bool)> cb) override {
    skips.push_back(placement);
    skipCallback = std::move(cb);
  }
  void OnClickRestart() override { ++restarts; }
  static void Reflect(engine::TypeBuilder<FakeGameScene>&) {}
};

class FakeHomeScene : public engine::Script, public game::HomeSceneLink {
  ENGINE_OBJECT(FakeHomeScene, engine::Script)
 public:
  // In the order of the clicks, duplicates included, so a test can compare the whole history at
  // once.
  std::vector<int> levels;
  void OnClickLevel(int level) override { levels.push_back(level); }
  static void Reflect(engine::TypeBuilder<FakeHomeScene>&) {}
};

// A level's root component as the level cards read it.
class FakeLevelModel : public engine::Script {
  ENGINE_OBJECT(FakeLevelModel, engine::Script)
 public:
  std::string namecode;
  std::shared_ptr<engine::Sprite> m_LevelIcon;
  int unblocks = 0;
  void UnactiveBlockInteraction() { ++unblocks; }
  static void Reflect(engine::TypeBuilder<FakeLevelModel>& t) {
    // These names are how code that does not know the C++ type finds the members. Renaming one
    // here breaks that lookup without any compile error.
    t.Field("namecode", &FakeLevelModel::namecode)
        .Field("m_LevelIcon", &FakeLevelModel::m_LevelIcon)
        .Method("UnactiveBlockInteraction", &FakeLevelModel::UnactiveBlockInteraction);
  }
};

// The UiLinks hooks as they are at one moment (the program's registration
// connects them; each test puts its stand-ins there and puts them back).
struct UiLinksSnapshot {
  // The initialisers copy the current hooks, so creating the struct is what takes the snapshot.
  decltype(game::UiLinks::rewardedVideo) rewardedVideo = game::UiLinks::rewardedVideo;
  decltype(game::UiLinks::showMRECBanner) showMRECBanner = game::UiLinks::showMRECBanner,
                                          hideMRECBanner = game::UiLinks::hideMRECBanner;
  decltype(game::UiLinks::playSound) playSound = game::UiLinks::playSound;
  decltype(game::UiLinks::pauseSounds) pauseSounds = game::UiLinks::pauseSounds,
                                       unpauseSounds = game::UiLinks::unpauseSounds,
                                       updateSoundMusicSetup = game::UiLinks::updateSoundMusicSetup;
  decltype(game::UiLinks::loadScene) loadScene = game::UiLinks::loadScene;

  void Restore() const {
    game::UiLinks::rewardedVideo = rewardedVideo;
    game::UiLinks::showMRECBanner = showMRECBanner;
    game::UiLinks::hideMRECBanner = hideMRECBanner;
    game::UiLinks::playSound = playSound;
    game::UiLinks::pauseSounds = pauseSounds;
    game::UiLinks::unpauseSounds = unpauseSounds;
    game::UiLinks::updateSoundMusicSetup = updateSoundMusicSetup;
    game::UiLinks::loadScene = loadScene;
  }
};

// The lists start empty for each test, because the test framework builds a new fixture object
// every time.
class PopupTest : public FoundationTest {
 protected:
  struct Rewarded {
    std::string itemId, itemType, placement;
  };

  void SetUp() override {
    FoundationTest::SetUp();
    // Must come before the Reset below. Taken later, the snapshot would hold emptied hooks, and
    // TearDown would hand those to the tests that follow.
    programLinks = UiLinksSnapshot{};
    engine::Screen::Reset();
    engine::Screen::SetResolution(540, 960);
    engine::Input::ResetState();
    engine::LocalizationManager::Reset();
    game::UiLinks::Reset();
    // Records the request and by default leaves it open, like a video still playing; the test ends
    // it by calling pendingReward. With answerRewardAtOnce set, rewardAnswer is delivered inside
    // the request itself.
    game::UiLinks::rewardedVideo = [this](const std::string& id, const std::string& type, const std::string& placement,
                                         std::function<void(bool)> reward) {
      rewarded.push_back({id, type, placement});
      // Kept even when the answer is given at once, so calling it afterwards would answer a second
      // time.
      pendingReward = reward;
      if (answerRewardAtOnce && reward) reward(rewardAnswer);
    };
    game::UiLinks::showMRECBanner = [this] { mrec.push_back(true); };
    game::UiLinks::hideMRECBanner = [this] { mrec.push_back(false); };
    game::UiLinks::playSound = [this](game::UiSound s) { sounds.push_back(s); };
    game::UiLinks::pauseSounds = [this] { soundEvents.push_back("pause"); };
    game::UiLinks::unpauseSounds = [this] { soundEvents.push_back("unpause"); };
    game::UiLinks::updateSoundMusicSetup = [this] { soundEvents.push_back("setup"); };
    game::UiLinks::loadScene = [this](const std::string& scene, bool loading, bool inter, const std::string& name) {
      // Joins the request into one string, leaving out what is off or empty: scene S with loading
      // and interstitial but no name becomes "S loading inter".
      scenes.push_back(scene + (loading ? " loading" : "") + (inter ? " inter" : "") + (name.empty() ? "" : " " + name));
    };
  }
  void TearDown() override {
    game::UiLinks::Reset();
    programLinks.Restore();
    engine::LocalizationManager::Reset();
    engine::Screen::Reset();
    FoundationTest::TearDown();
  }

  void Frames(int n, float dt = 1.f / 30) {
    for (int i = 0; i < n; ++i) world->Step(dt);
  }
  // Real seconds in frames of 1/30 s.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }

  FakeGameScene* MakeGameScene() {
    auto* scene = engine::GameObject::Create("SceneGame")->AddComponent<FakeGameScene>();
    // Popups reach the scene through this link, so without the call the object would exist but be
    // unknown to them.
    game::GameSceneLink::Register(scene, scene);
    return scene;
  }
  // The picture is looked up by namecode: lv_ramen gives Images/Level/lv_ramen. With withIcon
  // false the icon stays null, for a level that has no picture.
  FakeLevelModel* MakeLevel(const std::string& namecode, bool withIcon = true) {
    auto* level = engine::GameObject::Create("Level")->AddComponent<FakeLevelModel>();
    level->namecode = namecode;
    if (withIcon) level->m_LevelIcon = engine::Resources::Load<engine::Sprite>("Images/Level/" + namecode);
    return level;
  }
  FakeHomeScene* MakeHomeScene() {
    auto* home = engine::GameObject::Create("SceneHome")->AddComponent<FakeHomeScene>();
    game::HomeSceneLink::Register(home, home);
    return home;
  }

  // The centre of an object's rect on the screen (pixels).
  static engine::Vector2 Centre(engine::GameObject* go) {
    engine::RectTransform* rt = go->rectTransform();
    // The rect is in the object's own space. Its corners go through the screen matrix and the box
    // around them is taken, so scale and position on the screen are included.
    return engine::TransformedBounds(engine::ScreenMatrix(*rt), rt->rect()).center();
  }
  static engine::Rect ScreenRect(engine::GameObject* go) {
    engine::RectTransform* rt = go->rectTransform();
    return engine::TransformedBounds(engine::ScreenMatrix(*rt), rt->rect());
  }
  // A tap by injected pointer input at the centre of `target`.
  void Tap(engine::GameObject* target) {
    engine::UI().UpdateCanvases();  // lay out what was built since the last frame
    TapAt(Centre(target));
  }
  void Tap(engine::Component* target) { Tap(target->gameObject()); }
  // Press and release fall into separate frames, so the interface sees the button down before it
  // sees it up. A tap therefore moves time on by 2/30 s.
  void TapAt(engine::Vector2 p) {
    engine::InputInjector::Press(p);
    world->Step(1.f / 30);
    engine::InputInjector::Release(p);
    world->Step(1.f / 30);
  }
  void BackKey() {
    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    world->Step(1.f / 30);
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    world->Step(1.f / 30);
  }
  // A child by path from `root`.
  template <typename T = engine::GameObject>
  static T* Find(engine::Component* root, const std::string& path) {
    // The path starts below `root`, as in "Popup/BtnPlay". A missing child gives null, and with a
    // component type so does a child that lacks the component.
    engine::Transform* t = root->transform()->Find(path);
    if (!t) return nullptr;
    // Decided at compile time, because a GameObject is not a component and must not reach
    // GetComponent.
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return t->gameObject();
    else
      return t->gameObject()->GetComponent<T>();
  }

  // The last request counts: shown, hidden, shown gives true, and no request at all gives false.
  bool MrecShowing() const { return !mrec.empty() && mrec.back(); }
  // The interface, with the medium-rectangle banner drawn where the ad
  // stand-in draws it (bottom centre, 300 x 250 dp at density 2) while the
  // popups ask for it.
  engine::Texture2D Render() {
    // An opaque background goes in first, then the interface, then the banner, which so covers
    // whatever a popup puts in its place.
    engine::Texture2D tex(engine::Screen::width, engine::Screen::height, engine::Color32(246, 231, 200, 255));
    engine::RenderContext ctx(tex);
    engine::UI().Draw(ctx);
    if (MrecShowing()) {
      // The banner would be 600 x 500 pixels. On the 540 x 960 screen the width is cut to 540, so
      // it starts at x = 0 and keeps its height of 500.
      float w = std::min(600.f, static_cast<float>(tex.width())), h = std::min(500.f, static_cast<float>(tex.height()));
      engine::Rect r{(tex.width() - w) / 2, 0, w, h};
      ctx.FillRect(r, engine::Color(0.93f, 0.93f, 0.9f, 1));
      // A line two pixels high along the banner's upper edge, from y = 498 to 500 at full height.
      ctx.FillRect({r.x, r.yMax() - 2, r.width, 2}, engine::Color(0.4f, 0.4f, 0.4f, 1));
      engine::LabelFont::DrawCentered(tex, "MREC ad", 28, r.center().x, r.center().y,
                                      engine::Color(0.15f, 0.15f, 0.15f, 1));
    }
    return tex;
  }
  // Compares the frame with tests/ui/screens/<name>.png (UI_GOLDEN_UPDATE=1
  // writes it instead): at most 0.5 % of the pixels may differ by more than
  // 24 in a channel.
  void ExpectScreen(const std::string& name) {
    engine::Texture2D img = Render();
    std::string file = std::string(GAME_TESTS_DIR) + "/ui/screens/" + name + ".png";
    // In update mode the method writes the picture and returns, so nothing is compared and the
    // test passes on this point whatever was drawn.
    if (const char* env = std::getenv("UI_GOLDEN_UPDATE"); env && std::string(env) == "1") {
      ASSERT_TRUE(img.WritePNG(file));
      return;
    }
    std::string bytes;
    ASSERT_TRUE(engine::ReadFile(file, bytes)) << "missing screen " << file << " (run with UI_GOLDEN_UPDATE=1)";
    engine::Texture2D want;
    ASSERT_TRUE(want.LoadImage(bytes));
    // The loop below uses one index for both pictures, so different sizes must end the comparison
    // here.
    ASSERT_EQ(want.width(), img.width());
    ASSERT_EQ(want.height(), img.height());
    int bad = 0;
    for (size_t i = 0; i < img.pixels().size(); ++i) {
      const engine::Color32 a = img.pixels()[i], b = want.pixels()[i];
      // The pixel's difference is that of its worst channel, alpha included: changes of 10, 30 and
      // 0 count as 30, which is over the limit of 24.
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > 24) ++bad;
    }
    // At 540 x 960 there are 518400 pixels, so up to 2592 may differ before the check fails.
    EXPECT_LE(bad, static_cast<int>(img.pixels().size() / 200)) << name << ": " << bad << " pixels differ";
  }

  UiLinksSnapshot programLinks;  // what the test replaced with its stand-ins
  std::vector<Rewarded> rewarded;
  std::function<void(bool)> pendingReward;
  bool answerRewardAtOnce = false, rewardAnswer = true;
  std::vector<bool> mrec;  // true: shown, false: hidden
  std::vector<game::UiSound> sounds;
  std::vector<std::string> soundEvents;
  std::vector<std::string> scenes;
};

}  // namespace uitest
