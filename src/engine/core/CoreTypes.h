#pragma once
// Registers every component type and resource loader of this layer, and of
// the layers below it. Programs that link the layer call it once at start;
// calling it again does nothing.

namespace engine {
// Registers the core's component types and the template and text loaders.
void RegisterCoreTypes();
}  // namespace engine
