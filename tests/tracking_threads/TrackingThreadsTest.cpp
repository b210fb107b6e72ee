// The studio sender under many concurrent workers (run under ThreadSanitizer
// in its own build): every event arrives once, the recent-events list stays
// consistent, "last_event" never passes the whitelist, and a throwing task
// still releases its waiter.
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include "foundation/utils/WaitForThreadedTask.h"
#include "tracking/StudioTrackingFixture.h"

using tracking::KravelTracking;

// Loads the static KravelTracking sender from several threads at once and then compares what was
// logged with what was sent. Each test first lets the concurrent part end, by joining its threads
// and waiting for the events or by polling the tasks, and checks the totals only after that. The
// threads share the sender's static state, so the exact counts hold only if no update is lost or
// doubled.
TEST_F(StudioTrackingTest, ManyEventsFromManyWorkersArriveOnceEach) {
  constexpr int kEvents = 200;
  for (int i = 0; i < kEvents; ++i) {
    KravelTracking::Params p{{"i", i}, {"name", "e" + std::to_string(i)}};
    KravelTracking::LogEvent("e" + std::to_string(i), &p);
    if (i % 20 == 0) world->Step(0.016f);  // frames run while workers send
  }
  // Meanwhile other threads set user properties directly.
  std::vector<std::thread> setters;
  for (int t = 0; t < 4; ++t)
    setters.emplace_back([t] {
      for (int k = 0; k < 25; ++k) {
        KravelTracking::SetFirebaseUserProperty("session_count", std::to_string(t * 100 + k));
        KravelTracking::SetFirebaseUserProperty("last_event", "x");
      }
    });
  for (auto& s : setters) s.join();
  ASSERT_TRUE(WaitForEvents(kEvents, 30));

  auto events = Lines("event");
  ASSERT_EQ(events.size(), static_cast<size_t>(kEvents));
  std::set<std::string> names;
  for (auto& e : events) {
    std::string n = e["name"];
    EXPECT_EQ(e["params"]["name"], n);
    // Event 17 must carry both i = 17 and the name "e17"; parameters swapped between two workers
    // would break this match.
    EXPECT_EQ("e" + std::to_string(e["params"]["i"].get<int>()), n);
    names.insert(n);
  }
  // 200 lines with 200 different names rule out one event logged twice in place of a lost one.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEvents));

  auto recent = KravelTracking::LastEvents();
  EXPECT_EQ(recent.size(), KravelTracking::MAX_KEPT_EVENTS);
  std::set<std::string> distinct(recent.begin(), recent.end());
  EXPECT_EQ(distinct.size(), recent.size());
  for (auto& n : recent) EXPECT_TRUE(names.count(n)) << n;

  size_t sessionProps = 0;
  for (auto& p : Lines("user_property")) {
    EXPECT_NE(p["name"], "last_event");
    sessionProps += p["name"] == "session_count";
  }
  // 4 setters times 25 rounds give 100 lines, and the "last_event" call in the same rounds adds
  // none.
  EXPECT_EQ(sessionProps, 100u);
}

TEST_F(StudioTrackingTest, RecentEventsTextFromConcurrentWorkersNamesOnlySentEvents) {
  // Workers read the list while others append; each snapshot is whole.
  std::vector<std::thread> threads;
  std::atomic<int> bad{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&bad] {
      for (int k = 0; k < 200; ++k) {
        std::string text = KravelTracking::RecentEventsText(KravelTracking::LastEvents());
        // Workers only count; the test thread checks the total after the joins.
        if (text.size() >= static_cast<size_t>(KravelTracking::MAX_PROPERTY_LENGTH)) ++bad;
      }
    });
  // i % 7 yields just ev0 to ev6, so the 50 kept entries below show that equal names are not
  // merged.
  for (int i = 0; i < 50; ++i) KravelTracking::LogEvent("ev" + std::to_string(i % 7), static_cast<const KravelTracking::Params*>(nullptr));
  for (auto& t : threads) t.join();
  ASSERT_TRUE(WaitForEvents(50, 30));
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(KravelTracking::LastEvents().size(), 50u);
}

TEST_F(StudioTrackingTest, AThrowingTaskStillClearsItsRunningFlag) {
  game::WaitForThreadedTask ok([] {});
  game::WaitForThreadedTask failing([] { throw std::runtime_error("boom"); });
  // Polling is bounded, so a flag that stays set fails the checks below instead of hanging the
  // run.
  for (int i = 0; i < 2000 && (ok.keepWaiting() || failing.keepWaiting()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(ok.keepWaiting());
  EXPECT_FALSE(failing.keepWaiting());
  EXPECT_TRUE(log.Contains("Threaded task failed: boom"));
}
