#pragma once
// The vendor-event log: every analytics event, user property, attribution
// event and ad revenue the stand-ins are given is appended as one JSON line
// to "<data folder>/vendor-events.jsonl" (or a path that was set), so a run
// can be inspected. The log is never written through a link planted at its
// name (that is reported once). Safe from any thread. Keys, ids and tokens never appear
// in full: callers pass them through Mask().
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EventLog {
 public:
  static std::string Path();
  static void SetPath(const std::string& path);  // empty: back to the default
  // Appends {"time": <real seconds>, "service": ..., "kind": ..., <fields>}.
  static void Append(std::string_view service, std::string_view kind, const nlohmann::ordered_json& fields);
  // The lines written so far (tests, inspection).
  static std::vector<std::string> ReadLines();
  static void Reset();
};

// A secret or identifier as it may appear in logs: its last four characters
// when it is long enough to keep the rest hidden, otherwise nothing of it.
std::string Mask(std::string_view secret);

}  // namespace platform
