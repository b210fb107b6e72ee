// Countdown displays and the clock step: what they show while counting in
// physics steps, how they end, and that a pause freezes them.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/CountDownTime.h"
#include "sequence/CountDownTimeByText.h"
#include "sequence/CountDownTimeUI.h"
#include "sequence/PlayAudio.h"
#include "sequence/ShowClockCountdown.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

namespace {

// Gives the displays a scene with a hidden cooking bar and a fill image. The bar displays reach
// these through the scene, since no test hands them over. Most tests build a display on an
// inactive object, set its fields, activate it, and then let scaled time run past its length.
class CountdownTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    scene = Scene();
    scene->m_CookingProgress = Obj("CookingBar", scene->gameObject());
    // Hidden at first, so a test that finds the bar active knows that a display has shown it.
    scene->m_CookingProgress->SetActive(false);
    scene->m_ImgProgress =
        engine::GameObject::CreateUI("Fill", scene->m_CookingProgress->transform())->AddComponent<engine::Image>();
    // A value that no test expects, so a fill of 0 right after a display starts shows that it was
    // reset and not just left at its initial value.
    scene->m_ImgProgress->fillAmount = 0.7f;
  }
  // A clock-sound action on its own object (a probe: it records its start).
  ProbeAction* Clock() { return Add<ProbeAction>(Obj("ClockHolder"), "Clock"); }
  // Returns the label and hands the counting component back through `out`, which must not be null.
  // The object stays inactive until the label, the length and the clock sound are set, so the
  // count starts with all three.
  engine::Text* TextDisplay(float seconds, CountDownTimeByText** out) {
    GameObject* go = engine::GameObject::CreateUI("Timer");
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    auto* c = go->AddComponent<CountDownTimeByText>();
    c->m_txt = text;
    c->m_Time = seconds;
    c->m_TweenSoundClock = Clock();
    go->SetActive(true);
    *out = c;
    return text;
  }
  SceneGame* scene = nullptr;
};

TEST_F(CountdownTest, TheTextShowsMinutesAndSecondsLeft) {
  struct Case {
    float total, counted;
    const char* text;
  };
  // Time left is rounded up to whole seconds: 4 - 3.5 = 0.5 shows as 0:01, and 75 - 0.5 = 74.5 as
  // 1:15. Counting past the total, as in 9 of 4, stops at 0:00 and does not go negative.
  for (const Case& c : {Case{4, 0, "0:04"}, Case{4, 3.5f, "0:01"}, Case{12, 0, "0:12"}, Case{75, 0.5f, "1:15"},
                        Case{600, 1, "9:59"}, Case{4, 9, "0:00"}, Case{0, 0, "0:00"}})
    EXPECT_EQ(CountDownTimeByText::Format(c.total, c.counted), c.text) << c.total << " " << c.counted;
}

TEST_F(CountdownTest, ATextDisplayCountsFromItsStartAndDisappearsAtTheEnd) {
  CountDownTimeByText* c = nullptr;
  engine::Text* text = TextDisplay(4, &c);
  Frames(2);
  EXPECT_EQ(text->text, "0:04");
  EXPECT_TRUE(c->start);
  EXPECT_GE(static_cast<ProbeAction*>(c->m_TweenSoundClock.get())->startFrame, 0) << "the clock sound starts";
  // About 0.8 s of the 4 are left after this, which rounds up to 0:01. The 0.9 s further down then
  // carry the count past its end.
  Seconds(3.2);
  EXPECT_EQ(text->text, "0:01");
  EXPECT_TRUE(c->gameObject()->activeSelf());
  Seconds(0.9);
  EXPECT_FALSE(c->start);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  // Shown again, it does not count again: it counted once, from its start.
  c->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_FALSE(c->start);
}

// Three counters run side by side: a text display, a cooking bar display and a sequence step that
// holds a clock action. One pause must stop all of them.
TEST_F(CountdownTest, APauseFreezesTheDisplaysAndTheClockStep) {
  CountDownTimeByText* c = nullptr;
  TextDisplay(4, &c);
  GameObject* uiGo = Obj("Bar");
  auto* ui = uiGo->AddComponent<CountDownTimeUI>();
  ui->m_TweenSoundClock = Clock();
  auto* step = Add<TweenStep>(Obj("Stage"), "Step");
  auto* clock = Add<ShowClockCountdown>(step->gameObject(), "Clock");
  clock->m_Time = 2;
  clock->m_Delay = 5;  // not used
  step->LoadListTween();
  // Negative means that the step has not ended, because engine time does not go below 0.
  double ended = -1;
  step->m_OnEndStep = [&](TweenStep*) { ended = engine::Time::time; };
  double started = engine::Time::time;
  step->StartSequence();
  Seconds(1);
  engine::Time::timeScale = 0;
  // Saved after the scale drops to 0 and before another frame runs, so the comparisons below can
  // be exact: a single counted step would break them.
  float counted = c->curTime, barCounted = ui->curTime;
  Seconds(5);
  EXPECT_EQ(c->curTime, counted);
  EXPECT_EQ(ui->curTime, barCounted);
  EXPECT_LT(ended, 0);
  engine::Time::timeScale = 1;
  // Scaled time since the start is now 1 + 0 + 1.2 = 2.2 s, just past the 2 s length. Had the 5 s
  // pause counted, the step would have ended during it.
  Seconds(1.2);
  ASSERT_GE(ended, 0);
  EXPECT_NEAR(ended - started, 2, 0.1) << "2 s of scaled time; the delay plays no part";
}

