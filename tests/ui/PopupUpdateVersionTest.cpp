// The update-version popup: when the version check opens it, its texts and
// buttons, and the pop-in while the game is paused.
#include "foundation/FoundationFixture.h"
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/NotificationCenter.h"
#include "platform/EventLog.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/popup/PopupManager.h"

using namespace game;

namespace {

// Sets remote version numbers, runs the version check and inspects the popup it opens or leaves
// closed. Remote versions are given relative to local, the build's own code read in SetUp, so the
// tests hold for whatever build they run in. The popup and the manager live in static instances,
// which TearDown clears before the base fixture ends. Frames moves the animations on, while
// SentEvent also waits in wall-clock time, because events are logged from another thread.
class PopupTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    local = BuildConfigs::NullableInstance()->GetVersionCode();
  }
  void TearDown() override {
    PopupUpdateVersion::instance = nullptr;
    PopupManager::instance = nullptr;
    FoundationTest::TearDown();
  }
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) world->Step(dt);
  }
  // False also when no popup was ever made, so it can be asked after a check that opened nothing.
  // A hidden popup counts as not showing because its backdrop is off.
  bool Showing() {
    auto* p = PopupUpdateVersion::instance.get();
    return p && p->gameObject()->activeInHierarchy() && p->popupBG && p->popupBG->gameObject()->activeSelf();
  }
  // Studio events are booked on a worker thread: frames run until the event
  // reaches the vendor log, for at most two real seconds.
  bool SentEvent(const std::string& name) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The log is read before the deadline is looked at, so an event already written is found
    // without waiting. The quotes around the name stop it from matching inside a longer event
    // name.
    do {
      for (auto& line : platform::EventLog::ReadLines())
        if (line.find("\"" + name + "\"") != std::string::npos) return true;
      world->Step(0.02f);
      // Lets the worker thread run; stepping frames alone would not give it time.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
  int local = 0;
};

TEST_F(PopupTest, OpensOnlyForBuildsOlderThanTheNewestVersion) {
  struct Case {
    int newestOffset;  // remote "newest_version" - build code; 0 with `unset` leaves the default
    bool unset;
    bool opens;
  } cases[] = {{1, false, true}, {0, false, false}, {-5, false, false}, {0, true, local < 10010101}};
  // A popup opens when the build is strictly older: newest = local + 1 opens it, newest = local
  // does not. With the key deleted the check falls back to 10010101, so that row's result depends
  // on the build.
  for (auto& c : cases) {
    if (!c.unset) SetRemoteInt("newest_version", local + c.newestOffset);
    else engine::PlayerPrefs::DeleteKey("remote_value_newest_version");
    // Otherwise the line logged for an earlier case could satisfy this one.
    log.Clear();
    PopupUpdateVersion::CheckShow(nullptr, nullptr);
    int newest = c.unset ? 10010101 : local + c.newestOffset;
    EXPECT_TRUE(log.Contains("Check version: -local:" + std::to_string(local) + " -newest: " + std::to_string(newest)));
    EXPECT_EQ(Showing(), c.opens) << c.newestOffset << " " << c.unset;
    // Removed at once, or Showing would still see this popup in a case that should open none.
    if (auto* p = PopupUpdateVersion::instance.get()) engine::Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(PopupTest, TextsLaterButtonAndClicks) {
  SetRemoteInt("newest_version", local + 1);
  SetRemoteString("update_version_msg", "Version 2 is out");
  int updates = 0, laters = 0;
  PopupUpdateVersion::CheckShow([&] { ++updates; }, [&] { ++laters; });
  auto* p = PopupUpdateVersion::instance.get();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->gameObject()->name(), "PopupUpdateVersion");
  EXPECT_EQ(p->m_LbMsg->text, "Version 2 is out");
  EXPECT_EQ(p->m_LbTitle->text, "New Update Available!");
  EXPECT_EQ(p->m_LbBtnUpdate->text, "Update Now!");
  EXPECT_EQ(p->m_LbBtnLater->text, "Later");
  EXPECT_TRUE(p->m_BtnLater->gameObject()->activeSelf());
  // Read before any frame has run: the show itself must register the popup's order.
  EXPECT_EQ(PopupManager::getInstance()->m_LastSortingOrder, 800);
  Frames(2);

  p->m_BtnUpdate->onClick.Invoke();
  EXPECT_EQ(updates, 1);
  ASSERT_FALSE(engine::Application::OpenedURLs().empty());
  EXPECT_EQ(engine::Application::OpenedURLs().back(),
            "https://play.google.com/store/apps/details?id=" + engine::Application::identifier);
  EXPECT_TRUE(Showing());  // update keeps the popup open

  p->m_BtnLater->onClick.Invoke();
  EXPECT_EQ(laters, 1);
  // Twelve frames of 0.05 s make 0.6 s, enough for the hide to finish.
  Frames(12);
  EXPECT_FALSE(p->popupBG->gameObject()->activeSelf());
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(PopupManager::getInstance()->m_LastSortingOrder, 0);
  // Events are checked last because SentEvent steps further frames, which would move the popup on
  // between the earlier checks.
  EXPECT_TRUE(SentEvent("update_version_show"));
  EXPECT_TRUE(SentEvent("update_version_click"));
  EXPECT_TRUE(SentEvent("update_version_cancel"));
}

TEST_F(PopupTest, TooOldBuildsCanOnlyUpdate) {
  SetRemoteInt("newest_version", local + 10);
  // The build is below the supported minimum by one, which takes the Later button away; being
  // older than the newest version alone leaves it visible.
  SetRemoteInt("min_version_support", local + 1);
  PopupUpdateVersion::CheckShow(nullptr, nullptr);
  ASSERT_TRUE(Showing());
  EXPECT_FALSE(PopupUpdateVersion::instance->m_BtnLater->gameObject()->activeSelf());
}

TEST_F(PopupTest, PopsInWhilePausedAndOnTheBusEvent) {
  SetRemoteInt("newest_version", local + 1);
  engine::Time::timeScale = 0;
  // The result is unused: the manager has to exist before the notification is posted in order to
  // react to it.
  GameConfigManager::getInstance();
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnFirebaseInitComplete");
  ASSERT_TRUE(Showing());
  auto* p = PopupUpdateVersion::instance.get();
  // No frame has run yet, so the pop-in still stands at its start.
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(0, 0, 0));
  Frames(10);  // 0.5 s of real time
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_NEAR(p->popupBG->color.a, 150.f / 255.f, 1e-3);
}

}  // namespace
