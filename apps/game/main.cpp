// The game executable: opens the first scene (the start screen
// "SceneSplash") and runs frames, in a window (default) or headless,
// optionally playing a replay file; ads of the mediation stand-in are drawn
// over the game. `--level N` (for testers) first makes the data folder a
// returning player's at level N.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "GameTypes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "platform/MaxSdk.h"
#include "platform/Notifications.h"
#include "platform/Services.h"
#include "platform_view/AdOverlay.h"
#include "sdk/core/SdkInspector.h"

namespace {
// Set by SIGTERM or SIGINT: the frame loop ends and the game quits in order,
// saving what changed, instead of dying mid-run.
std::atomic<bool> g_StopRequested{false};
void RequestStop(int) { g_StopRequested = true; }

// Makes the data folder a returning player's at `level`: the first opening
// is marked done (so the start-up keeps the row), and the progress row,
// created when missing, gets `level` as current and unlocked level and at
// least one session (so the start-up takes the returning player's path).
bool PrepareReturningPlayer(int level) {
  game::DBService* db = game::DBService::getInstance();
  if (!db || !db->IsOpen()) return false;
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::PREF_FIRST_OPEN, 1);
  game::DBHelper::ClearCache();
  auto row = game::DBHelper::GetGameData();
  if (!row || !row->data) return false;
  row->level = level;
  row->unlocked_level = level;
  row->data->session_count = std::max(row->data->session_count, 1);
  game::DBHelper::SaveGameData(row, true);
  game::DBHelper::ClearCache();
  return true;
}
// What --timings prints: when each scene's first frame ended (wall time
// since the process started), the wall time of its frames, peak memory.
class FrameTimings {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameTimings(Clock::time_point start) : m_Start(start) {}
  void Add(const std::string& scene, long frame, Clock::time_point begin, Clock::time_point end) {
    double ms = std::chrono::duration<double, std::milli>(end - begin).count();
    if (m_Scenes.empty() || m_Scenes.back().name != scene) {
      double since = std::chrono::duration<double, std::milli>(end - m_Start).count();
      std::printf("timing: scene '%s' first frame %ld ended %.1f ms after start (game time %.2f s)\n", scene.c_str(),
                  frame, since, engine::Time::realtimeSinceStartup);
      m_Scenes.push_back({scene});
    }
    Scene& s = m_Scenes.back();
    // The first frame of a scene carries its load; it is reported above.
    if (s.frames++ == 0) return;
    s.total += ms;
    s.worst = std::max(s.worst, ms);
  }
  void Print() const {
    for (const Scene& s : m_Scenes)
      if (s.frames > 1)
        std::printf("timing: scene '%s': %ld frames, mean %.3f ms, worst %.3f ms (first frame left out)\n",
                    s.name.c_str(), s.frames - 1, s.total / static_cast<double>(s.frames - 1), s.worst);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("timing: peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  }

 private:
  struct Scene {
    std::string name;
    long frames = 0;
    double total = 0, worst = 0;
  };
  Clock::time_point m_Start;
  std::vector<Scene> m_Scenes;
};
}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  CLI::App app{"Book of Levels"};
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  int width = 540, height = 960;
  std::string dataDir, assetsDir, firstScene = "SceneSplash", screenshot, replayFile, servicesFile;
  bool listNotifications = false, sdkReport = false;
  int startLevel = 0;
  app.add_flag("--headless", headless, "run without a window");
  app.add_option("--frames", frames, "stop after this many frames");
  app.add_option("--seconds", seconds, "stop after this many seconds of game time");
  app.add_option("--data", dataDir, "the data folder");
  app.add_option("--assets", assetsDir, "the packaged assets folder");
  app.add_option("--scene", firstScene, "the first scene");
  app.add_option("--width", width, "screen width in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--height", height, "screen height in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--screenshot", screenshot, "write the last frame as a PNG file at the end");
  app.add_option("--replay", replayFile, "play a replay file of timed input (docs/replay-format.md)");
  app.add_option("--services", servicesFile, "the services file (docs/services-file.md)");
  double quitAfterReplay = -1;
  bool timings = false;
  app.add_option("--quit-after-replay", quitAfterReplay,
                 "quit this many seconds of game time after the replay's last line has played")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--timings", timings,
               "print when each scene's first frame came (wall time since start), frame times per scene and peak memory");
  app.add_flag("--notifications", listNotifications, "print the scheduled notifications of the data folder and exit");
  app.add_flag("--sdk-report", sdkReport,
               "check the SDK's integration (services file, vendor settings, linked libraries), print the report "
               "and exit");
  CLI::Option* levelOption =
      app.add_option("--level", startLevel, "start as a returning player at this level (testers)");
  CLI11_PARSE(app, argc, argv);
  // From here on a stop request is held until the frame loop reads it: one
  // that comes while the game is still loading ends the run in order too.
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);

  RegisterGameTypes();

  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  else engine::Application::SetPersistentDataPath(engine::Application::persistentDataPath());
  if (!assetsDir.empty()) engine::Application::SetAssetsPath(assetsDir);
  engine::Screen::SetResolution(width, height);

  if (!servicesFile.empty()) {
    if (!std::filesystem::exists(servicesFile))
      engine::Debug::LogWarning("game: services file '" + servicesFile + "' does not exist; the defaults apply");
    platform::Services::SetPath(servicesFile);
  }
  if (listNotifications) {
    std::fputs(platform::AndroidNotificationCenter::ListAsText().c_str(), stdout);
    return 0;
  }
  if (sdkReport) {
    engine::World reportWorld;
    auto report = sdk::PelvoSdk::PelvoSdkInspector::GetInstance().RunReport(reportWorld);
    if (!report) {
      std::fprintf(stderr, "game: --sdk-report: the checks did not end (errors above)\n");
      return 1;
    }
    std::fputs(report->c_str(), stdout);
    return 0;
  }
  const bool prepareLevel = levelOption->count() > 0;
  if (prepareLevel && (startLevel < 1 || startLevel > game::ApplicationConfig::MAX_LEVEL)) {
    std::fprintf(stderr, "game: --level %d is out of range; levels are 1 to %d\n", startLevel,
                 game::ApplicationConfig::MAX_LEVEL);
    return 2;
  }
  engine::ReplayPlayer replay;
  if (!replayFile.empty() && !replay.Load(replayFile)) {
    std::fprintf(stderr, "game: replay file '%s' is not valid (errors above)\n", replayFile.c_str());
    return 2;
  }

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
    // The player closes full-screen ads in the window.
    platform::MaxSdk::SetHeadless(false);
  }
  platform::AdOverlay::Install();
  if (prepareLevel && !PrepareReturningPlayer(startLevel)) {
    std::fprintf(stderr, "game: --level %d: the data folder's database cannot be opened (errors above)\n", startLevel);
    return 1;
  }
  // Loaded before the first frame, so that frame already shows it.
  world.LoadSceneNow(firstScene);
  if (frames < 0 && seconds < 0 && headless) frames = 600;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long n = 0;
  double replayDoneAt = -1;  // game time at which the replay's last line played
  FrameTimings frameTimings(processStart);
  while (!engine::Application::isQuitting() && !g_StopRequested) {
    float dt = 1.f / 60.f;
    if (!headless) {
      window.PumpEvents();
      if (engine::Application::isQuitting()) break;
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (!replayFile.empty()) replay.Feed(dt);
    auto frameStart = Clock::now();
    world.Step(dt);
    ++n;
    if (!headless) window.Present(render.lastFrame());
    if (timings) frameTimings.Add(world.ActiveScene().name(), n, frameStart, Clock::now());
    if (!headless) {
      // Cap the frame rate: wait out the rest of this frame's time slot.
      int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
      auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
    if (frames >= 0 && n >= frames) break;
    if (seconds >= 0 && engine::Time::realtimeSinceStartup >= seconds) break;
    if (quitAfterReplay >= 0 && !replayFile.empty() && replay.finished()) {
      if (replayDoneAt < 0) replayDoneAt = engine::Time::realtimeSinceStartup;
      if (engine::Time::realtimeSinceStartup - replayDoneAt >= quitAfterReplay) break;
    }
  }
  if (timings) frameTimings.Print();
  if (!replayFile.empty() && !replay.finished()) {
    std::string scene = replay.waitingForScene();
    std::fprintf(stderr, "game: the replay stopped after %zu of %zu lines%s\n", replay.played(), replay.events().size(),
                 scene.empty() ? "" : (", waiting for scene '" + scene + "'").c_str());
  }
  int rc = 0;
  if (!screenshot.empty() && !render.lastFrame().WritePNG(screenshot)) rc = 1;
  engine::Application::Quit();
  window.Close();
  std::printf("game: ran %ld frames, scene '%s'\n", n, world.ActiveScene().name().c_str());
  return rc;
}
