#pragma once
// Connects the SDK's hooks whose handler is the ad manager: the test tools'
// AdsTestHooks and the social login's leaving window. Each handler finds the
// ad manager with Kernel::Resolve at every call, so the hooks follow the
// kernel's current service. Called by the SDK's type registration.

namespace sdk {
void ConnectAdsManagerHooks();
}  // namespace sdk
