#pragma once
// Factory of the default ad events, filled with the level and mode of the
// kernel's parameter retriever.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/LogParameter.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogEvents.h"

namespace sdk {

class PelvoLogCreator {
 public:
  static std::shared_ptr<Pelvo::PelvoLogShowInterstitial> CreateDefaultLogInterstitial(const std::string& placement);
  static std::shared_ptr<Pelvo::PelvoLogShowInterstitial> CreateDefaultLogInterstitial(ParameterValue placement);
  // Extra parameters are copied field by field into the event model's form.
  static std::shared_ptr<Pelvo::PelvoLogVideoRewarded> CreateDefaultLogRewarded(
      const std::string& placement, const std::string& itemType, const std::string& itemId,
      const std::optional<std::vector<LogParameter>>& extra = std::nullopt);
};

}  // namespace sdk
