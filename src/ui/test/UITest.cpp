/*
 * Applies TEST_MODE to the object once, on waking; later changes to the switch are not followed
 * here.
 */
#include "ui/test/UITest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/application/ApplicationConfig.h"

namespace game {

void UITest::Awake() { gameObject()->SetActive(ApplicationConfig::TEST_MODE); }

ENGINE_REGISTER(UITest)

}  // namespace game
