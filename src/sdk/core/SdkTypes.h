#pragma once
// Registers every component type and resource loader of this layer, and of
// the layers below it, and connects the layer's own hooks between its
// services. Programs that link the layer call it once at start; calling it
// again does nothing.

namespace sdk {
void RegisterSdkTypes();
}  // namespace sdk
