// The game executable: opens the first scene and runs frames, headless or in
// a window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  CLI::App app{"Book of Levels"};
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  std::string dataDir, assetsDir, firstScene = "Splash";
  app.add_flag("--headless", headless, "run without a window");
  app.add_option("--frames", frames, "stop after this many frames");
  app.add_option("--seconds", seconds, "stop after this many seconds of game time");
  app.add_option("--data", dataDir, "the data folder");
  app.add_option("--assets", assetsDir, "the packaged assets folder");
  app.add_option("--scene", firstScene, "the first scene");
  CLI11_PARSE(app, argc, argv);

  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  else engine::Application::SetPersistentDataPath(engine::Application::persistentDataPath());
  if (!assetsDir.empty()) engine::Application::SetAssetsPath(assetsDir);

  engine::World world;
  if (!headless) engine::Time::UseSystemClock(true);
  world.LoadScene(firstScene);
  const float dt = 1.f / 60.f;
  if (frames < 0 && seconds < 0 && headless) frames = 600;
  long n = 0;
  while (!engine::Application::isQuitting()) {
    world.Step(dt);
    ++n;
    if (frames >= 0 && n >= frames) break;
    if (seconds >= 0 && engine::Time::realtimeSinceStartup >= seconds) break;
  }
  engine::Application::Quit();
  std::printf("game: ran %ld frames, scene '%s'\n", n, world.ActiveScene().name().c_str());
  return 0;
}
