#pragma once
// The game's log front. Ordinary lines (Log, LogWarning, LogObject) appear
// only while ApplicationConfig::TEST_MODE is on; errors and tracking lines
// always. Safe to call from any thread.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// A value of a tracking parameter map.
using LogValue = std::variant<std::monostate, int, int64_t, float, double, bool, std::string>;
std::string ToLogText(const LogValue& v);  // monostate is "null"

namespace detail {
template <typename T>
std::string LogArgText(const T& v) {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return "null";
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    return v ? std::string(v) : std::string("null");
  } else if constexpr (std::is_pointer_v<T>) {
    return v ? "object" : "null";
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return v ? *v : std::string("null");
  } else if constexpr (std::is_arithmetic_v<T>) {
    std::ostringstream o;
    o << v;
    return o.str();
  } else {
    return std::string(v);
  }
}
}  // namespace detail

class SimpleLog {
 public:
  // Each argument's text followed by one blank ("null" for a null).
  template <typename... A>
  static std::string Join(const A&... a) {
    std::string out;
    ((out += detail::LogArgText(a), out += ' '), ...);
    return out;
  }

  // One argument: its text alone (no trailing blank).
  template <typename A>
  static void Log(const A& a) {
    if (Enabled()) WriteInfo(detail::LogArgText(a));
  }
  template <typename A, typename B, typename... R>
  static void Log(const A& a, const B& b, const R&... r) {
    if (Enabled()) WriteInfo(Join(a, b, r...));
  }
  template <typename... A>
  static void LogWarning(const A&... a) {
    if (Enabled()) WriteWarning(Join(a...));
  }
  template <typename... A>
  static void LogError(const A&... a) {
    WriteError(Join(a...));
  }
  // The JSON text of a value ("null" for a null JSON value).
  static void LogObject(const nlohmann::json& obj);

  static void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, LogValue>>* data);
  static void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>* data);
  // "TRACKING: Log event:" + name + " ----> " + "key:value|" per entry.
  static std::string EventLine(const std::string& eventName, const std::vector<std::pair<std::string, LogValue>>* data);

 private:
  static bool Enabled();
  static void WriteInfo(const std::string& s);
  static void WriteWarning(const std::string& s);
  static void WriteError(const std::string& s);
};

enum class Colors {
  aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
  magenta, maroon, navy, olive, purple, red, silver, teal, white, yellow
};
ENGINE_ENUM(Colors, {Colors::aqua, "aqua"}, {Colors::black, "black"}, {Colors::blue, "blue"}, {Colors::brown, "brown"},
            {Colors::cyan, "cyan"}, {Colors::darkblue, "darkblue"}, {Colors::fuchsia, "fuchsia"},
            {Colors::green, "green"}, {Colors::grey, "grey"}, {Colors::lightblue, "lightblue"}, {Colors::lime, "lime"},
            {Colors::magenta, "magenta"}, {Colors::maroon, "maroon"}, {Colors::navy, "navy"}, {Colors::olive, "olive"},
            {Colors::purple, "purple"}, {Colors::red, "red"}, {Colors::silver, "silver"}, {Colors::teal, "teal"},
            {Colors::white, "white"}, {Colors::yellow, "yellow"})

// Rich-text tags that the log console understands.
struct StringLoggingExtensions {
  static std::string Colored(const std::string& message, Colors color);
  static std::string Colored(const std::string& message, const std::string& colorCode);
  static std::string Sized(const std::string& message, int size);
  static std::string Bold(const std::string& message);
  static std::string Italics(const std::string& message);
};

// Number texts for per-frame readouts from a cache of 0..999.
class NumberHelper {
 public:
  static std::string FPSToStringScientific(int current, int target);
  static void InitializeToString();
  static const std::string& GetNumberOptimized(int number);
  static std::string ToStringScientific(float number, bool roundNumber);
  static std::string NumberToStringScientific(float seconds);
  static std::string EnemiesNumberToStringScientific(int number);
};

}  // namespace game
