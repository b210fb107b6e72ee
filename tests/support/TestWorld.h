#pragma once
// A fixture with a fresh headless world, a clean data folder and clean
// static state for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testsupport {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::temp_directory_path() /
              ("game-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::Reset();
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::MainThread::Clear();
    engine::PlayerPrefs::Reload();
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    engine::MainThread::Clear();
    engine::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // Writes an asset file under a private assets folder and points the
  // engine at it.
  void WriteAsset(const std::string& relPath, const std::string& text) {
    auto root = dataDir / "assets";
    auto p = root / relPath;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.string().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    engine::Application::SetAssetsPath(root.string());
    engine::Resources::ClearCache();
  }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
  engine::LogCapture log;
};

}  // namespace testsupport
