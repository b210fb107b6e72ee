/*
 * Passes log lines to stderr and to the registered sinks, with one mutex guarding the sink list
 * and the echo settings. The level shortcuts end in Write, which holds that lock while the sinks
 * run. LogCapture registers such a sink and stores its lines under a second mutex, taken after the
 * first when a line arrives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, Debug::Sink>> sinks;
  uint64_t next = 1;
  bool echo = true;
  LogType echoLevel = LogType::Log;
};
LogState& State() {
  // Built on first use, so logging works even from another file's static initialiser.
  static LogState s;
  return s;
}
const char* Prefix(LogType t) {
  switch (t) {
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    default: return "";
  }
}
}  // namespace

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }

void Debug::Write(LogType type, std::string_view message) {
  auto& s = State();
  LogLine line{type, std::string(message)};
  std::lock_guard lock(s.mutex);
  // Relies on LogType rising from Log to Error: with echoLevel at Warning, 0 >= 1 fails and an
  // info line stays off stderr.
  if (s.echo && static_cast<int>(type) >= static_cast<int>(s.echoLevel)) {
    std::fprintf(stderr, "%s%s\n", Prefix(type), line.message.c_str());
  }
  // The lock is still held and std::mutex is not recursive, so a sink must not log, nor add or
  // remove sinks.
  for (auto& [id, sink] : s.sinks) sink(line);
}

uint64_t Debug::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up from 1 and are not handed out again, so removing one sink leaves the other
  // handles valid.
  uint64_t id = s.next++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Debug::RemoveSink(uint64_t handle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [&](auto& p) { return p.first == handle; });
}

void Debug::SetEchoToStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

void Debug::SetEchoLevel(LogType minimum) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = minimum;
}

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : m_Impl(new Impl) {
  m_Handle = Debug::AddSink([impl = m_Impl](const LogLine& l) {
    std::lock_guard lock(impl->mutex);
    impl->lines.push_back(l);
  });
}

LogCapture::~LogCapture() {
  // Must come before the delete: RemoveSink waits for the log lock, so afterwards no sink call can
  // still be using m_Impl.
  Debug::RemoveSink(m_Handle);
  delete m_Impl;
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(m_Impl->mutex);
  return m_Impl->lines;
}

int LogCapture::Count(LogType type, std::string_view needle) const {
  std::lock_guard lock(m_Impl->mutex);
  // An empty needle is found at position 0 of every line, so Count(type) counts by type alone.
  return static_cast<int>(std::count_if(m_Impl->lines.begin(), m_Impl->lines.end(), [&](const LogLine& l) {
    return l.type == type && l.message.find(needle) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(m_Impl->mutex);
  return std::any_of(m_Impl->lines.begin(), m_Impl->lines.end(),
                     [&](const LogLine& l) { return l.message.find(needle) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(m_Impl->mutex);
  m_Impl->lines.clear();
}

}  // namespace engine
