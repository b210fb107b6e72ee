// The game executable: opens the first scene and runs frames, in a window
// (default) or headless.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

int main(int argc, char** argv) {
  CLI::App app{"Book of Levels"};
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  int width = 540, height = 960;
  std::string dataDir, assetsDir, firstScene = "Splash", screenshot;
  app.add_flag("--headless", headless, "run without a window");
  app.add_option("--frames", frames, "stop after this many frames");
  app.add_option("--seconds", seconds, "stop after this many seconds of game time");
  app.add_option("--data", dataDir, "the data folder");
  app.add_option("--assets", assetsDir, "the packaged assets folder");
  app.add_option("--scene", firstScene, "the first scene");
  app.add_option("--width", width, "screen width in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--height", height, "screen height in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--screenshot", screenshot, "write the last frame as a PNG file at the end");
  CLI11_PARSE(app, argc, argv);

  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  else engine::Application::SetPersistentDataPath(engine::Application::persistentDataPath());
  if (!assetsDir.empty()) engine::Application::SetAssetsPath(assetsDir);
  engine::Screen::SetResolution(width, height);

  engine::World world;
  auto& render = world.GetSystem<engine::RenderSystem>();
  render.AttachSurface();
  engine::GameWindow window;
  if (!headless) {
    if (!window.Open(width, height, engine::Application::productName)) {
      std::fprintf(stderr, "game: cannot open a window; use --headless to run without a display\n");
      return 1;
    }
    engine::Time::UseSystemClock(true);
  }
  world.LoadScene(firstScene);
  if (frames < 0 && seconds < 0 && headless) frames = 600;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long n = 0;
  while (!engine::Application::isQuitting()) {
    float dt = 1.f / 60.f;
    if (!headless) {
      window.PumpEvents();
      if (engine::Application::isQuitting()) break;
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world.Step(dt);
    ++n;
    if (!headless) {
      window.Present(render.lastFrame());
      // Cap the frame rate: wait out the rest of this frame's time slot.
      int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
      auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
    if (frames >= 0 && n >= frames) break;
    if (seconds >= 0 && engine::Time::realtimeSinceStartup >= seconds) break;
  }
  int rc = 0;
  if (!screenshot.empty() && !render.lastFrame().WritePNG(screenshot)) rc = 1;
  engine::Application::Quit();
  window.Close();
  std::printf("game: ran %ld frames, scene '%s'\n", n, world.ActiveScene().name().c_str());
  return rc;
}
