#pragma once
// Registers every component type of the level sequence engine, and of the
// layers below it. Programs that link the layer call it once at start;
// calling it again does nothing.

namespace game {
void RegisterSequenceTypes();
}  // namespace game
