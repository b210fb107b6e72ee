#pragma once
// Registers every component type and resource loader of this layer, and of
// the layers below it. Programs that link the layer call it once at start;
// calling it again does nothing. The interface's version also connects the
// popups to the foundation's hooks (the update-version check).

namespace game {
void RegisterUiTypes();
}  // namespace game
