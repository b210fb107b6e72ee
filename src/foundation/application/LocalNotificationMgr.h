#pragma once
// The local notifications that bring the player back: a welcome notification
// at the first session, six daily-reward reminders over the following six
// days (rescheduled at every start) and reminders between day 8 and day 30.
// All go through the platform's notification centre on one channel; a later
// notification with a known id replaces the earlier one. Texts are localised
// with English defaults.
#include <string>

#include "foundation/application/SingletonObject.h"

namespace game {

enum class NotiType {
  Default = 1000, Welcome = 1001, Day2 = 1002, Day3 = 1003, Day4 = 1004, Day5 = 1005, Day6 = 1006, Day7 = 1007,
  Day8 = 1008, Patrol = 1009, SilverChest = 1010, GoldenChest = 1011, Stamina1 = 1012, Stamina2 = 1013,
  Stamina3 = 1014, FreeRuby1 = 1015, FreeRuby2 = 1016, FreeRuby3 = 1017
};

class LocalNotificationMgr : public SingletonObject<LocalNotificationMgr> {
  ENGINE_OBJECT(LocalNotificationMgr, engine::Script)
 public:
  static constexpr int kMinutesPerDay = 1440;
  // Days after the first session that get a later reminder.
  static constexpr int kLaterReminderDays[] = {8, 10, 12, 15, 18, 22, 26, 30};

  // A new manager registers the channel when it wakes.
  static LocalNotificationMgr* getInstance() { return SingletonObject::getInstance("LocalNotificationMgr"); }

  // The welcome notification now, the six daily-reward reminders and the
  // later reminders, all with their real delays (`test` is not used).
  static void SendFirstSessionNotifications(bool test);
  // The six daily-reward reminders, 1 to 6 days from now (at once with `test`).
  static void SendNotiSessionStart(bool test);

  // Schedules under `noti_id`, or updates the notification the platform
  // already knows under it. `customLayout` only appears in the log line.
  void SendNotification(int noti_id, const std::string& title, const std::string& msg, int delayMinutes,
                        int customLayout, bool shouldCustomLayout);
  void InitLocalNotification();

  void Awake() override;

 private:
  void SendWelcome();
  void SendDailyReminders(bool test);
  void SendLaterReminders();
};

// The two Android operations the start-up needs.
class NativeAndroidHelper {
 public:
  // The OS API level ("SDK_INT" of "android.os.Build$VERSION").
  static int GetAndroidSDKLevel();
  // Asks for the notification permission on API levels above 32 when the
  // player has not granted it.
  static void RequestNotificationPermission();
};

}  // namespace game
