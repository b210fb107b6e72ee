// The SDK's interface scripts: observable values, the integer reactors, the
// scale-in, the rate-us popup, the pause, the background fitter, the consent
// ask and the sample tables.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/core/SdkUiScripts.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

// An action that records what it was started with.
class ProbeAction : public sdk::SdkActionScript {
  ENGINE_OBJECT(ProbeAction, sdk::SdkActionScript)
public:
  // The values passed in, in call order. The overload without a value records -1, so a test can
  // tell which of the two was called.
  std::vector<int> started;
  void StartAction() override { started.push_back(-1); }
  void StartAction(int v) override { started.push_back(v); }
};
ENGINE_REGISTER_IN_PROGRAM(ProbeAction)

class UiScriptsTest : public SdkTest {};

// Equal writes count here, unlike the saved values, which stay silent when nothing changes:
// setting 3 twice is seen twice.
TEST_F(UiScriptsTest, AnObservableValueNotifiesEveryWrite) {
  sdk::ReactiveInt i;
  std::vector<int> seen;
  i.Subscribe([&](int v) { seen.push_back(v); });
  i.SetValue(3);
  i.SetValue(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 3}));
  sdk::ReactiveBool b;
  int calls = 0;
  b.Subscribe([&](bool) { ++calls; });
  b.SetValue(false);
  b.SetValue(false);
  EXPECT_EQ(calls, 2);
}

// The incoming number stands on the left of the comparison and the reactor's own value on the
// right: GreaterOrEqual with 4 asks whether 4 >= 3.
TEST_F(UiScriptsTest, TheIntegerReactorsCompareWithTheirValue) {
  using T = sdk::IntScriptSetActive::Type;
  struct Row {
    T type;
    int val;
    bool want;
  } rows[] = {{T::GreaterOrEqual, 3, true},  {T::GreaterOrEqual, 4, true},
              {T::GreaterOrEqual, 2, false}, {T::SmallerOrEqual, 2, true},
              {T::SmallerOrEqual, 3, true},  {T::SmallerOrEqual, 4, false}};
  auto *go = world->CreateGameObject("Star");
  auto *active = go->AddComponent<sdk::IntScriptSetActive>();
  active->value = 3;
  auto *spriteHolder = engine::GameObject::CreateUI("Sprite");
  auto *image = spriteHolder->AddComponent<engine::Image>();
  auto *sprite = spriteHolder->AddComponent<sdk::IntScriptSetSprite>();
  sprite->value = 3;
  sprite->image = image;
  // One texture is enough for both sprites, since the check asks which sprite object is set and
  // not what it looks like.
  auto tex = std::make_shared<engine::Texture2D>(2, 2);
  sprite->spriteOn = engine::Sprite::Create(tex);
  sprite->spriteOff = engine::Sprite::Create(tex);
  for (auto &r : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(r.type)) + " " +
                 std::to_string(r.val));
    active->type = r.type;
    // An earlier row may have left the object inactive. OnChanged is called directly, so a later
    // row can still switch it on again, as the fourth row does after the third.
    active->OnChanged(r.val);
    EXPECT_EQ(go->activeSelf(), r.want);
    // The cast relies on both enums giving the same number to the same comparison; reordering only
    // one of them would make these rows test the wrong rule.
    sprite->compareType = static_cast<sdk::IntScript::CompareType>(r.type);
    sprite->OnChanged(r.val);
    EXPECT_EQ(image->sprite, r.want ? sprite->spriteOn : sprite->spriteOff);
  }
  // A type outside the enum must throw instead of quietly counting as one of the two comparisons.
  active->type = static_cast<T>(7);
  EXPECT_THROW(active->OnChanged(1), std::out_of_range);
  sprite->compareType = static_cast<sdk::IntScript::CompareType>(-1);
  EXPECT_THROW(sprite->OnChanged(1), std::out_of_range);
}

TEST_F(UiScriptsTest, TheInteractableReactorTintsImagesAndLabels) {
  auto *go = engine::GameObject::CreateUI("Buy");
  auto *image = go->AddComponent<engine::Image>();
  auto *button = go->AddComponent<engine::Button>();
  auto *labelGo = engine::GameObject::CreateUI("Label", go->transform());
  auto *label = labelGo->AddComponent<engine::Text>();
  auto *r = go->AddComponent<sdk::IntScriptSetInteractable>();
  r->btn = button;
  r->imgs = {image};
  r->texts = {label};
  r->value = 3;
  r->type = sdk::IntScriptSetInteractable::Type::SmallerOrEqual;
  r->colorOn = {0, 1, 0, 1};
  r->colorOff = {1, 0, 0, 1};
  // With SmallerOrEqual and a value of 3, 4 fails the comparison, so the button is locked and both
  // the image and the label take colorOff. The 2 further down passes and reverses all three.
  r->OnChanged(4);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(image->color, r->colorOff);
  EXPECT_EQ(label->color, r->colorOff);
  r->OnChanged(2);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(image->color, r->colorOn);
  EXPECT_EQ(label->color, r->colorOn);
  r->type = static_cast<sdk::IntScriptSetInteractable::Type>(2);
  EXPECT_THROW(r->OnChanged(2), std::out_of_range);
}

