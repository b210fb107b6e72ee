#pragma once
// Registers every component type and resource loader of this layer, and of
// the layers below it. Programs that link the layer call it once at start;
// calling it again does nothing.

namespace engine {
// Registers this layer's types (once).
void RegisterTweenTypes();
}  // namespace engine
