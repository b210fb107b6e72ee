// The texts the stand-ins log and answer for their named values:
// notification states, dependency answers, value sources and mediation
// networks.
#include "platform/AppsFlyer.h"
#include "platform/Firebase.h"
#include "platform/Notifications.h"
#include "support/EnumTexts.h"

using namespace platform;

namespace {

TEST(PlatformNamesTest, EveryNameHasItsText) {
  ExpectEnumTexts<NotificationStatus>(
      "NotificationStatus",
      {{NotificationStatus::Unavailable, "Unavailable"}, {NotificationStatus::Unknown, "Unknown"},
       {NotificationStatus::Scheduled, "Scheduled"}, {NotificationStatus::Delivered, "Delivered"}},
      "Pending");
  ExpectEnumTexts<DependencyStatus>(
      "DependencyStatus",
      {{DependencyStatus::Available, "Available"}, {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
       {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
       {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
       {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
       {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
       {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
       {DependencyStatus::UnavailableOther, "UnavailableOther"}},
      "UnavailableUpdateRequired");
  ExpectEnumTexts<ValueSource>(
      "ValueSource",
      {{ValueSource::StaticValue, "StaticValue"}, {ValueSource::DefaultValue, "DefaultValue"},
       {ValueSource::RemoteValue, "RemoteValue"}},
      "Remote");
  ExpectEnumTexts<MediationNetwork>(
      "MediationNetwork",
      {{MediationNetwork::ApplovinMax, "ApplovinMax"}, {MediationNetwork::GoogleAdMob, "GoogleAdMob"},
       {MediationNetwork::IronSource, "IronSource"}},
      "applovinmax");
}

}  // namespace
