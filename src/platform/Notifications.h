#pragma once
// Local-notification stand-in in the shape of Android's notification
// centre: a channel, notifications scheduled by id (a later one with the same
// id replaces the earlier), cancel, status. Kept in
// "<data folder>/notifications.json", written atomically. A damaged or
// unreadable file is moved aside under a name of its own (or, when it cannot
// be moved, kept as it is and not saved over); an entry out of range is
// reported and dropped, the rest kept. Main thread only.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace platform {

struct AndroidNotificationChannel {
  std::string Id, Name, Description;
  int Importance = 3;
};

struct AndroidNotification {
  std::string Title, Text;
  std::chrono::system_clock::time_point FireTime;
};

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
ENGINE_ENUM(NotificationStatus, {NotificationStatus::Unavailable, "Unavailable"},
            {NotificationStatus::Unknown, "Unknown"}, {NotificationStatus::Scheduled, "Scheduled"},
            {NotificationStatus::Delivered, "Delivered"})

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  AndroidNotification notification;
};

class AndroidNotificationCenter {
 public:
  static void RegisterNotificationChannel(const AndroidNotificationChannel& channel);
  static std::vector<AndroidNotificationChannel> Channels();
  // Schedules under an id the centre chooses, the next one not in use;
  // returns it (-1 when refused).
  static int SendNotification(const AndroidNotification& n, const std::string& channelId);
  static bool SendNotificationWithExplicitID(const AndroidNotification& n, const std::string& channelId, int id);
  static bool UpdateScheduledNotification(int id, const AndroidNotification& n, const std::string& channelId);
  static void CancelNotification(int id);
  static void CancelScheduledNotification(int id);
  static void CancelAllNotifications();
  // Scheduled before its fire time (the engine's wall clock), Delivered after,
  // Unknown for an id that is not kept.
  static NotificationStatus CheckScheduledNotificationStatus(int id);
  static std::vector<ScheduledNotification> Notifications();  // by fire time
  // One line per channel and notification, for `game --notifications`.
  static std::string ListAsText();
  static std::string Path();
  static void Reset();  // forgets the in-memory copy; the file is read again on next use
};

}  // namespace platform
