#pragma once
// Registers every component type of the cooking mini-games, and of the
// layers below it. Programs that link the layer call it once at start;
// calling it again does nothing.

namespace game {
void RegisterCookingTypes();
}  // namespace game
