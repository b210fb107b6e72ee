#pragma once
// Connects the hooks that lower layers and this layer leave to the interface:
// the foundation's covers (InterfaceHooks) and the scene loader's
// interstitial, the ads front's loading blocker, ad-break countdown and
// toast, the popups' links (UiLinks) to the ads front, the sound cues and the
// scene loader, the home book's info card and toast, the SDK's forced-update
// popup and its no-internet pause. Called by the layer's type registration;
// calling it again connects the same handlers again, replacing the earlier.

namespace game {
void ConnectInterfaceHooks();
}  // namespace game
