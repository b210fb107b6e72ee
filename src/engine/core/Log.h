#pragma once
// The engine's log console: info, warning and error lines, safe to call from
// any thread. Lines go to stderr and to every registered sink.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogLine {
  LogType type;
  std::string message;
};

class Debug {
 public:
  using Sink = std::function<void(const LogLine&)>;

  // An info line.
  static void Log(std::string_view message);
  // A warning line.
  static void LogWarning(std::string_view message);
  // An error line.
  static void LogError(std::string_view message);
  // A line of the given level.
  static void Write(LogType type, std::string_view message);

  // Sinks run under the log lock, in the thread that logged; keep them short.
  static uint64_t AddSink(Sink sink);
  // Removes the sink of a handle AddSink returned.
  static void RemoveSink(uint64_t handle);

  // stderr echo; tests turn it off to keep their output readable.
  static void SetEchoToStderr(bool on);
  // Lines of at least this level reach stderr (sinks get everything).
  static void SetEchoLevel(LogType minimum);
};

// Collects log lines while alive; used by tests and on-screen consoles.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines captured so far, oldest first.
  std::vector<LogLine> lines() const;
  // Number of captured lines of `type` containing `needle`.
  int Count(LogType type, std::string_view needle = {}) const;
  // Whether any captured line contains `needle`.
  bool Contains(std::string_view needle) const;
  // Forgets the lines captured so far.
  void Clear();

 private:
  struct Impl;
  Impl* m_Impl;
  uint64_t m_Handle;
};

}  // namespace engine
