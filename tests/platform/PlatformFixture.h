/*
 * Gives each platform test its own folder, clock and configuration, and the means to let simulated
 * time pass. Tests change settings by copying them with Config() and handing the edited copy to
 * Configure(), then call the services and use Advance() to deliver their answers. The clock, task
 * queue and services are process-wide, so tests must not overlap in one process.
 */
#pragma once
// A fresh data folder, a simulated clock at 0 and every stand-in reset, with
// short latencies; Advance() moves real time forward and runs due main-thread work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "platform/Platform.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For a parameterised test the name holds a slash, as in "Test/case", so this can be a nested
    // path and needs create_directories().
    m_Dir = std::filesystem::temp_directory_path() /
            ("platform_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    engine::Application::SetPersistentDataPath(m_Dir.string());
    engine::Time::Reset();
    engine::MainThread::Clear();
    platform::ResetAll();
    platform::ServicesConfig c;
    c.latency = 0.1;
    c.ads.initLatency = 0.2;
    c.ads.showLatency = 0.05;
    for (auto* f : {&c.ads.banner, &c.ads.mrec, &c.ads.interstitial, &c.ads.rewarded, &c.ads.appOpen}) {
      f->loadLatency = 0.5;
      f->adLength = 3;
    }
    c.remoteConfig.fetchLatency = 0.3;
    Configure(c);
  }
  void TearDown() override {
    // Queued callbacks may refer to locals of the test body that has just ended, so the queue is
    // emptied first.
    engine::MainThread::Clear();
    platform::ResetAll();
    std::filesystem::remove_all(m_Dir);
  }

  static void Configure(const platform::ServicesConfig& c) { platform::Services::Set(c); }
  // Returns a copy, so edits count only after Configure().
  static platform::ServicesConfig Config() { return *platform::Services::Get(); }

  // Moves the simulated real clock forward in small steps, running due work.
  static void Advance(double seconds, double step = 0.01) {
    // The step must be above zero or the loop would not end. The last step is cut to land on the
    // end: 0.12 s at 0.05 moves 0.05, 0.05, 0.02. The 1e-9 margin avoids an extra tiny step from
    // rounding. Zero seconds runs no work.
    double end = engine::Time::realtimeSinceStartup + seconds;
    while (engine::Time::realtimeSinceStartup + 1e-9 < end) {
      engine::Time::realtimeSinceStartup = std::min(end, engine::Time::realtimeSinceStartup + step);
      engine::MainThread::RunDue();
    }
  }

  static std::vector<nlohmann::json> LogLines(const std::string& service = {}) {
    std::vector<nlohmann::json> out;
    for (auto& l : platform::EventLog::ReadLines()) {
      auto j = nlohmann::json::parse(l);
      // A line without a "service" key reads as null here, which equals no name, so it is skipped
      // when a service is asked for.
      if (service.empty() || j["service"] == service) out.push_back(j);
    }
    return out;
  }

  std::filesystem::path m_Dir;
};
