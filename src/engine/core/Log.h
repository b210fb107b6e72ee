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

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Sinks run under the log lock, in the thread that logged; keep them short.
  static uint64_t AddSink(Sink sink);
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

  std::vector<LogLine> Lines() const;
  // Number of captured lines of `type` containing `needle`.
  int Count(LogType type, std::string_view needle = {}) const;
  bool Contains(std::string_view needle) const;
  void Clear();

 private:
  struct Impl;
  Impl* m_Impl;
  uint64_t m_Handle;
};

}  // namespace engine
