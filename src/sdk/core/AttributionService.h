#pragma once
// What the SDK core needs of the attribution service: sending an event with
// text values, in the order the caller built them. The attribution wrapper
// derives from it; callers find it with AttributionService::Find() and report
// when there is none.
#include <string>

#include "platform/AppsFlyer.h"
#include "sdk/core/BaseService.h"

namespace sdk {

// Attribution event values: text pairs, kept in insertion order.
using AttributionValues = platform::AppsFlyerValues;

class AttributionService : public BaseService {
  ENGINE_OBJECT(AttributionService, BaseService)
 public:
  virtual void SendEvent(const std::string& eventName, const AttributionValues& values) = 0;
  // The first registered service that is an attribution service, or null.
  static AttributionService* Find();
  // Sends through the registered attribution service; without one, writes
  // one SDK log line naming the event that was not sent.
  static void Send(const std::string& eventName, const AttributionValues& values = {});
};

}  // namespace sdk
