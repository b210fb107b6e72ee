// The message box, the loading blocker and the ad-break countdown, driven
// by taps and real time while the game is paused.
#include "PopupFixture.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupMessage.h"
#include "ui/setting/PopupSetting.h"

using namespace game;

namespace uitest {
namespace {

// Runs the message box, the loading blocker and the ad-break countdown with the time scale at
// zero, so that an overlay wrongly tied to game time would stand still and fail. The helpers
// reduce the state of box and blocker to yes or no. Most checks come in pairs just before and just
// after a moment at which something should change, so the lengths of the waits are part of what is
// tested. Callbacks append to a list or raise a counter, which shows their order and how often
// they ran.
class SystemPopupsTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    engine::Time::timeScale = 0;  // the game is paused: the overlays run on real time
  }
  // A box that was never created counts as closed. One that exists must both report itself as
  // showing and have its background active.
  bool BoxOpen() {
    auto* p = PopupMessage::instance.get();
    return p && p->IsShowing() && p->popupBG->gameObject()->activeSelf();
  }
  // Loading has two layers: the transparent background that catches taps, and the visible content
  // under m_Root. ContentShown builds on this check, so content without a blocker does not count.
  bool Blocking() { return PopupLoading::instance && PopupLoading::instance->bgTransparent->activeSelf(); }
  bool ContentShown() { return Blocking() && PopupLoading::instance->m_Root->activeSelf(); }
};

TEST_F(SystemPopupsTest, MessageBoxButtonsByTap) {
  using BP = PopupMessage::ButtonPosition;
  // show receives the list its callbacks write to, so each case starts with an empty one. The
  // expected titles differ because Show puts "Notice" in capitals, while Show2Btns leaves "Quit
  // game" as given.
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> show;
    const char* tap;  // "Left", "Right", "Middle"
    std::vector<std::string> want;
    bool openAfter;
    bool titleShown;
    std::string title;
  } cases[] = {
      {"one button", [](auto& r) { PopupMessage::Show("Saved", "Notice", "OK", [&r] { r.push_back("ok"); }, false); },
       "Middle", {"ok"}, false, true, "NOTICE"},
      {"no title", [](auto& r) { PopupMessage::Show("Saved", "", "OK", [&r] { r.push_back("ok"); }, false); }, "Middle",
       {"ok"}, false, false, ""},
      {"stays open", [](auto& r) { PopupMessage::Show("Wait", "Busy", "Retry", [&r] { r.push_back("retry"); }, true); },
       "Middle", {"retry"}, true, true, "BUSY"},
      {"two buttons, title as given",
       [](auto& r) {
         PopupMessage::Show2Btns("Leave?", "Quit game", "Stay", [&r] { r.push_back("stay"); }, "Leave",
                                 [&r] { r.push_back("leave"); }, BP::Left, false);
       },
       "Right", {"leave"}, false, true, "Quit game"},
      {"two buttons, title left as it was",
       [](auto& r) {
         PopupMessage::Show("x", "", "OK", nullptr, false);  // hides the title
         // This form takes no title and leaves the title object untouched, so it stays hidden from
         // the call before. The last argument, true, keeps the box open after the tap.
         PopupMessage::Show2Btns("Leave?", "Stay", [&r] { r.push_back("stay"); }, "Leave",
                                 [&r] { r.push_back("leave"); }, BP::Left, true);
       },
       "Left", {"stay"}, true, false, ""},
  };
  for (auto& c : cases) {
    std::vector<std::string> ran;
    c.show(ran);
    Seconds(0.5f);
    auto* p = PopupMessage::instance.get();
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->m_LbTitle->gameObject()->activeSelf(), c.titleShown) << c.name;
    if (c.titleShown) {
      EXPECT_EQ(p->m_LbTitle->text, c.title) << c.name;
    }
    engine::Button* b = std::string(c.tap) == "Left" ? p->m_BtnLeft.get()
                        : std::string(c.tap) == "Right" ? p->m_BtnRight.get() : p->m_BtnMiddle.get();
    // Checked before the tap, so that a wrong button layout is reported as such and not as a
    // callback that failed to run.
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << c.name;
    Tap(b);
    Seconds(0.5f);
    EXPECT_EQ(ran, c.want) << c.name;
    EXPECT_EQ(BoxOpen(), c.openAfter) << c.name;
    // Some cases leave the box open; hiding it and waiting gives the next case a closed one.
    PopupMessage::HidePopup();
    Seconds(0.5f);
  }
}

TEST_F(SystemPopupsTest, MessageBoxAndTheBanner) {
  PopupMessage::Show("Saved", "", "OK", nullptr, false);
  EXPECT_EQ(mrec, std::vector<bool>{false});  // the text box hides the banner first
  Seconds(0.5f);
  PopupMessage::instance->Show();  // the plain show brings it
  EXPECT_EQ(mrec.back(), true);
  PopupMessage::HidePopup();
  EXPECT_EQ(mrec.back(), false);
}

