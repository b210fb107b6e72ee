/*
 * Calls each layer's registration function in turn, the game's layers first, then the platform
 * view, then the engine's, so that one call before the first scene loads covers them all.
 */
#include "GameTypes.h"

#include "cooking/CookingTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticlesTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/window/WindowTypes.h"
#include "mechanics/MechanicsTypes.h"
#include "platform_view/PlatformViewTypes.h"
#include "ui/UiTypes.h"

void RegisterGameTypes() {
  game::RegisterUiTypes();
  game::RegisterMechanicsTypes();
  game::RegisterCookingTypes();
  platform::RegisterPlatformViewTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterAudioTypes();
  engine::RegisterAnimTypes();
  engine::RegisterParticlesTypes();
  engine::RegisterWindowTypes();
}
