/*
 * Registers FakeAdapter, the ads tests' adapter, with the engine.
 */
#include "engine/core/Serialize.h"
#include "sdk/ads/AdsFixture.h"

ENGINE_REGISTER_IN_PROGRAM(FakeAdapter)
