#pragma once
// The build's time stamp, shown by the version label in the test environment.
namespace game {

class KravelBuildInfo {
 public:
  static constexpr const char* BUILD_TIME = "7/25/2025 6:59:12 PM";
};

}  // namespace game
