#pragma once
// A headless world for level tests: the packaged assets, clean statics of
// the foundation and the SDK, a 540 x 960 screen seen by an orthographic
// main camera, pointer input at world points, and the tracking events and
// log lines of the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/data/DBHelper.h"
#include "platform/Platform.h"
#include "sdk/core/RemoteConfigController.h"
#include "support/TestWorld.h"
#include "tracking/KravelTracking.h"
#include "engine/input/InputInjector.h"

namespace testsupport {

// One studio event as the log front wrote it.
struct TrackedEvent {
  std::string name;
  std::map<std::string, std::string> params;
};

class LevelWorldTest : public WorldTest {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  // The game scene's camera size on a 540 x 960 screen.
  static constexpr float kCameraSize = 6.69f;

  void SetUp() override {
    WorldTest::SetUp();
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    platform::ResetAll();
    sdk::SharedRemoteConfigController::ResetStatics();
    game::ApplicationConfig::Reset();
    // Ordinary lines and tracking lines are written, so tests read them.
    game::ApplicationConfig::TEST_MODE = true;
    game::ApplicationConfig::SHOW_LOG = true;
    game::GameDataManager::ResetStatics();
    game::BuildConfigs::ResetInstance();
    game::DBHelper::ClearCache();
    tracking::KravelTracking::ResetForTests();
    engine::Time::timeScale = 1;
    engine::Screen::Reset();
    engine::Screen::SetResolution(540, 960);
    engine::Physics2D::ResetSettings();
    engine::Input::ResetState();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = kCameraSize;
    world->GetSystem<engine::InputSystem>();
    world->GetSystem<engine::PhysicsSystem2D>();
  }
  void TearDown() override {
    // Studio events are sent from worker threads, each waited for by a
    // routine of the application manager: let every one of them finish.
    for (int i = 0; i < 2000 && world; ++i) {
      auto* host = game::ApplicationManager::instance.get();
      if (i >= 3 && (!host || host->RunningRoutines() == 0)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world->Step(kFrame);
    }
    game::DBHelper::ClearCache();
    engine::Time::timeScale = 1;
    WorldTest::TearDown();
    engine::Input::ResetState();
    engine::Screen::Reset();
    game::ApplicationConfig::Reset();
    sdk::SharedRemoteConfigController::ResetStatics();
    platform::ResetAll();
  }

  void Frame(float dt = kFrame) { world->Step(dt); }
  void Frames(int n, float dt = kFrame) { world->StepFrames(n, dt); }
  void Seconds(double s, float dt = kFrame) { world->StepSeconds(s, dt); }

  // Pointer input at world points, applied in the next frame.
  void Press(engine::Vector3 w) { engine::InputInjector::PressWorld(w); }
  void Move(engine::Vector3 w) { engine::InputInjector::MoveWorld(w); }
  void Release(engine::Vector3 w) { engine::InputInjector::ReleaseWorld(w); }
  // Press, move in `steps` frames from `from` to `to`, release there.
  void Drag(engine::Vector3 from, engine::Vector3 to, int steps = 20) {
    Press(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(steps);
      Move(from + (to - from) * f);
      Frame();
    }
    Frames(3);  // the physics steps see the item at its last place
    Release(to);
    Frame();
  }

  // The studio events written so far, oldest first ("step_by_step", ...).
  std::vector<TrackedEvent> Events(const std::string& name = "") const {
    static const std::string kHead = "TRACKING: Log event:Tracking: ";
    std::vector<TrackedEvent> out;
    for (auto& l : log.lines()) {
      auto at = l.message.find(kHead);
      if (at != 0) continue;
      std::string rest = l.message.substr(kHead.size());
      auto arrow = rest.find(" ----> ");
      if (arrow == std::string::npos) continue;
      TrackedEvent e{rest.substr(0, arrow), {}};
      std::string params = rest.substr(arrow + 7);
      size_t p = 0;
      while (p < params.size()) {
        size_t bar = params.find('|', p);
        std::string kv = params.substr(p, bar - p);
        auto colon = kv.find(':');
        if (colon != std::string::npos) e.params[kv.substr(0, colon)] = kv.substr(colon + 1);
        if (bar == std::string::npos) break;
        p = bar + 1;
      }
      if (name.empty() || e.name == name) out.push_back(std::move(e));
    }
    return out;
  }
  int ErrorCount(const std::string& needle = "") const { return log.Count(engine::LogType::Error, needle); }

  engine::Camera* camera = nullptr;
};

}  // namespace testsupport
