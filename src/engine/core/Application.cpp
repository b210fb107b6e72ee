/*
 * Holds the process-wide application state: folders, focus, pause and quit flags, reachability and
 * opened URLs. Focus, pause and quit events take the same path: drop a repeat, store the flag,
 * notify the current world if there is one, then invoke the delegate. Pausing and quitting save
 * PlayerPrefs last, after scripts and handlers have had their turn.
 */
#include "engine/core/Application.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A non-empty XDG_DATA_HOME wins, then HOME with .local/share, then /tmp. This computes the path
// without creating the folder.
std::string g_DataPath = [] {
  const char* home = std::getenv("HOME");
  std::string base = home ? std::string(home) + "/.local/share" : std::string("/tmp");
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  return base + "/book-of-levels";
}();
std::string g_AssetsPath =
#ifdef GAME_ASSETS_DIR
    GAME_ASSETS_DIR;
#else
    "assets";
#endif
bool g_Focused = true;
bool g_Paused = false;
bool g_Quitting = false;
NetworkReachability g_Reach = NetworkReachability::ReachableViaLocalAreaNetwork;
std::vector<std::string> g_Urls;
}  // namespace

const std::string& Application::persistentDataPath() { return g_DataPath; }

void Application::SetPersistentDataPath(const std::string& path) {
  g_DataPath = path;
  std::error_code ec;
  // The error_code overload reports failure without throwing; the new path stays in force even
  // then, and the failure is logged.
  std::filesystem::create_directories(path, ec);
  if (ec) Debug::LogError("Cannot create the data folder " + path + ": " + ec.message());
}

const std::string& Application::assetsPath() { return g_AssetsPath; }
void Application::SetAssetsPath(const std::string& path) { g_AssetsPath = path; }

bool Application::isFocused() { return g_Focused; }
bool Application::isPaused() { return g_Paused; }
bool Application::isQuitting() { return g_Quitting; }

void Application::SetFocus(bool focused) {
  if (focused == g_Focused) return;
  // Stored before anyone is told, so a script or handler that asks isFocused already sees the new
  // state.
  g_Focused = focused;
  if (auto* w = World::CurrentOrNull()) w->NotifyFocus(focused);
  focusChanged.Invoke(focused);
}

void Application::SetPause(bool paused) {
  if (paused == g_Paused) return;
  g_Paused = paused;
  if (auto* w = World::CurrentOrNull()) w->NotifyPause(paused);
  pauseChanged.Invoke(paused);
  // A phone may end a backgrounded application without a word: what changed
  // during the run is on disk before that.
  if (paused) PlayerPrefs::Save();
}

// Does not end the process itself: isQuitting stays true until Reset, and further calls return at
// the check.
void Application::Quit() {
  if (g_Quitting) return;
  // Set before notifying, so a handler that calls Quit again returns at once instead of recursing.
  g_Quitting = true;
  if (auto* w = World::CurrentOrNull()) w->NotifyQuit();
  quitting.Invoke();
  PlayerPrefs::Save();
}

void Application::SimulateLowMemory() { lowMemory.Invoke(); }

void Application::ReportMemoryUsage(long long usedBytes, long long limitBytes) {
  memoryUsageChanged.Invoke(usedBytes, limitBytes);
}

NetworkReachability Application::internetReachability() { return g_Reach; }
void Application::SetInternetReachability(NetworkReachability r) { g_Reach = r; }

void Application::OpenURL(const std::string& url) {
  g_Urls.push_back(url);
  Debug::Log("Application.OpenURL: " + url);
}
const std::vector<std::string>& Application::OpenedURLs() { return g_Urls; }

void Application::Reset() {
  g_Focused = true;
  g_Paused = false;
  g_Quitting = false;
  g_Reach = NetworkReachability::ReachableViaLocalAreaNetwork;
  g_Urls.clear();
  // Handlers go along with the flags, so code that subscribed before a reset must subscribe again.
  focusChanged.Clear();
  pauseChanged.Clear();
  quitting.Clear();
  lowMemory.Clear();
  memoryUsageChanged.Clear();
  targetFrameRate = 60;
}

}  // namespace engine
