#pragma once
// Connects the foundation's interface hooks (InterfaceHooks) to the popups of
// this layer; called by the layer's type registration.

namespace game {
void ConnectInterfaceHooks();
}  // namespace game