TEST_F(UiScriptsTest, TheScaleInRunsOnUnscaledTimeAndEndsAtItsFinalScale) {
  // Scaled time stands still at 0, so the popup can grow only if the script counts unscaled time.
  engine::Time::timeScale = 0;
  auto *go = world->CreateGameObject("Popup");
  // Kept inactive until the curve and startOnEnable are set, because enabling the object is what
  // starts the animation.
  go->SetActive(false);
  auto *s = go->AddComponent<sdk::ActionScriptScaleIn>();
  s->curve = engine::AnimationCurve::Linear(0, 0.2f, 1, 1.5f);
  s->startOnEnable = true;
  go->SetActive(true);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.2f); // curve(0) at once
  world->StepFrames(15, 0.02f);                           // 0.3 s
  float mid = go->transform()->localScale().x;
  EXPECT_GT(mid, 0.2f);
  EXPECT_LT(mid, 1.5f);
  world->StepFrames(15, 0.02f); // past 0.5 s of real time
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(go->transform()->localScale().y, 1.5f, 1e-4f);
}

class RateUsTest : public UiScriptsTest {
public:
  // Builds the popup with two pages, five stars and a recording action, all under an inactive
  // object. Activating it last lets the popup wake with its references in place. With
  // deactivateOnAwake set, the returned popup is hidden again.
  sdk::SdkRateUs *Make(bool deactivateOnAwake) {
    auto *go = world->CreateGameObject("RateUs");
    go->SetActive(false);
    auto *rate = go->AddComponent<sdk::SdkRateUs>();
    rate->deactivateOnAwake = deactivateOnAwake;
    rate->starOnEnable = 5;
    rateUs = world->CreateGameObject("RatePage", go->transform());
    feedBack = world->CreateGameObject("FeedbackPage", go->transform());
    rate->rateUs = rateUs;
    rate->feedBack = feedBack;
    for (int i = 1; i <= 5; ++i) {
      auto *star =
          world->CreateGameObject("Star" + std::to_string(i), go->transform());
      auto *r = star->AddComponent<sdk::IntScriptSetActive>();
      r->value = i; // star i shows from i stars on
      rate->starScripts.push_back(r);
    }
    action = go->AddComponent<ProbeAction>();
    rate->onRateUs = {action};
    go->SetActive(true);
    return rate;
  }
  // Counts the stars' own active flags, so the result is right even while the popup above them is
  // hidden.
  int StarsShown(sdk::SdkRateUs *rate) {
    int n = 0;
    for (auto &s : rate->starScripts)
      n += s->gameObject()->activeSelf();
    return n;
  }
  // Set by Make, so they are null until a test has called it. The world owns the objects.
  engine::GameObject *rateUs = nullptr, *feedBack = nullptr;
  ProbeAction *action = nullptr;
};

TEST_F(RateUsTest, StarsPagesAndClosing) {
  auto *rate = Make(true);
  EXPECT_EQ(sdk::SdkRateUs::Instance(), rate);
  EXPECT_FALSE(rate->gameObject()->activeSelf()); // hidden when it wakes
  rate->gameObject()->SetActive(true);
  // Enabling the popup sets the star count to starOnEnable, and that write reaches the star
  // reactors: with 5, all five show.
  EXPECT_EQ(rate->star.Value(), 5);
  EXPECT_EQ(StarsShown(rate), 5);
  rate->ChooseStar(2);
  EXPECT_EQ(StarsShown(rate), 2);
  rate->RateUs();
  // The action receives the chosen star count. A recorded -1 would mean that the overload without
  // a value had been used.
  EXPECT_EQ(action->started, std::vector<int>{2});
  rate->ShowRateUs();
  EXPECT_TRUE(rateUs->activeSelf());
  EXPECT_FALSE(feedBack->activeSelf());
  rate->ShowFeedbackForm();
  EXPECT_FALSE(rateUs->activeSelf());
  EXPECT_TRUE(feedBack->activeSelf());
  int closed = 0;
  rate->onCloseAction = [&] { ++closed; };
  rate->Close();
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  EXPECT_EQ(closed, 1);
}

