/*
 * Builds localised reminder texts and schedules them with Android's notification centre. The first
 * session sends the welcome, daily and later series in turn, while an ordinary session start sends
 * only the daily one. The daily and later series both end in SendNotification, which decides
 * between updating a known id and scheduling a new one. The channel is registered when the manager
 * wakes, and the static entry points fetch the manager first, so it is there before anything is
 * sent. The permission helper at the end is separate and holds no state.
 */
#include "foundation/application/LocalNotificationMgr.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/utils/LanguageUtils.h"
#include "platform/Android.h"
#include "platform/Notifications.h"

namespace game {

namespace {

// One reminder's title and message, each as a localisation key with the English text used as its
// fallback. The pointers refer to string literals, so nothing has to be freed.
struct NotiText {
  const char* titleKey;
  const char* titleDefault;
  const char* msgKey;
  const char* msgDefault;
};

// The daily-reward reminders, ids 1002 to 1007 in order.
constexpr NotiText kDaily[] = {
    {"noti_daily_2_title", "Open the game to claim your daily rewards!", "noti_daily_2_msg",
     "Your daily rewards are available! get in and pick it up!"},
    {"noti_daily_3_title", "Oops! You have an unclaimed daily reward!", "noti_daily_3_msg", "Let's find out what it is!"},
    {"noti_daily_4_title", "Uh-oh, your daily rewards will expire soon!", "noti_daily_4_msg",
     "Come and get it before it expires."},
    {"noti_daily_5_title", "Check your daily rewards at once!", "noti_daily_5_msg",
     "Quickly now! your presence is required!"},
    {"noti_daily_6_title", "From: Daily Rewards Inc.", "noti_daily_6_msg", "Dear friend, you have an unclaimed rewards!"},
    {"noti_daily_7_title", "Rewards accumulated.", "noti_daily_7_msg", "Come check them out now!"},
};

// The later reminders by index (day mod 7).
constexpr NotiText kLater[] = {
    {"noti_daily_reward_1_title", "Open the game to claim your daily rewards!", "noti_daily_reward_1_msg",
     "Your daily rewards are available! get in and pick it up!"},
    {"noti_daily_reward_2_title", "Open the game to claim your daily rewards!", "noti_daily_reward_2_msg",
     "Your daily rewards are available! get in and pick it up!"},
    {"noti_daily_reward_3_title", "Oops! You have an unclaimed daily reward!", "noti_daily_reward_3_msg",
     "Let's find out what it is!"},
    {"noti_daily_reward_4_title", "Uh-oh, your daily rewards will expire soon!", "noti_daily_reward_4_msg",
     "Come and get it before it expires."},
    {"noti_daily_reward_5_title", "Hey you! Check your daily rewards at once!", "noti_daily_reward_5_msg",
     "Quickly now! your presence is required!"},
    {"noti_daily_reward_6_title", "From: Daily Rewards Inc.", "noti_daily_reward_6_msg",
     "Dear friend, you have an unclaimed rewards!"},
    {"noti_daily_reward_7_title", "Rewards accumulated.", "noti_daily_reward_7_msg", "Come check them out now!"},
};

// The language is looked up at scheduling time, so a reminder already scheduled keeps its old text
// until it is scheduled again.
std::string Text(const char* key, const char* fallback) {
  return LanguageUtils::GetLocalizeString(key, fallback, LanguageCategory::Notification);
}

// Registration and sending both take the id from here. They must agree, since Android 8 and later
// do not show a notification whose channel does not exist.
std::string ChannelId() { return engine::Application::identifier; }

platform::AndroidNotification Build(const std::string& title, const std::string& msg, int delayMinutes) {
  platform::AndroidNotification n;
  n.Title = title;
  n.Text = msg;
  // The fire time is absolute, counted from the moment of the call; a delay of 0 means now.
  n.FireTime = engine::Time::Now() + std::chrono::minutes(delayMinutes);
  return n;
}

}  // namespace

void LocalNotificationMgr::Awake() {
  // A duplicate manager stops here, so only the kept one registers the channel.
  if (!KeepFirst()) return;
  InitLocalNotification();
}

void LocalNotificationMgr::InitLocalNotification() {
  platform::AndroidNotificationChannel channel;
  channel.Id = ChannelId();
  channel.Name = engine::Application::productName;
  channel.Description = "Notification Channel " + engine::Application::productName;
  channel.Importance = 3;
  platform::AndroidNotificationCenter::RegisterNotificationChannel(channel);
}

void LocalNotificationMgr::SendFirstSessionNotifications(bool /*test*/) {
  // Fetched once before the three sends, which creates the manager if needed and so registers the
  // channel first.
  LocalNotificationMgr* mgr = getInstance();
  mgr->SendWelcome();
  mgr->SendDailyReminders(false);
  mgr->SendLaterReminders();
}

void LocalNotificationMgr::SendNotiSessionStart(bool test) { getInstance()->SendDailyReminders(test); }

void LocalNotificationMgr::SendWelcome() {
  std::string title = Text("noti_welcome_title", "Thank you for playing the game!");
  std::string msg = Text("noti_welcome_msg", "Check the mailbox for some gifts to start your journey!");
  engine::Debug::Log("Send welcome noti:" + title + " - " + msg);
  // Sent without an explicit id, unlike the reminders, so a later call has no id here by which to
  // update it.
  platform::AndroidNotificationCenter::SendNotification(Build(title, msg, 0), ChannelId());
}

void LocalNotificationMgr::SendDailyReminders(bool test) {
  // The loop relies on Day2 to Day7 being consecutive and on kDaily having one row for each, in
  // the same order; a new day needs both.
  for (int id = static_cast<int>(NotiType::Day2); id <= static_cast<int>(NotiType::Day7); ++id) {
    const NotiText& t = kDaily[id - static_cast<int>(NotiType::Day2)];
    // Counting from Welcome (1001) makes the id give the delay: Day2 is 1 day or 1440 minutes, and
    // Day7 is 6 days or 8640 minutes. The test flag makes all of them due at once.
    int delay = test ? 0 : (id - static_cast<int>(NotiType::Welcome)) * kMinutesPerDay;
    SendNotification(id, Text(t.titleKey, t.titleDefault), Text(t.msgKey, t.msgDefault), delay, id, false);
  }
}

void LocalNotificationMgr::SendLaterReminders() {
  for (int day : kLaterReminderDays) {
    // The remainder is 0 to 6, which always fits the seven rows of kLater. Day 10 gives row 3, id
    // 4 and a delay of 9 days, or 12,960 minutes.
    int index = day % 7;
    // Ids 1 to 7 stay clear of the daily series, which uses 1002 to 1007.
    int id = index + 1;
    const NotiText& t = kLater[index];
    SendNotification(id, Text(t.titleKey, t.titleDefault), Text(t.msgKey, t.msgDefault), (day - 1) * kMinutesPerDay,
                     id, false);
  }
}

void LocalNotificationMgr::SendNotification(int noti_id, const std::string& title, const std::string& msg,
                                            int delayMinutes, int customLayout, bool /*shouldCustomLayout*/) {
  engine::Debug::Log("Send noti: title: " + title + "-msg:" + msg + "-delayMinutes:" + std::to_string(delayMinutes) +
                     "-layout:" + std::to_string(customLayout));
  platform::AndroidNotification n = Build(title, msg, delayMinutes);
  using platform::AndroidNotificationCenter;
  // Unknown means the platform has no notification under this id, so a new one is sent with that
  // id. Any other status takes the update path, which is how repeated session starts move the
  // daily reminders forward instead of adding more.
  if (AndroidNotificationCenter::CheckScheduledNotificationStatus(noti_id) != platform::NotificationStatus::Unknown)
    AndroidNotificationCenter::UpdateScheduledNotification(noti_id, n, ChannelId());
  else
    AndroidNotificationCenter::SendNotificationWithExplicitID(n, ChannelId(), noti_id);
}

int NativeAndroidHelper::GetAndroidSDKLevel() {
  // The class handle is released when it goes out of scope.
  platform::AndroidJavaClass version("android.os.Build$VERSION");
  // SDK_INT is a static field of the Java class, so no Java object is needed to read it.
  return version.GetStatic<int>("SDK_INT");
}

void NativeAndroidHelper::RequestNotificationPermission() {
  // Android made this a runtime permission at API level 33. The level is tested first, so older
  // systems are neither queried nor asked.
  if (GetAndroidSDKLevel() > 32 &&
      !platform::Permission::HasUserAuthorizedPermission(platform::Permission::PostNotifications))
    platform::Permission::RequestUserPermission(platform::Permission::PostNotifications, {});
}

ENGINE_REGISTER(LocalNotificationMgr)

}  // namespace game