// One second of two gives a fill of 0.5, and 2.1 s is past the end. Unlike the text display, this
// one counts again whenever it is enabled.
TEST_F(CountdownTest, TheCookingBarFillsWhileCountingAndHidesAtTheEnd) {
  GameObject* go = Obj("Bar");
  go->SetActive(false);
  auto* ui = go->AddComponent<CountDownTimeUI>();
  ui->m_Time = 2;
  ui->m_TweenSoundClock = Clock();
  go->SetActive(true);
  EXPECT_TRUE(scene->m_CookingProgress->activeSelf());
  EXPECT_EQ(scene->m_ImgProgress->fillAmount, 0);
  Seconds(1);
  EXPECT_NEAR(scene->m_ImgProgress->fillAmount, 0.5f, 0.05f);
  Seconds(1.1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(scene->m_CookingProgress->activeSelf());
  // Enabled again, it counts again from 0.
  go->SetActive(true);
  Frames(2);
  EXPECT_TRUE(ui->start);
  EXPECT_LT(ui->curTime, 0.1f);
}

// The two passes mirror each other. With the slider the bar is already shown and must stay so;
// with the cooking bar it starts hidden, is shown by the display and is hidden again at the end.
TEST_F(CountdownTest, ASliderDisplayLeavesTheCookingBarAsItWas) {
  for (bool usingUI : {false, true}) {
    SCOPED_TRACE(usingUI ? "cooking bar" : "slider");
    // The slider display finds the bar shown by someone else.
    scene->m_CookingProgress->SetActive(!usingUI);
    GameObject* go = Obj("Countdown");
    go->SetActive(false);
    auto* slider = engine::GameObject::CreateUI("Slider")->AddComponent<engine::Slider>();
    slider->gameObject()->SetActive(!usingUI);
    auto* c = go->AddComponent<CountDownTime>();
    c->m_Slider = slider;
    c->m_UsingUI = usingUI;
    c->m_Time = 1;
    go->SetActive(true);
    EXPECT_EQ(slider->gameObject()->activeSelf(), !usingUI);
    EXPECT_TRUE(scene->m_CookingProgress->activeSelf());
    Seconds(0.5);
    float shown = usingUI ? scene->m_ImgProgress->fillAmount : slider->value;
    EXPECT_NEAR(shown, 0.5f, 0.05f);
    Seconds(0.6);
    EXPECT_FALSE(go->activeSelf()) << "m_DisableOnDone";
    EXPECT_EQ(scene->m_CookingProgress->activeSelf(), !usingUI) << "only the bar's own display hides it";
    engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(slider->gameObject());
  }
}

// Progress is counted time over length, so a length of 0 risks a division by zero, whose NaN or
// infinity would reach the fill image. Both kinds of display must end normally instead.
TEST_F(CountdownTest, ACountOfNoLengthEndsAtTheFirstStepWithAFullDisplay) {
  GameObject* go = Obj("Bar");
  go->SetActive(false);
  auto* c = go->AddComponent<CountDownTime>();
  c->m_Time = 0;
  c->m_DisableOnDone = false;
  go->SetActive(true);
  Frame();
  Frames(3);
  EXPECT_FALSE(c->start);
  EXPECT_TRUE(std::isfinite(scene->m_ImgProgress->fillAmount));
  CountDownTimeByText* t = nullptr;
  engine::Text* text = TextDisplay(0, &t);
  Frames(3);
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_TRUE(text->text.empty() || text->text == "0:00");
}

TEST_F(CountdownTest, TheEndStopsTheClockSoundLoop) {
  // One second of sound. As it loops, it would still be playing 1.2 s after the start if the end
  // of the 1 s count did not stop it.
  auto clip = engine::AudioClip::Create("tick", 44100, 1, 44100);
  auto* sound = SoundManager::getInstance();
  ASSERT_NE(sound, nullptr);
  auto* clock = Add<PlayAudio>(Obj("ClockHolder"), "ClockSound");
  clock->m_Clips = {clip};
  clock->LOOP = true;
  GameObject* go = Obj("Bar");
  go->SetActive(false);
  auto* c = go->AddComponent<CountDownTime>();
  c->m_Time = 1;
  c->m_TweenSoundClock = clock;
  go->SetActive(true);
  Seconds(0.5);
  // Counts the loop sources that are playing this very clip. Entries can be null, and sources with
  // other clips must not be counted.
  auto playing = [&] {
    int n = 0;
    for (auto& s : sound->loopAudioSources)
      if (s && s->isPlaying() && s->clip == clip) ++n;
    return n;
  };
  ASSERT_EQ(playing(), 1) << "the clock loop plays while counting";
  Seconds(0.7);
  EXPECT_EQ(playing(), 0);
}

}  // namespace
