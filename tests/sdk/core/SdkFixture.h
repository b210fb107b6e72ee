/*
 * Gives each SDK test a known start: short service latencies, a few remote values, reset statics
 * and a running clock. A test may then build a kernel, step the world and read back the analytics
 * events that were logged.
 */
#pragma once
// A fresh world, data folder and stand-ins, and clean SDK statics per test.
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "platform/Platform.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigController.h"
#include "support/TestWorld.h"

class SdkTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Debug::SetEchoToStderr(false);
    platform::ResetAll();
    platform::ServicesConfig c;
    c.latency = 0.05;
    c.remoteConfig.fetchLatency = 0.1;
    c.remoteConfig.values = {{"remote_int", "42"}, {"zero_int", "0"}, {"neg_int", "-1"}, {"big_int", "9000000000"}};
    platform::Services::Set(c);
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    engine::Time::timeScale = 1;
    WorldTest::TearDown();
    // The statics are reset only after the world is torn down, so objects that end with the world
    // do not leave state behind in them.
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    platform::ResetAll();
  }
  // A kernel object with the analytics service and its remote-config controller.
  sdk::FireBaseController* MakeKernelWithAnalytics() {
    auto* go = world->CreateGameObject("Kernel");
    // The object stays inactive while it is assembled, so its components wake only once
    // remoteConfigController is set.
    go->SetActive(false);
    auto* rc = go->AddComponent<sdk::RemoteConfigController>();
    auto* fb = go->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    go->AddComponent<sdk::Kernel>();
    go->SetActive(true);
    return fb;
  }
  static std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> out;
    for (auto& l : platform::EventLog::ReadLines()) {
      auto j = nlohmann::json::parse(l);
      // The log holds lines of other services and kinds too; only analytics events are returned,
      // in log order.
      if (j["service"] == "analytics" && j["kind"] == "event") out.push_back(j);
    }
    return out;
  }
};
