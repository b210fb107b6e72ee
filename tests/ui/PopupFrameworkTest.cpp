// The popup framework: canvas orders, the order stack, the back key, the
// real-time show and hide, single instances across scenes, click sounds.
#include "PopupFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupMessage.h"
#include "ui/common/Toast.h"
#include "ui/ingame/PopupHint.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/popup/OnBackPressListener.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupOrder.h"
#include "ui/popup/SoundButton.h"
#include "ui/setting/PopupLanguage.h"
#include "ui/setting/PopupSetting.h"
#include "ui/setting/UIHeader.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

using namespace game;

namespace uitest {
namespace {

// Drives real popups with simulated taps, key events and stepped frames, then reads back canvas
// orders, scales and object activity. OpenMessage shows a one-button box and runs half a second,
// so the pop-in is over before a test acts on it. The button callbacks count in left, right and
// middle, which a test opening several boxes has to reset or compare with an earlier value. Popups
// are reached through their static instance, so a test finds whatever the last show or scene
// change left there.
class FrameworkTest : public PopupTest {
 protected:
  PopupMessage* OpenMessage() {
    PopupMessage::Show("Saved", "notice", "OK", [this] { ++middle; }, false);
    Seconds(0.5f);
    return PopupMessage::instance.get();
  }
  // The popup object stays active after a hide, so its own activity would prove nothing; the
  // backdrop is what gets switched off.
  bool Open(MyPopup* p) { return p->IsShowing() && p->popupBG->gameObject()->activeSelf(); }
  int left = 0, right = 0, middle = 0;
};

TEST_F(FrameworkTest, EachTemplateDrawsAtItsOrder) {
  struct Case {
    // Openers are functions so that a popup is made in its own loop pass, not while the table is
    // built. None of them calls Show: the order has to come from the start of the popup alone.
    std::function<engine::Component*()> open;
    int order;
  } cases[] = {
      {[] { return UIHeader::getInstance(); }, 200},
      {[] { return PopupSetting::getInstance(); }, 300},
      {[] { return PopupHint::getInstance(); }, 300},
      {[] { return PopupInfoLevel::getInstance(); }, 450},
      {[] { return PopupLanguage::getInstance(); }, 500},
      {[] { return PopupMessage::getInstance(); }, 800},
      {[] { return PopupLoading::getInstance(); }, 900},
      {[] { return PopupAdBreak::getInstance(); }, 910},
      {[] { return Toast::getInstance(); }, 7000},
  };
  for (auto& c : cases) {
    engine::Component* p = c.open();
    ASSERT_TRUE(p);
    Frames(1);  // the order is applied when the popup starts
    EXPECT_EQ(p->GetComponent<engine::Canvas>()->sortingOrder, c.order) << p->gameObject()->name();
  }
}

TEST_F(FrameworkTest, OrderControllerAddsItsOffset) {
  struct Case {
    PopupOrder order;
    // The wanted order is the enum's base plus the offset: Noti is 800, so an offset of 5 gives
    // 805, and a negative offset takes FullScreen from 100 down to 99.
    int offset, want;
  } cases[] = {{PopupOrder::Transparent, 0, 300}, {PopupOrder::Noti, 5, 805}, {PopupOrder::TransparentInfo4, 0, 7000},
               {PopupOrder::FullScreen, -1, 99}};
  for (auto& c : cases) {
    auto* go = engine::GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* ctl = go->AddComponent<PopupOrderController>();
    ctl->m_PopupOrder = c.order;
    ctl->m_Offset = c.offset;
    // Called by hand, as no frame runs here; the canvas must carry the new order as soon as the
    // call returns.
    ctl->UpdateOrder();
    EXPECT_EQ(canvas->sortingOrder, c.want);
  }
}

TEST_F(FrameworkTest, TheTopPopupTakesTheTap) {
  PopupSetting::getInstance()->Show();
  PopupLanguage::getInstance()->Show();
  // Waits out the pop-in, because a panel still being scaled would put the button's centre and hit
  // area elsewhere.
  Seconds(0.5f);
  // The language list's close button lies over the settings panel.
  auto* close = Find(PopupLanguage::instance.get(), "Popup/BtnClose");
  // Hits come topmost first. The language list draws at 500 and the settings at 300, so the front
  // hit must belong to the list.
  auto hits = engine::UI().Raycast(Centre(close));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().canvas->gameObject()->name(), "PopupLanguage");
  Tap(close);
  EXPECT_TRUE(PopupSetting::instance->gameObject()->activeSelf());
  EXPECT_FALSE(PopupLanguage::instance->gameObject()->activeSelf());
  // A message box covers both: the tap on its button reaches only it.
  OpenMessage();
  // The box draws at 800, above the settings at 300. The settings staying active shows that the
  // tap did not pass through.
  Tap(PopupMessage::instance->m_BtnMiddle.get());
  EXPECT_EQ(middle, 1);
  EXPECT_TRUE(PopupSetting::instance->gameObject()->activeSelf());
}

TEST_F(FrameworkTest, OrderStackKeepsTheLargestShown) {
  auto canvas = [](int order) {
    auto* go = engine::GameObject::CreateUI("Popup");
    go->AddComponent<engine::Canvas>()->sortingOrder = order;
    return go;
  };
  struct Step {
    // For a hide step the order field is just 0, so the object handed to the manager is a new
    // canvas that was never shown. The results therefore depend on the stack, not on which object
    // hides.
    char op;    // 's' show, 'h' hide
    int order;  // canvas order of the shown popup; -1: an object without a canvas
    int last;   // the last order after the step
    size_t depth;
  };
  // In the third case 800 is shown, then 300: the last order stays 800 at depth 2. The hide then
  // takes 800 off and leaves 300 at depth 1. In the fourth, objects without a canvas add no entry
  // and leave the last order as it was.
  std::vector<std::vector<Step>> cases = {
      {{'s', 300, 300, 1}, {'s', 800, 800, 2}, {'h', 0, 300, 1}, {'h', 0, 0, 0}},
      {{'h', 0, 0, 0}},                                       // hide on an empty stack
      {{'s', 800, 800, 1}, {'s', 300, 800, 2}, {'h', 0, 300, 1}},  // pops the largest, whichever hides
      {{'s', -1, 0, 0}, {'s', 450, 450, 1}, {'s', -1, 450, 1}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto* pm = PopupManager::getInstance();
    // The manager is shared by the cases, so entries left by one would shift the depths expected
    // in the next.
    pm->ResetPopupCount();
    for (auto& s : cases[i]) {
      engine::GameObject* go = s.order < 0 ? engine::GameObject::Create("Plain") : canvas(s.order);
      if (s.op == 's')
        pm->OnShowPopup(go);
      else
        pm->OnHidePopup(go);
      EXPECT_EQ(pm->m_LastSortingOrder, s.last) << "case " << i;
      EXPECT_EQ(pm->m_StackPopupOrder.size(), s.depth) << "case " << i;
    }
  }
  EXPECT_EQ(PopupManager::getInstance()->gameObject()->name(), "PopupManager");
}

TEST_F(FrameworkTest, BackKeyPressesTheMappedButtonOfAnOpenBox) {
  using BP = PopupMessage::ButtonPosition;
  struct Case {
    const char* name;
    bool twoButtons;
    // Passed to two-button boxes alone; the one-button rows fill it in without using it.
    BP back;
    // Keeps the box open after a press. In a one-button box it also makes the back key do nothing,
    // while in a two-button box the mapped button still runs its callback: compare the second and
    // fourth rows.
    bool disableHide;
    int wantLeft, wantRight, wantMiddle;
    bool openAfter;
  } cases[] = {
      {"one button", false, BP::Middle, false, 0, 0, 1, false},
      {"one button, no hide", false, BP::Middle, true, 0, 0, 0, true},
      {"two buttons, left", true, BP::Left, false, 1, 0, 0, false},
      {"two buttons, right, no hide", true, BP::Right, true, 0, 1, 0, true},
      {"two buttons, none", true, BP::None, false, 0, 0, 0, true},
  };
  for (auto& c : cases) {
    left = right = middle = 0;
    if (c.twoButtons)
      PopupMessage::Show2Btns("Quit?", "No", [this] { ++left; }, "Yes", [this] { ++right; }, c.back, c.disableHide);
    else
      PopupMessage::Show("Saved", "Notice", "OK", [this] { ++middle; }, c.disableHide);
    Seconds(0.5f);
    BackKey();
    // Gives a box that the key has closed time to finish its hide before Open looks at the
    // backdrop.
    Seconds(0.5f);
    EXPECT_EQ(left, c.wantLeft) << c.name;
    EXPECT_EQ(right, c.wantRight) << c.name;
    EXPECT_EQ(middle, c.wantMiddle) << c.name;
    EXPECT_EQ(Open(PopupMessage::instance.get()), c.openAfter) << c.name;
    // Once the box is closed the key does nothing: its last action stays unused.
    PopupMessage::HidePopup();
    Seconds(0.5f);
    // The counters still hold the first press, so the sum is compared with itself and not with 0.
    int before = left + right + middle;
    BackKey();
    EXPECT_EQ(left + right + middle, before) << c.name;
  }
}

TEST_F(FrameworkTest, BackKeyActsOnReleaseOnly) {
  OpenMessage();
  engine::InputInjector::KeyDown(engine::KeyCode::Escape);
  // Holding the key over several frames must neither fire the action nor repeat it.
  Frames(3);
  EXPECT_EQ(middle, 0);
  engine::InputInjector::KeyUp(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(middle, 1);
}

TEST_F(FrameworkTest, ShowAndHideRunInRealTimeWhilePaused) {
  engine::Time::timeScale = 0;
  PopupMessage* p = OpenMessage();  // shown, then 0.5 s of frames
  ASSERT_TRUE(p);
  engine::Transform* panel = p->popup->transform();
  EXPECT_EQ(panel->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_NEAR(p->popupBG->color.a, 150.f / 255.f, 1e-3);
  // Showing the box while it is open replays the pop-in, and the probe times count from this call.
  PopupMessage::Show("Again", "", "OK", nullptr, false);
  struct Probe {
    float at;  // seconds after the show
    // The panel is still growing at 0.1 s, overshoots to nearly 1.2 at 0.2 s and has settled at
    // exactly 1 by 0.3 s.
    float scaleMin, scaleMax;
  } probes[] = {{0.1f, 0.5f, 1.0f}, {0.2f, 1.15f, 1.2f}, {0.3f, 1.f, 1.f}};
  float now = 0;
  for (auto& pr : probes) {
    // Seconds advances by a span, so the time already run is subtracted: the probe at 0.3 s steps
    // 0.1 s more.
    Seconds(pr.at - now);
    now = pr.at;
    EXPECT_GE(panel->localScale().x, pr.scaleMin) << pr.at;
    EXPECT_LE(panel->localScale().x, pr.scaleMax + 1e-4f) << pr.at;
  }
  PopupMessage::HidePopup();
  // The panel is gone by 0.25 s, but the backdrop is checked later, 0.55 s after the hide began.
  Seconds(0.25f);
  EXPECT_EQ(panel->localScale(), engine::Vector3(0, 0, 0));
  Seconds(0.3f);
  EXPECT_FALSE(p->popupBG->gameObject()->activeSelf());
  EXPECT_TRUE(p->gameObject()->activeSelf());  // hidden, not deactivated
}

TEST_F(FrameworkTest, ClosingWhileItPopsInEndsHidden) {
  PopupMessage::Show("Saved", "", "OK", nullptr, false);
  Seconds(0.05f);  // early in the pop-in, whose last step would end after the hide
  PopupMessage::HidePopup();
  // Long enough for both animations to end, so a pop-in step that outlived the hide would show up
  // as a non-zero scale.
  Seconds(1);
  auto* p = PopupMessage::instance.get();
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(p->popupBG->gameObject()->activeSelf());
  EXPECT_FALSE(p->IsShowing());
}

TEST_F(FrameworkTest, ShowingWhileItHidesCancelsTheHide) {
  auto* p = OpenMessage();
  PopupMessage::HidePopup();
  Seconds(0.1f);
  PopupMessage::Show("Back", "", "OK", nullptr, false);
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(0, 0, 0));  // pops in again from 0
  // Runs past the moment when the first hide would have switched the backdrop off, which proves
  // that it was cancelled and not just overtaken.
  Seconds(1);
  EXPECT_EQ(p->popup->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_TRUE(p->popupBG->gameObject()->activeSelf());
}

TEST_F(FrameworkTest, AutoDestroyRemovesTheObjectOnceHidden) {
  auto* p = OpenMessage();
  p->m_AutoDestroy = true;
  // The reference turns false once the object is destroyed; the raw pointer p must not be used
  // after that.
  engine::Ref<PopupMessage> ref = p;
  PopupMessage::HidePopup();
  Seconds(0.15f);
  EXPECT_TRUE(ref);
  Seconds(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(PopupMessage::getInstance());  // made again from the template
}

TEST_F(FrameworkTest, OneInstanceKeptOrRemadeAcrossScenes) {
  auto* setting = PopupSetting::getInstance();
  // Instantiated directly, since getInstance would return the existing popup and never make a
  // second one.
  auto copy = engine::Instantiate(engine::Resources::Load<engine::Prefab>(PopupSetting::PATH));
  engine::Ref<engine::GameObject> second = copy;
  Frames(1);
  EXPECT_FALSE(second);  // the later copy removed itself
  EXPECT_EQ(PopupSetting::getInstance(), setting);
  EXPECT_EQ(setting->gameObject()->name(), "PopupSetting");

  engine::Ref<PopupInfoLevel> card = PopupInfoLevel::getInstance();
  engine::Ref<PopupSetting> kept = setting;
  // Another scene, made in memory.
  engine::Resources::Put(typeid(engine::Prefab), "Scenes/Other",
                         engine::Prefab::FromJson(R"({"objects": [{"name": "OtherMarker"}]})", "Other.json"));
  // The loader finds the prefab by scene name under the Scenes/ path where it was just put. The
  // settings popup outlives this load, the level card does not.
  world->LoadScene("Other");
  Frames(2);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(card);  // lives with its scene
  auto* again = PopupInfoLevel::getInstance();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->gameObject()->name(), "PopupInfoLevel");
}

TEST_F(FrameworkTest, ButtonSoundsByType) {
  // The cue does not follow the type's name: Tab plays the Popup sound, while TabIngame plays
  // Click.
  struct Case {
    ButtonSoundType type;
    UiSound cue;
  } cases[] = {{ButtonSoundType::Click, UiSound::Click}, {ButtonSoundType::Tab, UiSound::Popup},
               {ButtonSoundType::TabIngame, UiSound::Click}};
  auto* canvas = engine::GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // The raycaster and the button's image are what let a tap on the screen find the button at all.
  canvas->AddComponent<engine::GraphicRaycaster>();
  for (auto& c : cases) {
    auto* go = engine::GameObject::CreateUI("Button", canvas->transform());
    go->rectTransform()->SetSizeDelta({100, 100});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    go->AddComponent<SoundButton>()->m_ButtonSoundType = c.type;
    sounds.clear();
    Tap(go);
    EXPECT_EQ(sounds, std::vector<UiSound>{c.cue});
    // The buttons share one place on the canvas, so one left behind would overlap the next and
    // could take its tap.
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(FrameworkTest, DialogButtonsActiveAtStartGetAClickSound) {
  auto* p = OpenMessage();
  // The middle button was active when the box started; the side ones were not.
  EXPECT_TRUE(p->m_BtnMiddle->GetComponent<SoundButton>());
  EXPECT_FALSE(p->m_BtnLeft->GetComponent<SoundButton>());
  // Drops what opening the box may have recorded, so that the list must hold exactly one click
  // afterwards.
  sounds.clear();
  Tap(p->m_BtnMiddle.get());
  EXPECT_EQ(sounds, std::vector<UiSound>{UiSound::Click});
}

}  // namespace
}  // namespace uitest
