/*
 * Registers the interface tests' three fake components with the engine inside the test program.
 */
#include "PopupFixture.h"

namespace uitest {
ENGINE_REGISTER_IN_PROGRAM(FakeGameScene)
ENGINE_REGISTER_IN_PROGRAM(FakeHomeScene)
ENGINE_REGISTER_IN_PROGRAM(FakeLevelModel)
}  // namespace uitest
