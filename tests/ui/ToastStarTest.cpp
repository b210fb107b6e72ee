// The toast on unscaled time, and the star row widget.
#include "PopupFixture.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/Star.h"
#include "ui/common/Toast.h"

using namespace game;

namespace uitest {
namespace {

// Checks how long a toast lives and which text it shows, then how a row of stars lights up when it
// is tapped or set by code. Toasts destroy themselves, so the tests hold them in a Ref, which
// turns false when the object is gone. The star tests build their row by hand under a canvas and
// read the result from the sprites on screen, waiting a frame after each change so that the row
// can be redrawn.
class ToastTest : public PopupTest {};

TEST_F(ToastTest, PausedGameStillShowsAndRemovesIt) {
  engine::Time::timeScale = 0;
  Toast* t = Toast::getInstance();
  ASSERT_TRUE(t);
  engine::Ref<Toast> ref = t;
  t->showToast("No videos available!", 2);
  EXPECT_EQ(t->txt->text, "No videos available!");
  EXPECT_EQ(t->gameObject()->name(), "Toast");
  // The toast outlives its 2 s a little: it is still there at 2.1 s and gone at 2.3 s.
  Seconds(2.1f);
  EXPECT_TRUE(ref);
  Seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(ToastTest, ASecondMessageKeepsItsFullTime) {
  engine::Ref<Toast> first = Toast::getInstance();
  first->showToast("First", 1);
  Seconds(0.8f);
  Toast* again = Toast::getInstance();
  EXPECT_EQ(again, first.get());  // the same toast shows the new text
  again->showToast("Second", 1);
  // Now 1.4 s after the first message and 0.6 s after the second. If the first timer still
  // counted, the toast would be gone; the second one ends it before the last check at 2.2 s.
  Seconds(0.6f);  // past the first message's end
  ASSERT_TRUE(first);
  EXPECT_EQ(first->txt->text, "Second");
  Seconds(0.8f);
  EXPECT_FALSE(first);
}

TEST_F(ToastTest, Presets) {
  struct Case {
    std::function<void()> show;
    std::string text;
  } cases[] = {{[] { Toast::ShowComingSoon(); }, "COMING SOON!"},
               {[] { Toast::ShowNoAdAvailable("no_ad"); }, "Ad is not ready!"},
               {[] { Toast::ShowNoInternet("no_net"); }, "Please turn on your internet connection and try again!"}};
  // The text is read at once, without waiting. The arguments "no_ad" and "no_net" must not appear
  // in it.
  for (auto& c : cases) {
    c.show();
    EXPECT_EQ(Toast::instance->txt->text, c.text);
  }
}

TEST_F(ToastTest, NewInstanceStandsBesideTheCurrentToast) {
  Toast* current = Toast::getInstance();
  // Makes a second toast without replacing the shared one, so getInstance must still return the
  // first.
  Toast* extra = Toast::newInstance();
  ASSERT_TRUE(extra);
  EXPECT_NE(extra, current);
  extra->showToast("Extra", 1);
  Frames(2);
  EXPECT_TRUE(engine::Ref<Toast>(extra));
  EXPECT_EQ(Toast::getInstance(), current);
}

TEST_F(ToastTest, UpdatePopupHidesTheBannerWhenItCloses) {
  SetRemoteInt("newest_version", BuildConfigs::NullableInstance()->GetVersionCode() + 1);
  PopupUpdateVersion::CheckShow(nullptr, nullptr);
  Seconds(0.5f);
  Tap(PopupUpdateVersion::instance->m_BtnLater.get());
  // The list covers the whole test: opening the popup asks nothing of the banner, and closing it
  // asks once to hide it.
  EXPECT_EQ(mrec, std::vector<bool>{false});
}

class StarTest : public PopupTest {
 protected:
  // The raycaster is needed for taps to find a star. Type, count and sprites are set before the
  // first frames because the row is built from them when the component starts.
  Star* MakeRow(StartType type, int num = 0) {
    auto* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* row = engine::GameObject::CreateUI("Stars", canvas->transform());
    row->rectTransform()->SetSizeDelta({200, 40});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    // With control and expansion off, the layout only places the stars and leaves their sizes
    // alone.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    auto* star = row->AddComponent<Star>();
    star->type = type;
    star->num_star = num;
    star->star_active = engine::Resources::Load<engine::Sprite>("Images/UI/star");
    star->star_inactive = engine::Resources::Load<engine::Sprite>("Images/UI/star_grey");
    Frames(2);  // starts and builds the row
    return star;
  }
  // Lit flags of the shown stars, in order.
  static std::vector<bool> Lit(Star* s) {
    // A star is lit when its image has the active sprite. Hidden stars are left out, so the length
    // of the result also tells how many are shown.
    std::vector<bool> out;
    for (engine::Transform* c : s->transform()->children())
      if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->GetComponent<engine::Image>()->sprite == s->star_active);
    return out;
  }
  // Lets the expected rows be written as digits: F({1, 0}) gives true, false.
  std::vector<bool> F(std::initializer_list<int> v) {
    std::vector<bool> out;
    for (int b : v) out.push_back(b != 0);
    return out;
  }
};

TEST_F(StarTest, TappingAStarRatesUpToIt) {
  Star* s = MakeRow(StartType::BoolArray);
  EXPECT_EQ(Lit(s), F({0, 0, 0, 0, 0}));
  // Child 2 is the third star, so three are lit. The later tap on child 0 shows that a rating can
  // also go down, from three to one.
  Tap(s->transform()->GetChild(2)->gameObject());
  Frames(1);
  EXPECT_EQ(Lit(s), F({1, 1, 1, 0, 0}));
  EXPECT_EQ(s->GetNumActive(), 3);
  EXPECT_EQ(s->transform()->GetChild(s->transform()->childCount() - 1)->gameObject()->name(), "Star_5");
  Tap(s->transform()->GetChild(0)->gameObject());
  Frames(1);
  EXPECT_EQ(Lit(s), F({1, 0, 0, 0, 0}));
}

TEST_F(StarTest, NormalRowsAndTheirLimits) {
  // Counts are limited to 0 to 5: 7 is stored as 5 and -1 as 0. With inactive stars hidden, a
  // count of 2 leaves a row of just two.
  struct Case {
    int stars;
    bool hideInactive;
    std::vector<bool> lit;
    int stored;
  } cases[] = {{2, false, F({1, 1, 0, 0, 0}), 2}, {2, true, F({1, 1}), 2}, {7, false, F({1, 1, 1, 1, 1}), 5},
               {-1, false, F({0, 0, 0, 0, 0}), 0}};
  Star* s = MakeRow(StartType::Normal);
  for (auto& c : cases) {
    // All cases use the same row, so stars hidden by one case must come back in the next.
    s->HIDE_INACTIVE_STAR = c.hideInactive;
    s->ChangeStar(c.stars);
    Frames(1);
    EXPECT_EQ(Lit(s), c.lit) << c.stars;
    EXPECT_EQ(s->num_star, c.stored) << c.stars;
  }
  s->HIDE_INACTIVE_STAR = false;
  s->ChangeStar(2);
  Frames(1);
  Tap(s->transform()->GetChild(4)->gameObject());  // a normal row is not a rating
  Frames(1);
  EXPECT_EQ(Lit(s), F({1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace uitest
