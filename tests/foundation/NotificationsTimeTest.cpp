// Local notifications (welcome, daily and later reminders, the permission),
// the time manager and the main-thread queue.
#include <thread>

#include "foundation/FoundationFixture.h"
#include "engine/localization/LocalizationManager.h"
#include "foundation/application/LocalNotificationMgr.h"
#include "foundation/application/MainThreadExecutor.h"
#include "foundation/application/MyTimeManager.h"

using namespace game;
using platform::AndroidNotificationCenter;

namespace {

// Checks the reminder schedule, the permission request, the main-thread queue and the time manager
// against the simulated platform and the world's clock. Notification tests schedule through
// LocalNotificationMgr, then read back what the notification centre keeps, by id, with delays
// measured from the current time. Queue tests post actions and step the world, since nothing
// posted runs before a step. Both fixtures clear the static instance pointers before the base
// teardown, so no test starts with the object of another.
class NotificationsTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    engine::LocalizationManager::Reset();
  }
  void TearDown() override {
    LocalNotificationMgr::instance = nullptr;
    engine::LocalizationManager::Reset();
    FoundationTest::TearDown();
  }
  // Minutes from now to each kept notification's fire time, by id.
  std::map<int, long> DelaysById() {
    std::map<int, long> out;
    // The cast cuts off towards zero, so a delay just short of a day reads 1439 instead of 1440;
    // the checks therefore allow one minute either way.
    for (auto& n : AndroidNotificationCenter::Notifications())
      out[n.id] = std::chrono::duration_cast<std::chrono::minutes>(n.notification.FireTime - engine::Time::Now()).count();
    return out;
  }
  const platform::ScheduledNotification* Find(int id) {
    // The result points at this one static copy, so it holds only until the next successful call
    // overwrites it. An unknown id gives null.
    static platform::ScheduledNotification copy;
    for (auto& n : AndroidNotificationCenter::Notifications())
      if (n.id == id) return &(copy = n);
    return nullptr;
  }
};

TEST_F(NotificationsTest, FirstSessionSchedulesWelcomeDailyAndSurvivingLaterReminders) {
  // Translated in the notification category; the others keep their defaults.
  WriteAsset("Localization/Languages.json", R"({"default": "en", "languages": [{"code": "en", "name": "English"}]})");
  WriteAsset("Localization/en.json", R"({"Notification": {"noti_daily_3_title": "Your reward waits"}})");
  LocalNotificationMgr::SendFirstSessionNotifications(false);

  auto channels = AndroidNotificationCenter::Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].Id, engine::Application::identifier);
  EXPECT_EQ(channels[0].Name, engine::Application::productName);
  EXPECT_EQ(channels[0].Description, "Notification Channel " + engine::Application::productName);
  EXPECT_EQ(channels[0].Importance, 3);

  struct Expected {
    int id;
    int day;  // fire time in days from now
    const char* title;
  } expected[] = {
      {1002, 1, "Open the game to claim your daily rewards!"},
      {1003, 2, "Your reward waits"},
      {1004, 3, "Uh-oh, your daily rewards will expire soon!"},
      {1005, 4, "Check your daily rewards at once!"},
      {1006, 5, "From: Daily Rewards Inc."},
      {1007, 6, "Rewards accumulated."},
      // Later reminders: the ids repeat, and a later one replaces an earlier.
      {4, 9, "Uh-oh, your daily rewards will expire soon!"},  // day 10
      {5, 17, "Hey you! Check your daily rewards at once!"},   // day 18
      {2, 21, "Open the game to claim your daily rewards!"},   // day 22
      {6, 25, "From: Daily Rewards Inc."},                     // day 26
      {3, 29, "Oops! You have an unclaimed daily reward!"},    // day 30
  };
  auto delays = DelaysById();
  // Eleven listed ids and the welcome make twelve. The map is keyed by id, so this also shows that
  // the welcome's id collides with none of the others.
  ASSERT_EQ(delays.size(), std::size(expected) + 1);  // and the welcome
  for (const auto& e : expected) {
    SCOPED_TRACE(e.id);
    auto* n = Find(e.id);
    ASSERT_TRUE(n);
    // Days become minutes: id 1003 on day 2 is due in 2 * 1440 = 2880, the delay that the log line
    // checked at the end also carries.
    EXPECT_NEAR(delays[e.id], e.day * 1440L, 1);
    EXPECT_EQ(n->notification.Title, e.title);
    EXPECT_EQ(n->channelId, engine::Application::identifier);
  }
  // The welcome is looked up by its title, because the test fixes no id for it. It has to occur
  // exactly once and be due at once.
  int welcomes = 0;
  for (auto& n : AndroidNotificationCenter::Notifications()) {
    if (n.notification.Title != "Thank you for playing the game!") continue;
    ++welcomes;
    EXPECT_EQ(n.notification.Text, "Check the mailbox for some gifts to start your journey!");
    EXPECT_NEAR(delays[n.id], 0, 1);
  }
  EXPECT_EQ(welcomes, 1);
  EXPECT_TRUE(log.Contains("Send welcome noti:Thank you for playing the game! - Check the mailbox"));
  EXPECT_TRUE(log.Contains("Send noti: title: Your reward waits-msg:Let's find out what it is!-delayMinutes:2880-layout:1003"));
}

