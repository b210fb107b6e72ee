#pragma once
// The packaged assets copied into the test's own assets folder, with two
// small scenes "SceneHome" and "SceneGame", the foundation's interface hooks
// and the scene loader's interstitial restored after each test, and helpers
// that step real time.
#include <filesystem>

#include "foundation/FoundationFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/application/MySceneManager.h"

class SceneTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    savedHooks = game::InterfaceHooks::Get();
    savedInterstitial = game::MySceneManager::s_ShowInterstitial;
    std::filesystem::copy(GAME_ASSETS_DIR, dataDir / "assets", std::filesystem::copy_options::recursive);
    WriteAsset("Scenes/SceneHome.json", R"({"objects": [{"name": "HomeMarker"}]})");
    WriteAsset("Scenes/SceneGame.json", R"({"objects": [{"name": "GameMarker"}]})");
  }
  void TearDown() override {
    game::InterfaceHooks::Get() = savedHooks;
    game::MySceneManager::s_ShowInterstitial = savedInterstitial;
    game::MySceneManager::instance = nullptr;
    FoundationTest::TearDown();
  }
  // Frames of `dt` real seconds until `seconds` have passed.
  void Run(double seconds, float dt = 1.f / 60.f) { world->StepSeconds(seconds, dt); }
  // Frames until `done` holds, for at most `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10, float dt = 1.f / 60.f) {
    double end = engine::Time::realtimeSinceStartup + seconds;
    while (!done()) {
      if (engine::Time::realtimeSinceStartup >= end) return false;
      world->Step(dt);
    }
    return true;
  }
  static bool SceneActive(const char* marker) { return engine::GameObject::Find(marker) != nullptr; }

  game::InterfaceHooks savedHooks;
  game::MySceneManager::InterstitialRequest savedInterstitial;
};
