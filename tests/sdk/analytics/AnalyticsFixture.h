#pragma once
// SDK statics reset per test, analytics marked ready without a kernel, and
// readers of the stand-ins' JSON-lines log that keep parameter order.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/EventLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/analytics/PelvoMilestones.h"
#include "sdk/core/SdkFixture.h"

class AnalyticsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ResetModel();
    sdk::Pelvo::PelvoAnalyticTracker::FirebaseReady = true;
  }
  void TearDown() override {
    ResetModel();
    SdkTest::TearDown();
  }
  static void ResetModel() {
    sdk::Pelvo::PelvoLogRecursive::ResetStatics();
    sdk::Pelvo::PelvoLogLevelStart::ResetStatics();
    sdk::Pelvo::UserSegment::ResetStatics();
    sdk::Pelvo::PelvoAnalyticTracker::ResetStatics();
    sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
  }
  // Log lines of one service and kind, in order.
  static std::vector<nlohmann::ordered_json> Lines(const std::string& service, const std::string& kind) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : platform::EventLog::ReadLines()) {
      auto j = nlohmann::ordered_json::parse(l);
      if (j["service"] == service && j["kind"] == kind) out.push_back(j);
    }
    return out;
  }
  static std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name = "") {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : Lines("analytics", "event"))
      if (name.empty() || e["name"] == name) out.push_back(e);
    return out;
  }
  static std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (auto& e : AnalyticsEvents()) out.push_back(e["name"]);
    return out;
  }
  // The user-property values set under `name`, in order.
  static std::vector<std::string> PropertyValues(const std::string& name) {
    std::vector<std::string> out;
    for (auto& p : Lines("analytics", "user_property"))
      if (p["name"] == name) out.push_back(p["value"]);
    return out;
  }
  // The parameters without the connection type the event base appends last.
  static nlohmann::ordered_json OwnParams(nlohmann::ordered_json params) {
    if (params.contains("network_connect_type")) {
      EXPECT_EQ(params.items().begin() == params.items().end() ? "" : std::prev(params.end()).key(),
                "network_connect_type");
      params.erase("network_connect_type");
    }
    return params;
  }
};
