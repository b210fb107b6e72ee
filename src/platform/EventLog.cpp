/*
 * Appends vendor events as JSON lines to a file and reads them back, with one mutex guarding the
 * path, the failure state and the file access made here. Append builds the line before taking the
 * lock, then resolves the path and writes under it. A failing log is reported once per path until
 * a write succeeds or the path is set or reset.
 */
#include "platform/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/ui/Mask.h"

namespace platform {
namespace {
std::mutex g_Mutex;
std::string g_Path;
std::string g_Failing;  // the log that last failed: reported once, until a line is written again

// The caller must hold g_Mutex. Locked code uses this rather than Path(), which would lock the
// same non-recursive mutex again.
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
  g_Failing.clear();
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

// Appends one whole line. The log is opened without following a link, so a
// link planted at its name is never written through.
static bool AppendLine(const std::string& path, const std::string& text, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? std::string("it is a link") : std::strerror(errno);
    return false;
  }
  const char* data = text.data();
  size_t size = text.size();
  // write may accept part of the buffer: if 60 of 100 bytes go out, data moves on by 60 and the
  // loop sends the other 40. An interrupted call is retried without moving.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void EventLog::Append(std::string_view service, std::string_view kind, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["time"] = LineTime();
  line["service"] = service;
  line["kind"] = kind;
  // A field named "time", "service" or "kind" replaces the value set above but keeps its place in
  // the line.
  for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = engine::DumpJsonText(line) + "\n";
  std::lock_guard lock(g_Mutex);
  std::string path = PathLocked();
  std::string error;
  if (AppendLine(path, text, error)) {
    g_Failing.clear();
    return;
  }
  // Stays silent while the same path keeps failing; a different path, or a failure after a
  // successful write, is logged again.
  if (g_Failing == path) return;
  g_Failing = path;
  engine::Debug::LogError("Vendor-event log: cannot append to " + path + " (" + error + "); lines are not kept");
}

// Yields an empty list when the file cannot be opened, and skips blank lines.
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
  g_Failing.clear();
}

std::string Mask(std::string_view secret) {
  if (secret.empty()) return "";
  // Eleven characters give just "****", while "abcdefghijkl" with twelve gives "****ijkl", leaving
  // eight hidden. The result does not reveal the length.
  if (secret.size() < 12) return "****";
  return "****" + std::string(secret.substr(secret.size() - 4));
}

}  // namespace platform
