/*
 * Builds ready-to-post ad events, taking placement and item details from the caller and level and
 * mode from the kernel's retriever. The events are returned unposted, so the caller can still
 * change them before calling Post.
 */
#include "sdk/analytics/PelvoLogCreator.h"

#include "sdk/core/Kernel.h"

namespace sdk {

namespace {
// Works for any event type with level and mode members. The fallback reads the stored user
// properties and lives only for this call, so the pointer must not be kept.
template <typename E>
void FillLevelAndMode(E& e) {
  ILogParameterValueRetriever* r = Kernel::ParameterValueRetriever();
  DummyLogParameterValueRetriever fallback;  // before the kernel has woken
  if (!r) r = &fallback;
  e.level = r->LevelDisplay();
  e.mode = r->Mode();
}
}  // namespace

std::shared_ptr<Pelvo::PelvoLogShowInterstitial> PelvoLogCreator::CreateDefaultLogInterstitial(
    const std::string& placement) {
  auto e = std::make_shared<Pelvo::PelvoLogShowInterstitial>();
  e->placement = placement;
  FillLevelAndMode(*e);
  return e;
}

std::shared_ptr<Pelvo::PelvoLogShowInterstitial> PelvoLogCreator::CreateDefaultLogInterstitial(
    ParameterValue placement) {
  return CreateDefaultLogInterstitial(std::string(engine::EnumName(placement)));
}

std::shared_ptr<Pelvo::PelvoLogVideoRewarded> PelvoLogCreator::CreateDefaultLogRewarded(
    const std::string& placement, const std::string& itemType, const std::string& itemId,
    const std::optional<std::vector<LogParameter>>& extra) {
  auto e = std::make_shared<Pelvo::PelvoLogVideoRewarded>();
  e->placement = placement;
  e->item_type = itemType;
  e->item_id = itemId;
  FillLevelAndMode(*e);
  if (extra) {
    std::vector<Pelvo::LogParameter> copied;
    // The two LogParameter types are unrelated classes, and rebuilding changes the vendor form: a
    // boolean sent as "True" becomes "true".
    for (auto& p : *extra)
      copied.emplace_back(p.stringKey(), p.boolValue(), p.intValue(), p.floatValue(), p.stringValue(), p.type);
    e->SetExtraParameter(std::move(copied));
  }
  return e;
}

}  // namespace sdk
