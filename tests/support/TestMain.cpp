// Test entry point: quiet log echo, then the tests.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Debug::SetEchoLevel(engine::LogType::Warning);
  return RUN_ALL_TESTS();
}
