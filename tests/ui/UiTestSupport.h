#pragma once
// Shared by the interface tests of the scene covers: clean popup statics and
// a wait for studio events, which are booked on a worker thread.
#include <chrono>
#include <thread>

#include "foundation/SceneFixture.h"
#include "foundation/application/MyInternetManager.h"
#include "platform/EventLog.h"
#include "ui/common/PopupNoInternet.h"
#include "ui/common/PopupScreenTransition.h"
#include "ui/common/ScreenLoading.h"
#include "ui/popup/PopupManager.h"

class CoverTest : public SceneTest {
 protected:
  void TearDown() override {
    game::PopupScreenTransition::instance = nullptr;
    game::PopupNoInternet::instance = nullptr;
    game::PopupNoInternet::IS_SHOW = false;
    game::ScreenLoading::instance = nullptr;
    game::PopupManager::instance = nullptr;
    game::MyInternetManager::instance = nullptr;
    SceneTest::TearDown();
  }
  // The vendor-log line of the studio event `name`, waiting for at most two
  // real seconds; empty when it never came.
  std::string EventLine(const std::string& name) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
      for (auto& line : platform::EventLog::ReadLines())
        if (line.find("\"" + name + "\"") != std::string::npos) return line;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world->Step(0.02f);
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
  }
};
