#pragma once
// The studio sender's statics reset per test, an application manager to host
// its routines, and frames stepped until the workers have sent.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/ApplicationManager.h"
#include "platform/EventLog.h"
#include "platform/Platform.h"
#include "support/TestWorld.h"
#include "tracking/KravelTracking.h"

class StudioTrackingTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Debug::SetEchoToStderr(false);
    platform::ResetAll();
    game::ApplicationConfig::Reset();
    tracking::KravelTracking::ResetForTests();
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    Drain();
    tracking::KravelTracking::ResetForTests();
    game::ApplicationConfig::Reset();
    WorldTest::TearDown();
    platform::ResetAll();
  }
  static std::vector<nlohmann::ordered_json> Lines(const std::string& kind) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : platform::EventLog::ReadLines()) {
      auto j = nlohmann::ordered_json::parse(l);
      if (j["service"] == "analytics" && j["kind"] == kind) out.push_back(j);
    }
    return out;
  }
  // Steps frames (the frame loop only polls) until `events` analytics events
  // have arrived and the hosting routines have ended; false on time-out.
  bool WaitForEvents(size_t events, double timeoutSeconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
      world->Step(0.016f);
      if (Lines("event").size() >= events) {
        Drain();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // A few frames more, so that routines waiting on finished workers end.
  void Drain() {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (world) world->Step(0.016f);
    }
  }
};
