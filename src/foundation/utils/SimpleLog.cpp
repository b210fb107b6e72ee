/*
 * Formats log lines, marked-up text and compact numbers. Both LogEvent overloads end in EventLine,
 * which turns each value into text through ToLogText, and reach the engine log by WriteInfo.
 * NumberHelper keeps the texts of 0 to 999 in one shared table, filled on first need, so small
 * numbers are not converted again.
 */
#include "foundation/utils/SimpleLog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "foundation/application/ApplicationConfig.h"

namespace game {

std::string ToLogText(const LogValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return "null";
        else if constexpr (std::is_same_v<T, std::string>)
          return x;
        else
          return detail::LogArgText(x);
      },
      v);
}

bool SimpleLog::Enabled() { return ApplicationConfig::TEST_MODE; }
void SimpleLog::WriteInfo(const std::string& s) { engine::Debug::Log(s); }
void SimpleLog::WriteWarning(const std::string& s) { engine::Debug::LogWarning(s); }
void SimpleLog::WriteError(const std::string& s) { engine::Debug::LogError(s); }

void SimpleLog::LogObject(const nlohmann::json& obj) {
  // The check comes before dump, so nothing is serialized when logging is off.
  if (Enabled()) WriteInfo(obj.dump());
}

// An event "win" with the pair level and "3" gives "TRACKING: Log event:win ----> level:3|"; with
// null data the line ends after the arrow.
std::string SimpleLog::EventLine(const std::string& eventName,
                                 const std::vector<std::pair<std::string, LogValue>>* data) {
  std::string params;
  if (data)
    for (auto& [k, v] : *data) params += k + ":" + ToLogText(v) + "|";
  return "TRACKING: Log event:" + eventName + " ----> " + params;
}

void SimpleLog::LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, LogValue>>* data) {
  WriteInfo(EventLine(eventName, data));
}

void SimpleLog::LogEvent(const std::string& eventName,
                         const std::vector<std::pair<std::string, std::string>>* data) {
  if (!data) {
    // The cast chooses the LogValue overload; a bare nullptr would fit both and not compile.
    LogEvent(eventName, static_cast<const std::vector<std::pair<std::string, LogValue>>*>(nullptr));
    return;
  }
  std::vector<std::pair<std::string, LogValue>> copy;
  copy.reserve(data->size());
  for (auto& [k, v] : *data) copy.emplace_back(k, LogValue(v));
  LogEvent(eventName, &copy);
}

std::string StringLoggingExtensions::Colored(const std::string& m, Colors c) {
  return Colored(m, std::string(engine::EnumName(c, "white")));
}
std::string StringLoggingExtensions::Colored(const std::string& m, const std::string& code) {
  return "<color=" + code + ">" + m + "</color>";
}
std::string StringLoggingExtensions::Sized(const std::string& m, int size) {
  return "<size=" + std::to_string(size) + ">" + m + "</size>";
}
std::string StringLoggingExtensions::Bold(const std::string& m) { return "<b>" + m + "</b>"; }
std::string StringLoggingExtensions::Italics(const std::string& m) { return "<i>" + m + "</i>"; }

namespace {
std::once_flag g_NumbersOnce;
std::array<std::string, 1000>& Numbers() {
  static std::array<std::string, 1000> n;
  return n;
}
// GetNumberOptimized returns a reference, so its out-of-range answer needs an object that outlives
// the call.
const std::string kEmpty;
}  // namespace

void NumberHelper::InitializeToString() {
  // call_once fills the table a single time even when several threads ask at once.
  std::call_once(g_NumbersOnce, [] {
    for (int i = 0; i < 1000; ++i) Numbers()[i] = std::to_string(i);
  });
}

const std::string& NumberHelper::GetNumberOptimized(int number) {
  InitializeToString();
  if (number < 0 || number > 999) return kEmpty;
  return Numbers()[number];
}

std::string NumberHelper::FPSToStringScientific(int current, int target) {
  InitializeToString();
  std::string out;
  out.reserve(8);
  out += GetNumberOptimized(current);
  out += "/";
  out += GetNumberOptimized(target);
  return out;
}

// 1234567 gives e = 6 and k = 6, is scaled to 1.234567 and comes out as "1.23 M"; further decimals
// are cut, not rounded.
std::string NumberHelper::ToStringScientific(float number, bool roundNumber) {
  InitializeToString();
  double n = roundNumber ? std::nearbyint(static_cast<double>(number)) : std::floor(static_cast<double>(number));
  double a = std::fabs(n);
  // The first test keeps log10 away from 0, where it gives minus infinity.
  if (a < 1 || std::floor(std::log10(a)) < 3) return GetNumberOptimized(static_cast<int>(a));
  int e = static_cast<int>(std::floor(std::log10(a)));
  // k is e cut down to a multiple of 3: 12050 has e = 4, so k = 3 and the text is "12.05 K".
  int k = e - e % 3;
  if (k > 72) k = 72;
  std::string suffix;
  if (k == 3) suffix = "K";
  else if (k == 6) suffix = "M";
  else if (k == 9) suffix = "B";
  else if (k == 12) suffix = "T";
  else {
    // The letters begin at k = 15 with "AA"; 18 gives "BB", and the largest finite float, about
    // 3.4e38, reaches 36 and "HH".
    char letter = static_cast<char>('A' + (k - 15) / 3);
    suffix = std::string(2, letter);
  }
  double scaled = a / std::pow(10.0, k);
  long long m = static_cast<long long>(std::floor(scaled));
  long long d = static_cast<long long>(std::floor((scaled - static_cast<double>(m)) * 100));
  std::string out = n < 0 ? "-" : "";
  if (m >= 1000) return out + std::to_string(m) + " " + suffix;
  // A one-digit d needs the leading zero: 5 hundredths must read ".05", not ".5".
  out += std::to_string(m) + "." + (d <= 9 ? "0" : "") + std::to_string(d) + " " + suffix;
  return out;
}

std::string NumberHelper::NumberToStringScientific(float seconds) {
  // Capped at one hour, which reads "60:00"; 75.9 gives "01:15".
  float s = seconds > 3600 ? 3600 : seconds;
  int minutes = static_cast<int>(std::floor(s / 60));
  int rest = static_cast<int>(std::floor(std::fmod(s, 60.0f)));
  auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
  return two(minutes) + ":" + two(rest);
}

std::string NumberHelper::EnemiesNumberToStringScientific(int number) {
  // 989 is written out, while 990 already becomes "990+".
  return std::string("Enemies") + ":" + " " + (number < 990 ? std::to_string(number) : std::string("990+"));
}

}  // namespace game