TEST_F(SystemPopupsTest, CannedBoxes) {
  PopupMessage::ShowNoInternetWithRetry([] {}, [] {});
  auto* p = PopupMessage::instance.get();
  EXPECT_EQ(p->m_LbMsg->text, "Please connect your device to internet and try again.");
  EXPECT_EQ(p->m_LbLeft->text, "RETRY");
  EXPECT_EQ(p->m_LbRight->text, "CANCEL");
  // The back key is tied to the right button, which is Cancel here, so going back does not retry.
  EXPECT_EQ(p->m_BackPressPosition, PopupMessage::ButtonPosition::Right);
  EXPECT_TRUE(p->disableHide);
  // Reuses the same box, so p stays valid and its texts are simply replaced.
  PopupMessage::ShowQuitGame();
  EXPECT_EQ(p->m_LbMsg->text, "Do you want to exit?");
  EXPECT_EQ(p->m_LbRight->text, "Exit Now");
  Seconds(0.5f);
  Tap(p->m_BtnRight.get());
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(SystemPopupsTest, LoadingBlocksAtOnceAndShowsItsContentAfterHalfASecond) {
  PopupLoading::Show("Loading");
  EXPECT_TRUE(Blocking());
  EXPECT_FALSE(ContentShown());
  EXPECT_EQ(PopupLoading::instance->m_LbMsg->text, "Loading");
  // 0.4 s is still short of the half second and the next wait makes it 0.6 s, so the content must
  // appear between the two checks.
  Seconds(0.4f);
  EXPECT_FALSE(ContentShown());
  Seconds(0.2f);
  EXPECT_TRUE(ContentShown());
  PopupLoading::Hide();
  // Hiding is delayed as well: the blocker is still up 0.1 s after Hide and gone by 0.3 s.
  Seconds(0.1f);
  EXPECT_TRUE(Blocking());
  Seconds(0.2f);
  EXPECT_FALSE(Blocking());
}

TEST_F(SystemPopupsTest, LoadingSwallowsTapsWhileItBlocks) {
  auto* setting = PopupSetting::getInstance();
  setting->Show();
  Seconds(0.5f);
  PopupLoading::Show("Loading");
  // Tapped right after Show, before any content is visible, so the transparent background alone
  // has to catch it.
  Tap(Find(setting, "Popup/BtnClose"));
  EXPECT_TRUE(setting->gameObject()->activeSelf());
  PopupLoading::Hide();
  Seconds(0.3f);
  Tap(Find(setting, "Popup/BtnClose"));
  EXPECT_FALSE(setting->gameObject()->activeSelf());
}

TEST_F(SystemPopupsTest, ShowInsideTheHideWindowKeepsTheBlocker) {
  PopupLoading::Show("Loading");
  Seconds(0.1f);
  PopupLoading::Hide();
  Seconds(0.1f);
  PopupLoading::Show("Still loading");
  // Hide came at 0.1 s and the second Show at 0.2 s, so this ends 0.4 s after Hide. An ordinary
  // hide is over by 0.3 s; the blocker is still there only if the new Show cancelled it.
  Seconds(0.3f);
  EXPECT_TRUE(Blocking());
  EXPECT_EQ(PopupLoading::instance->m_LbMsg->text, "Still loading");
}

TEST_F(SystemPopupsTest, ShowWithDelayHidesOnItsOwn) {
  PopupLoading::ShowWithDelay("Loading", 1);
  // The delay of 1 s is followed by the usual hide window, so the blocker is still up at 1.1 s and
  // gone at 1.3 s.
  Seconds(1.1f);
  EXPECT_TRUE(Blocking());
  Seconds(0.2f);
  EXPECT_FALSE(Blocking());
}

TEST_F(SystemPopupsTest, ShortWaitNeverShowsTheContent) {
  PopupLoading::Show("Loading");
  Seconds(0.2f);
  PopupLoading::Hide();
  // Looks after each single frame, because a content timer left running by Hide could make the
  // content flash up briefly.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_FALSE(ContentShown());
  }
}

TEST_F(SystemPopupsTest, AdBreakCountsThreeTwoOneThenRunsItsActionOnce) {
  int finished = 0;
  auto* p = PopupAdBreak::getInstance();
  p->Show([&] { ++finished; });
  std::vector<std::string> shown;
  // Each round takes one second and reads the digit at its start and again halfway, so a digit
  // that changes too early is noticed.
  for (int i = 0; i < 3; ++i) {
    shown.push_back(p->m_LbCurTimer->text);
    Seconds(0.5f);
    EXPECT_EQ(p->m_LbCurTimer->text, shown.back());
    Seconds(0.5f);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(finished, 1);
  // The action has already run while the blocker is still up; it goes within the next 0.3 s.
  EXPECT_TRUE(p->bgTransparent->activeSelf());
  Seconds(0.3f);
  EXPECT_FALSE(p->bgTransparent->activeSelf());
  // As long as another full countdown, so a second run of the action would show.
  Seconds(3);
  EXPECT_EQ(finished, 1);
}

TEST_F(SystemPopupsTest, AdBreakAskedAgainWhileCountingRunsEachActionOnce) {
  std::vector<std::string> ran;
  auto* p = PopupAdBreak::getInstance();
  p->Show([&] { ran.push_back("first"); });
  Seconds(1.5f);
  p->Show([&] { ran.push_back("second"); });
  // Asking again after 1.5 s restarts the count at 3 and keeps the first action. Nothing has run
  // 2.9 s later, and by 3.1 s both have, in the order they were asked for.
  EXPECT_EQ(p->m_LbCurTimer->text, "3");
  Seconds(2.9f);
  EXPECT_TRUE(ran.empty());
  Seconds(0.2f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  Seconds(3);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_FALSE(p->IsCounting());
}

}  // namespace
}  // namespace uitest
