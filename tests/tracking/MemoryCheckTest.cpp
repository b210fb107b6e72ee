// The memory check against the studio's Android plugin: the threshold
// boundary, an unreachable plugin, and its diagnostic lines, which only a
// test environment writes.
#include <gtest/gtest.h>

#include "foundation/application/ApplicationConfig.h"
#include "platform/Android.h"
#include "platform/Platform.h"
#include "support/TestWorld.h"
#include "tracking/AndroidMemoryChecker.h"

namespace {

using tracking::AndroidMemoryChecker;

// The checker keeps its plugin and its callback in statics, and the environment is static too, so
// all of them are reset on both sides of each test.
class MemoryCheckTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::ResetAll();
    game::ApplicationConfig::Reset();
    AndroidMemoryChecker::ResetCache();
  }
  void TearDown() override {
    AndroidMemoryChecker::ResetCache();
    // The callback captures a test's local counter by reference and must not outlive that test.
    AndroidMemoryChecker::s_OnLowMemory = nullptr;
    game::ApplicationConfig::Reset();
    platform::ResetAll();
    WorldTest::TearDown();
  }
  // A plugin that reports `remain`, or whose "instance" answers null.
  static void Plugin(int remain, bool nullInstance = false) {
    // Builds the chain the checker walks: the class, its "instance" method, then the object that
    // answers GetAndroidRemainMemory. The lambdas run after this function has returned, so they
    // hold their values by copy.
    platform::AndroidBridge::RegisterClass(platform::AndroidBridge::MemoryPluginClass, [remain, nullInstance] {
      auto c = std::make_shared<platform::JavaObjectData>();
      c->className = platform::AndroidBridge::MemoryPluginClass;
      c->methods["instance"] = [remain, nullInstance](const std::vector<platform::JavaValue>&) -> platform::JavaValue {
        if (nullInstance) return std::monostate{};
        auto o = std::make_shared<platform::JavaObjectData>();
        o->className = platform::AndroidBridge::MemoryPluginClass;
        o->methods["GetAndroidRemainMemory"] = [remain](const std::vector<platform::JavaValue>&) -> platform::JavaValue {
          return remain;
        };
        return platform::AndroidJavaObject(o);
      };
      return c;
    });
  }
};

// The threshold itself counts as weak: with 250, a remainder of 250 is weak and 251 is not. The
// low-memory callback runs once for a weak device and not at all otherwise.
TEST_F(MemoryCheckTest, WeakAtOrBelowTheThreshold) {
  struct { int remain; bool weak; } rows[] = {{250, true}, {251, false}, {10, true}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.remain);
    // Without this, a row could still be answered by the plugin cached for the row before.
    AndroidMemoryChecker::ResetCache();
    Plugin(r.remain);
    int lowCalls = 0;
    AndroidMemoryChecker::s_OnLowMemory = [&] { ++lowCalls; };
    EXPECT_EQ(AndroidMemoryChecker::IsDeviceWeak(250), r.weak);
    EXPECT_EQ(lowCalls, r.weak ? 1 : 0);
  }
}

TEST_F(MemoryCheckTest, DiagnosticLinesOnlyInTheTestEnvironment) {
  Plugin(300);
  EXPECT_FALSE(AndroidMemoryChecker::IsDeviceWeak(250));
  EXPECT_EQ(log.Count(engine::LogType::Log, "remainMemory"), 0);

  game::ApplicationConfig::SwitchEnv(game::GameEnv::Test);
  EXPECT_FALSE(AndroidMemoryChecker::IsDeviceWeak(250));
  EXPECT_EQ(log.Count(engine::LogType::Log, "remainMemory: 300"), 1);

  // Drops the working plugin so that the null one is asked. Its remainder of 0 is never reached,
  // and the device isn't called weak.
  AndroidMemoryChecker::ResetCache();
  Plugin(0, /*nullInstance=*/true);
  EXPECT_FALSE(AndroidMemoryChecker::IsDeviceWeak(250));
  EXPECT_EQ(log.Count(engine::LogType::Log, "remainMemory nullllll"), 1);
}

}  // namespace
