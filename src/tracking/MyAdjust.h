#pragma once
// The second attribution vendor's wrapper. The game does not use that vendor:
// every operation does nothing.
#include <string>

namespace tracking {

class MyAdjust {
 public:
  static void InitSDK() {}
  static void LogEvent(const std::string& /*eventName*/, const std::string& /*eventData*/) {}
  static void LogAdRevenue(double /*revenue*/, const std::string& /*currency*/, const std::string& /*network*/,
                           const std::string& /*adUnitIdentifier*/, const std::string& /*placement*/) {}
};

}  // namespace tracking
