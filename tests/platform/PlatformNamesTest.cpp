// The texts the stand-ins log and answer for their named values:
// notification states, dependency answers, value sources, mediation
// networks, haptic pulses and the permission answers of the services file.
#include "platform/AppsFlyer.h"
#include "platform/Firebase.h"
#include "platform/Haptics.h"
#include "platform/Notifications.h"
#include "platform/Services.h"
#include "engine/core/Log.h"
#include "support/EnumTexts.h"

using namespace platform;

namespace {

// Each call lists the values of one enum with their exact texts. The last argument is a text that
// belongs to none of them, often a near miss in spelling or letter case.
TEST(PlatformNamesTest, EveryNameHasItsText) {
  ExpectEnumTexts<NotificationStatus>(
      "NotificationStatus",
      {{NotificationStatus::Unavailable, "Unavailable"}, {NotificationStatus::Unknown, "Unknown"},
       {NotificationStatus::Scheduled, "Scheduled"}, {NotificationStatus::Delivered, "Delivered"}},
      "Pending");
  // UnavailableUpdaterequired has a small r in both the enum and its text, and the form with a
  // capital R is the foreign one.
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
  // The lower-case form is not this enum's text, although the attribution test passes it as the
  // free-text network name beside ApplovinMax.
  ExpectEnumTexts<MediationNetwork>(
      "MediationNetwork",
      {{MediationNetwork::ApplovinMax, "ApplovinMax"}, {MediationNetwork::GoogleAdMob, "GoogleAdMob"},
       {MediationNetwork::IronSource, "IronSource"}},
      "applovinmax");
  // Here and for the permission answers the texts start with a small letter, unlike the enum
  // names, so the enum's own spelling is the foreign text.
  ExpectEnumTexts<HapticPulse::Kind>(
      "HapticPulse::Kind", {{HapticPulse::Kind::Vibrate, "vibrate"}, {HapticPulse::Kind::Pop, "pop"}}, "Pop");
  ExpectEnumTexts<PermissionAnswer>("PermissionAnswer",
                                    {{PermissionAnswer::Granted, "granted"},
                                     {PermissionAnswer::Denied, "denied"},
                                     {PermissionAnswer::DeniedAndDontAskAgain, "deniedAndDontAskAgain"}},
                                    "Granted");
}

TEST(PlatformNamesTest, HapticPulsesAreLoggedByKind) {
  // There is no fixture to reset the services here, so the test clears the recorded pulses itself,
  // before and after.
  Haptics::Reset();
  // Must exist before the pulses, since it counts what is logged from then on.
  engine::LogCapture log;
  Haptics::Pop();
  Haptics::Vibrate(30);
  // Pop() takes no length and is logged with its fixed 50 ms, while Vibrate() logs the length it
  // was given.
  EXPECT_EQ(log.Count(engine::LogType::Log, "Haptics: pop 50 ms"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Haptics: vibrate 30 ms"), 1);
  Haptics::Reset();
}

}  // namespace
