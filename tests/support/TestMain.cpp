// Test entry: the linked layers' types registered, quiet log echo (warnings
// and errors still show), and a fresh temporary data folder for the whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// Generated for each test program: the type registration of the layers it links.
void RegisterLinkedLayers();

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  RegisterLinkedLayers();
  engine::Debug::SetEchoLevel(engine::LogType::Warning);
  if (std::getenv("GAME_TEST_VERBOSE") == nullptr) engine::Debug::SetEchoToStderr(false);
  auto dir = std::filesystem::temp_directory_path() / ("game-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir.string());
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
