#pragma once
// What the SDK core needs of the attribution service: sending an event with
// text values. The attribution wrapper derives from it; callers find it with
// AttributionService::Find() and report when there is none.
#include <map>
#include <string>

#include "sdk/core/BaseService.h"

namespace sdk {

class AttributionService : public BaseService {
  ENGINE_OBJECT(AttributionService, BaseService)
 public:
  virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) = 0;
  // The first registered service that is an attribution service, or null.
  static AttributionService* Find();
  // Sends through the registered attribution service; without one, writes
  // one SDK log line naming the event that was not sent.
  static void Send(const std::string& eventName, const std::map<std::string, std::string>& values = {});
};

}  // namespace sdk