TEST_F(RateUsTest,
       ClosingAPopupThatStaysLeavesItsObjectAndFiresTheExtraButton) {
  auto *rate = Make(false);
  EXPECT_TRUE(rate->gameObject()->activeSelf());
  auto *extra =
      engine::GameObject::CreateUI("Extra")->AddComponent<engine::Button>();
  extra->interactable = false; // its click event fires all the same
  int clicks = 0;
  extra->onClick.AddListener([&] { ++clicks; });
  rate->additionalCloseButton = extra;
  rate->ShowRateUs();
  rate->Close();
  // Only the pages are hidden here. An object that was not hidden on waking is also left active by
  // Close, unlike in the test above.
  EXPECT_TRUE(rate->gameObject()->activeSelf());
  EXPECT_FALSE(rateUs->activeSelf());
  EXPECT_FALSE(feedBack->activeSelf());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiScriptsTest, StopTimePausesWhileEnabledAndRestoresWhatItFound) {
  // A scale other than 1 proves that the earlier value is restored and not simply set to 1.
  engine::Time::timeScale = 0.5f;
  auto *go = world->CreateGameObject("Pause");
  // The object is already active, so adding the component enables it at once and the clock stops
  // without a step.
  auto *stop = go->AddComponent<sdk::StopTime>();
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  EXPECT_EQ(stop->_last, 0.5f);
  stop->SetEnabled(false);
  EXPECT_EQ(engine::Time::timeScale, 0.5f);
}

TEST_F(UiScriptsTest, TheBackgroundCoversTheScreenAlongItsLongerSide) {
  // On the screen's longer side the anchors stretch from 0 to 1; on the other side both sit at 0.5
  // and the size follows from the picture's ratio. At 1080 x 2340 the height is the longer side,
  // so it controls the width.
  struct Row {
    int w, h;
    engine::AspectRatioFitter::AspectMode want;
    engine::Vector2 min, max;
  } rows[] = {
      {1080,
       2340,
       engine::AspectRatioFitter::AspectMode::HeightControlsWidth,
       {0.5f, 0},
       {0.5f, 1}},
      {2340,
       1080,
       engine::AspectRatioFitter::AspectMode::WidthControlsHeight,
       {0, 0.5f},
       {1, 0.5f}},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    engine::Screen::SetResolution(r.w, r.h);
    auto *go = engine::GameObject::CreateUI("Background");
    go->SetActive(false);
    // A size other than zero shows that the fitter clears it. Any remainder would be added to the
    // stretched side.
    go->rectTransform()->SetSizeDelta({5, 5});
    auto *fitter = go->AddComponent<engine::AspectRatioFitter>();
    go->AddComponent<sdk::BackgroundFitter>()->size = {1920, 1080};
    go->SetActive(true);
    EXPECT_EQ(fitter->aspectMode, r.want);
    EXPECT_EQ(go->rectTransform()->anchorMin, r.min);
    EXPECT_EQ(go->rectTransform()->anchorMax, r.max);
    EXPECT_EQ(go->rectTransform()->sizeDelta(), engine::Vector2(0, 0));
  }
  // The resolution is shared by the whole program, so it is put back for the tests that follow.
  engine::Screen::Reset();
}

TEST_F(UiScriptsTest, TheGdprAskIsAlwaysReadyAndEndsWithoutCallingBack) {
  auto *ask =
      world->CreateGameObject("Ask")->AddComponent<sdk::AskGDPRScript>();
  EXPECT_TRUE(ask->Ready());
  int calls = 0;
  // Both callbacks raise the same counter. They are kept in the two members checked below, but
  // neither runs during the ask or in the three frames after it.
  ask->Ask([&] { ++calls; }, [&](bool) { ++calls; });
  EXPECT_TRUE(ask->OnConsent);
  EXPECT_TRUE(ask->OnUpdateStatus);
  world->StepFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(UiScriptsTest, TheSampleCreatorPrintsItsTablesFromATemplate) {
  WriteAsset("Prefabs/Sdk/JsonSample.json",
             R"({"name": "Sample", "components": [{"type": "JsonSampleCreator",
      "interstitialTimeGapByLevel": {"data": [{"key": 1, "value": 30}, {"key": 10, "value": 20}]},
      "rewardedAdIdByLevel": {"data": [{"key": 5, "value": "ad_a"}]}}]})");
  auto *go = engine::Instantiate(
      engine::Resources::Load<engine::Prefab>("Prefabs/Sdk/JsonSample"));
  ASSERT_NE(go, nullptr);
  // One call prints both tables, each on a line of its own, in the same shape as the template
  // gives them.
  go->GetComponent<sdk::JsonSampleCreator>()->LogTimeGap();
  EXPECT_EQ(
      log.Count(engine::LogType::Log,
                R"({"data":[{"key":1,"value":30},{"key":10,"value":20}]})"),
      1);
  EXPECT_EQ(
      log.Count(engine::LogType::Log, R"({"data":[{"key":5,"value":"ad_a"}]})"),
      1);
  // A table entry of the wrong kind is refused with the file and field named.
  WriteAsset("Prefabs/Sdk/BadSample.json",
             R"({"name": "Bad", "components": [{"type": "JsonSampleCreator",
      "interstitialTimeGapByLevel": {"data": [{"key": 1, "value": "thirty"}]}}]})");
  // The text "thirty" stands where the table takes a number, so the whole prefab is refused and no
  // object with a half-filled table comes back.
  EXPECT_EQ(engine::Instantiate(engine::Resources::Load<engine::Prefab>(
                "Prefabs/Sdk/BadSample")),
            nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error, "BadSample"), 1);
}

} // namespace
