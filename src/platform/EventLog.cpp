#include "platform/EventLog.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace platform {
namespace {
std::mutex g_Mutex;
std::string g_Path;

std::string PathLocked() {
  if (!g_Path.empty()) return g_Path;
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "vendor-events.jsonl").string();
}
}  // namespace

std::string EventLog::Path() {
  std::lock_guard lock(g_Mutex);
  return PathLocked();
}

void EventLog::SetPath(const std::string& path) {
  std::lock_guard lock(g_Mutex);
  g_Path = path;
}

// The engine clock is written by the frame loop; other threads stamp their
// lines with the value the main thread last read.
static std::atomic<double> g_MainTime{0};

static double LineTime() {
  if (engine::MainThread::IsMainThread()) {
    double t = engine::Time::realtimeSinceStartup;
    g_MainTime.store(t, std::memory_order_relaxed);
    return t;
  }
  return g_MainTime.load(std::memory_order_relaxed);
}

void EventLog::Append(std::string_view service, std::string_view kind, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["time"] = LineTime();
  line["service"] = service;
  line["kind"] = kind;
  for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(g_Mutex);
  std::string path = PathLocked();
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out) engine::Debug::LogError("Vendor-event log: cannot append to " + path);
}

std::vector<std::string> EventLog::ReadLines() {
  std::lock_guard lock(g_Mutex);
  std::ifstream in(PathLocked());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

void EventLog::Reset() {
  std::lock_guard lock(g_Mutex);
  g_Path.clear();
}

std::string Mask(std::string_view secret) {
  if (secret.empty()) return "";
  if (secret.size() < 12) return "****";
  return "****" + std::string(secret.substr(secret.size() - 4));
}

}  // namespace platform