TEST_F(NotificationsTest, LaterStartsCountTheDailyRemindersFromTheLatestStart) {
  LocalNotificationMgr::SendFirstSessionNotifications(false);
  // Taken before the second start, which must replace the daily reminders under their ids and not
  // add to them.
  size_t count = AndroidNotificationCenter::Notifications().size();
  world->AdvanceBackground(3 * 3600.0);  // a start three hours later
  LocalNotificationMgr::SendNotiSessionStart(false);
  EXPECT_EQ(AndroidNotificationCenter::Notifications().size(), count);
  auto delays = DelaysById();
  // Measured from the later start, the delays are full days again: id 1002 is due in 1440 minutes,
  // id 1007 in 8640.
  for (int id = 1002; id <= 1007; ++id) EXPECT_NEAR(delays[id], (id - 1001) * 1440L, 1) << id;
  // This one keeps its fire time, so three hours nearer means 41760 - 180 = 41580 minutes.
  EXPECT_NEAR(delays[3], 29 * 1440L - 180, 1);  // the later reminders stay where they were

  // With true the six daily reminders fall due immediately instead of one to six days ahead.
  LocalNotificationMgr::SendNotiSessionStart(true);
  delays = DelaysById();
  for (int id = 1002; id <= 1007; ++id) EXPECT_NEAR(delays[id], 0, 1) << id;
}

TEST_F(NotificationsTest, PermissionIsAskedOnlyAboveApiLevel32WhenNotGranted) {
  struct Case {
    int sdk;
    bool granted;
    int requests;
  } cases[] = {{31, false, 0}, {32, false, 0}, {33, false, 1}, {34, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sdk);
    // Sets the request count back to zero; without it the request made at level 33 would still be
    // counted in the case after it.
    platform::ResetAll();
    platform::ServicesConfig config;
    config.device.sdkInt = c.sdk;
    config.device.notificationPermissionGranted = c.granted;
    platform::Services::Set(config);
    EXPECT_EQ(NativeAndroidHelper::GetAndroidSDKLevel(), c.sdk);
    NativeAndroidHelper::RequestNotificationPermission();
    // Android asks for this permission at run time from API level 33 on, so 32 and 33 are the two
    // sides of the boundary. At 34 the permission is already granted and no request may follow.
    EXPECT_EQ(platform::Permission::RequestCount(), c.requests);
  }
}

// ---- time manager and main-thread queue ----------------------------------------

class QueueTest : public FoundationTest {
 protected:
  void TearDown() override {
    // Waiting actions capture locals of the test by reference, so they must not outlive it and run
    // in a later one.
    MainThreadExecutor::ClearQueue();
    MainThreadExecutor::instance = nullptr;
    MyTimeManager::instance = nullptr;
    FoundationTest::TearDown();
  }
};

TEST_F(QueueTest, ActionsFromAWorkerRunInOrderInTheNextFrame) {
  MainThreadExecutor::Initialize();
  ASSERT_TRUE(MainThreadExecutor::IsActive());
  std::vector<int> ran;
  std::thread worker([&] {
    MainThreadExecutor::ExecuteInUpdate([&] { ran.push_back(1); });
    MainThreadExecutor::ExecuteInUpdate(nullptr);  // an empty action is passed over
    MainThreadExecutor::ExecuteInUpdate([&] { ran.push_back(2); });
  });
  // Joined before the check, so both actions are surely queued and an empty `ran` proves that the
  // worker ran neither itself. The vector needs no lock, as only the step below fills it.
  worker.join();
  EXPECT_TRUE(ran.empty());
  world->Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(QueueTest, AnActionQueuedByAnActionRunsOneFrameLater) {
  MainThreadExecutor::Initialize();
  std::vector<int64_t> frames;
  engine::Delegate<> events;
  events.Add([&] {
    frames.push_back(engine::Time::frameCount);
    // Queued while the queue is being worked off. If it ran in the same pass, `frames` would
    // already hold two entries after the first step.
    MainThreadExecutor::ExecuteInUpdate([&] { frames.push_back(engine::Time::frameCount); });
  });
  MainThreadExecutor::InvokeInUpdate(events);
  world->Step();
  ASSERT_EQ(frames.size(), 1u);
  world->Step();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(QueueTest, QueueAcrossThreadsUnderLoad) {
  MainThreadExecutor::Initialize();
  std::atomic<int> sum{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) MainThreadExecutor::ExecuteInUpdate([&] { ++sum; });
    });
  // Stepping while the workers still post makes adding and draining overlap.
  for (int f = 0; f < 20; ++f) world->Step();
  for (auto& w : workers) w.join();
  // Picks up whatever arrived after the twentieth frame. One step is enough because these actions
  // queue nothing further: 4 * 250 = 1000.
  world->Step();
  EXPECT_EQ(sum.load(), 1000);
  EXPECT_EQ(MainThreadExecutor::Pending(), 0u);
}

TEST_F(QueueTest, TimeManagerWithoutServerTimeIsTheDeviceClock) {
  // Created before the clock moves, as the time since opening is counted from here and must come
  // to 90 seconds.
  auto* clock = MyTimeManager::getInstance();
  world->AdvanceBackground(90);
  auto [synced, now] = clock->GetTimeNow();
  EXPECT_TRUE(synced);
  EXPECT_EQ(now, engine::Time::Now());
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock->GetTimeFromOpenGame()).count(), 90);
  bool called = false;
  clock->LoadServerTime([&](bool ok, MyTimeManager::TimePoint t) {
    called = ok && t == engine::Time::Now();
  });
  // No step lies between the request and this check, so the callback has to run inside the call.
  EXPECT_TRUE(called);
  EXPECT_TRUE(clock->m_IsSyncTimeWithServer);
  engine::Application::SetPause(true);
  EXPECT_TRUE(log.Contains("Out Of App"));
  // Pausing withdraws the synced state that loading the server time had set.
  EXPECT_FALSE(clock->m_IsSyncTimeWithServer);
}

}  // namespace
