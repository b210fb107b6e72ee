/*
 * Small template-configured UI behaviours, most of which react to a number or a change of state. A
 * number is compared with a limit to switch objects, buttons, colours or sprites, and the rating
 * dialog feeds its star count to such reactors and, on submission, to its actions. Other scripts
 * animate scale, pause time, fit a background to the screen, start a consent request or log sample
 * tables. The Reflect functions tie the names used in template data to the fields and methods. Two
 * things are shared across objects: the one live rating dialog and the engine's global time scale.
 */
#include "sdk/core/SdkUiScripts.h"

#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/AspectRatioFitter.h"

// The by-level entries as template records ({"key": level, "value": v}).
namespace engine {
// Must stay above the Reflect functions: C++ requires an explicit specialisation to be declared
// before the first use that would otherwise instantiate the general template.
template <> struct FieldTraits<sdk::IntKeyCondition> {
  static void Read(sdk::IntKeyCondition &v, const Json &j, LoadContext &ctx) {
    if (!j.is_object())
      ctx.Fail("expected an object {\"key\": level, \"value\": number}");
    // An absent member leaves its field as it was, so {"key": 5} sets the level and keeps the
    // value the record already held.
    if (j.contains("key"))
      FieldTraits<int>::Read(v.key, j["key"], ctx);
    if (j.contains("value"))
      FieldTraits<int>::Read(v.value, j["value"], ctx);
  }
  // Both members are written even when they hold defaults, so Read restores the whole record from
  // this output.
  static Json Write(const sdk::IntKeyCondition &v) {
    return Json{{"key", v.key}, {"value", v.value}};
  }
  // The record is plain numbers with no references to other objects, so assignment is enough and
  // the clone context goes unused.
  static void Clone(const sdk::IntKeyCondition &s, sdk::IntKeyCondition &d,
                    CloneContext &) {
    d = s;
  }
};
// Same rules as the numeric entry above, with a text as the value.
template <> struct FieldTraits<sdk::StringByCondition> {
  static void Read(sdk::StringByCondition &v, const Json &j, LoadContext &ctx) {
    if (!j.is_object())
      ctx.Fail("expected an object {\"key\": level, \"value\": text}");
    if (j.contains("key"))
      FieldTraits<int>::Read(v.key, j["key"], ctx);
    if (j.contains("value"))
      FieldTraits<std::string>::Read(v.value, j["value"], ctx);
  }
  static Json Write(const sdk::StringByCondition &v) {
    return Json{{"key", v.key}, {"value", v.value}};
  }
  static void Clone(const sdk::StringByCondition &s, sdk::StringByCondition &d,
                    CloneContext &) {
    d = s;
  }
};
} // namespace engine

namespace sdk {

// Compare below works on the numeric values of the three comparison enums, so in each of them
// GreaterOrEqual must stay 0 and SmallerOrEqual 1. The texts are the spellings used in data, so
// renaming one breaks templates that hold it.
ENGINE_ENUM(IntScript::CompareType,
            {IntScript::CompareType::GreaterOrEqual, "GreaterOrEqual"},
            {IntScript::CompareType::SmallerOrEqual, "SmallerOrEqual"})
ENGINE_ENUM(IntScriptSetActive::Type,
            {IntScriptSetActive::Type::GreaterOrEqual, "GreaterOrEqual"},
            {IntScriptSetActive::Type::SmallerOrEqual, "SmallerOrEqual"})
ENGINE_ENUM(IntScriptSetInteractable::Type,
            {IntScriptSetInteractable::Type::GreaterOrEqual, "GreaterOrEqual"},
            {IntScriptSetInteractable::Type::SmallerOrEqual, "SmallerOrEqual"})
ENGINE_ENUM(NotificationType, {NotificationType::Once, "Once"},
            {NotificationType::Repeat, "Repeat"})
ENGINE_ENUM(NotificationTimeType,
            {NotificationTimeType::DelayTime, "DelayTime"},
            {NotificationTimeType::DelayDate, "DelayDate"},
            {NotificationTimeType::DelayDateInWeek, "DelayDateInWeek"},
            {NotificationTimeType::SpecificDate, "SpecificDate"})
ENGINE_ENUM(DayOfWeek, {DayOfWeek::Sunday, "Sunday"},
            {DayOfWeek::Monday, "Monday"}, {DayOfWeek::Tuesday, "Tuesday"},
            {DayOfWeek::Wednesday, "Wednesday"},
            {DayOfWeek::Thursday, "Thursday"}, {DayOfWeek::Friday, "Friday"},
            {DayOfWeek::Saturday, "Saturday"})

namespace {
// val >= limit or val <= limit; any other comparison is refused.
template <typename E>
bool Compare(E type, int val, int limit, const char *who) {
  // The limit itself passes both ways. With limit 3, type 0 accepts 3 and 4 but not 2, while type
  // 1 accepts 3 and 2 but not 4.
  switch (static_cast<int>(type)) {
  case 0:
    return val >= limit;
  case 1:
    return val <= limit;
  }
  // Reached by a number outside the enum; the message carries the calling class's name and that
  // number.
  throw std::out_of_range(std::string(who) + ".OnChanged: no comparison " +
                          std::to_string(static_cast<int>(type)));
}

// Holds the dialog that woke last. Being a function-local static, it is built on first use and
// does not depend on the initialisation order of other files.
engine::Ref<SdkRateUs> &LiveRateUs() {
  static engine::Ref<SdkRateUs> r;
  return r;
}
} // namespace

// ---- integer reactors ----

void IntScriptSetActive::OnChanged(int val) {
  // With limit 4 and GreaterOrEqual, 3 hides the object and 5 shows it again. That return works
  // because SdkRateUs calls its reactors directly, without asking whether their objects are
  // active.
  gameObject()->SetActive(Compare(type, val, value, "IntScriptSetActive"));
}

void IntScriptSetActive::Reflect(engine::TypeBuilder<IntScriptSetActive> &t) {
  t.Field("value", &IntScriptSetActive::value)
      .Field("type", &IntScriptSetActive::type);
}

void IntScriptSetInteractable::OnChanged(int val) {
  // Evaluated once before anything is touched, so a refused comparison throws with the button,
  // images and texts unchanged.
  bool on = Compare(type, val, value, "IntScriptSetInteractable");
  if (btn)
    btn->interactable = on;
  // Empty entries in the lists are skipped. The colour is replaced, not blended, so any tint set
  // elsewhere is lost on the next change.
  for (auto &img : imgs)
    if (img)
      img->color = on ? colorOn : colorOff;
  for (auto &text : texts)
    if (text)
      text->color = on ? colorOn : colorOff;
}

void IntScriptSetInteractable::Reflect(
    engine::TypeBuilder<IntScriptSetInteractable> &t) {
  t.Field("btn", &IntScriptSetInteractable::btn)
      .Field("imgs", &IntScriptSetInteractable::imgs)
      .Field("texts", &IntScriptSetInteractable::texts)
      .Field("value", &IntScriptSetInteractable::value)
      .Field("type", &IntScriptSetInteractable::type)
      .Field("colorOn", &IntScriptSetInteractable::colorOn)
      .Field("colorOff", &IntScriptSetInteractable::colorOff);
}

void IntScriptSetSprite::OnChanged(int val) {
  bool on = Compare(compareType, val, value, "IntScriptSetSprite");
  // Only the image is checked: if the chosen sprite is unset, the image is given that empty
  // reference.
  if (image)
    image->sprite = on ? spriteOn : spriteOff;
}

void IntScriptSetSprite::Reflect(engine::TypeBuilder<IntScriptSetSprite> &t) {
  // The comparison is called "compareType" here but "type" in the two reactors above, and template
  // data must follow that difference.
  t.Field("value", &IntScriptSetSprite::value)
      .Field("compareType", &IntScriptSetSprite::compareType)
      .Field("image", &IntScriptSetSprite::image)
      .Field("spriteOn", &IntScriptSetSprite::spriteOn)
      .Field("spriteOff", &IntScriptSetSprite::spriteOff);
}

// ---- actions ----

void ActionScriptScaleIn::OnEnable() {
  // Runs on every enable, so the animation plays again each time the object is shown.
  if (startOnEnable)
    StartAction();
}

void ActionScriptScaleIn::StartAction() { StartCoroutine(ScaleIn()); }

engine::Routine ActionScriptScaleIn::ScaleIn() {
  auto setScale = [this](float s) { transform()->SetLocalScale({s, s, s}); };
  // Applies the curve's starting scale before the first wait, so the animation does not begin from
  // the template's scale.
  setScale(curve.Evaluate(0));
  float elapsed = 0;
  while (elapsed < duration) {
    // Unscaled time keeps the animation moving while StopTime holds the time scale at 0.
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime);
    co_await engine::NextFrame{};
    // The ratio is not clamped: with duration 0.25 and frames of 0.1 s it runs 0.4, 0.8, 1.2, and
    // the curve's value at 1.2 is the final scale. The duration is read again after the wait, so
    // the test prevents a division by zero if it was changed meanwhile.
    setScale(curve.Evaluate(duration > 0 ? elapsed / duration : 1.f));
  }
}

void ActionScriptScaleIn::Reflect(engine::TypeBuilder<ActionScriptScaleIn> &t) {
  // The cast selects the overload without arguments, the one a template can call with no value.
  t.Field("duration", &ActionScriptScaleIn::duration)
      .Field("curve", &ActionScriptScaleIn::curve)
      .Field("startOnEnable", &ActionScriptScaleIn::startOnEnable)
      .Method("StartAction", static_cast<void (ActionScriptScaleIn::*)()>(
                                 &ActionScriptScaleIn::StartAction));
}

void NativeRateUsHandlerScript::Reflect(
    engine::TypeBuilder<NativeRateUsHandlerScript> &t) {
  t.Field("decideRateUs", &NativeRateUsHandlerScript::decideRateUs)
      .Field("target", &NativeRateUsHandlerScript::target);
}

// ---- rate us ----

SdkRateUs *SdkRateUs::Instance() { return LiveRateUs().get(); }

void SdkRateUs::Awake() {
  // The latest dialog to wake replaces any earlier one as the answer of Instance.
  LiveRateUs() = this;
  // The handler captures a reference it can test instead of a bare this, so a change of stars
  // arriving after the script is gone does nothing.
  engine::Ref<SdkRateUs> self(this);
  star.Subscribe([self](int v) {
    if (!self)
      return;
    for (auto &s : self->starScripts)
      if (s)
        s->OnChanged(v);
  });
  // Comes last, so a dialog that starts hidden is already subscribed and can be found through
  // Instance, ready for ShowRateUs.
  if (deactivateOnAwake)
    gameObject()->SetActive(false);
}

void SdkRateUs::OnEnable() {
  // Every enable resets the stars to the configured number, dropping the choice from the previous
  // showing.
  star.SetValue(starOnEnable);
  if (showRateUsOnEnable)
    ShowRateUs();
}

void SdkRateUs::OnDestroy() {
  // Clears the reference only if it still points here; a newer dialog that took over stays
  // reachable.
  if (LiveRateUs().get() == this)
    LiveRateUs() = nullptr;
}

void SdkRateUs::ShowRateUs() {
  // The object may have been switched off by Awake or Close, so it is activated before its pages
  // are arranged. The rating page then goes on and the feedback page off.
  gameObject()->SetActive(true);
  if (rateUs)
    rateUs->SetActive(true);
  if (feedBack)
    feedBack->SetActive(false);
}

// The number is passed on unchecked; keeping it in range is up to the caller.
void SdkRateUs::ChooseStar(int nStar) { star.SetValue(nStar); }

void SdkRateUs::RateUs() {
  // Each action receives the star count as it stands now. The dialog stays open, so closing it is
  // a separate step.
  for (auto &a : onRateUs)
    if (a)
      a->StartAction(star.Value());
}

void SdkRateUs::ShowFeedbackForm() {
  // Swaps pages only. Unlike ShowRateUs it does not activate the dialog's own object, so the
  // dialog must already be open.
  if (rateUs)
    rateUs->SetActive(false);
  if (feedBack)
    feedBack->SetActive(true);
}

void SdkRateUs::Close() {
  if (rateUs)
    rateUs->SetActive(false);
  if (feedBack)
    feedBack->SetActive(false);
  // Only a dialog configured to start hidden switches its own object off; otherwise just the pages
  // disappear.
  if (deactivateOnAwake)
    gameObject()->SetActive(false);
  // Called once the dialog is hidden, so a callback may open it again without that being undone by
  // the lines above. It is not cleared and runs on later closes too.
  if (onCloseAction)
    onCloseAction();
  // Acts as a click on another button. A listener there must not call Close, or the two would call
  // each other without end.
  if (additionalCloseButton)
    additionalCloseButton->onClick.Invoke();
}

void SdkRateUs::Reflect(engine::TypeBuilder<SdkRateUs> &t) {
  t.Field("starOnEnable", &SdkRateUs::starOnEnable)
      .Field("starScripts", &SdkRateUs::starScripts)
      .Field("onRateUs", &SdkRateUs::onRateUs)
      .Field("rateUs", &SdkRateUs::rateUs)
      .Field("feedBack", &SdkRateUs::feedBack)
      .Field("showRateUsOnEnable", &SdkRateUs::showRateUsOnEnable)
      .Field("deactivateOnAwake", &SdkRateUs::deactivateOnAwake)
      .Field("additionalCloseButton", &SdkRateUs::additionalCloseButton)
      .Method("ShowRateUs", &SdkRateUs::ShowRateUs)
      .Method("HandlerCloseClick", &SdkRateUs::HandlerCloseClick)
      .Method("ChooseStar", &SdkRateUs::ChooseStar)
      .Method("RateUs", &SdkRateUs::RateUs)
      .Method("ShowFeedbackForm", &SdkRateUs::ShowFeedbackForm)
      .Method("Close", &SdkRateUs::Close);
}

// ---- pause, background ----

void StopTime::OnEnable() {
  // The old scale must be saved before it is zeroed. Overlapping instances must be disabled in
  // reverse order: the first saves 1 and the second saves 0, so the second restores 0 and the
  // first then restores 1.
  _last = engine::Time::timeScale;
  engine::Time::timeScale = 0;
}

void StopTime::OnDisable() { engine::Time::timeScale = _last; }

void BackgroundFitter::Awake() { Setup(); }

// Makes the background cover the screen: one axis is stretched to the parent and the fitter
// derives the other. Only the fitter's mode is chosen here, so its own ratio has to match size
// already.
void BackgroundFitter::Setup() {
  auto *rt = gameObject()->rectTransform();
  auto *fitter = GetComponent<engine::AspectRatioFitter>();
  // A height of 0 is refused here because it is the divisor of the image's aspect below.
  if (!rt || !fitter || size.y <= 0) {
    engine::Debug::LogError("BackgroundFitter on " + gameObject()->GetName() +
                            ": needs a rect transform, an AspectRatioFitter "
                            "and a size with a height");
    return;
  }
  float imageAspect = size.x / size.y;
  engine::Camera *cam = engine::Camera::main();
  // Uses the main camera's pixel size, or the whole screen's when there is no main camera.
  float w = cam ? static_cast<float>(cam->pixelWidth())
                : static_cast<float>(engine::Screen::width);
  float h = cam ? static_cast<float>(cam->pixelHeight())
                : static_cast<float>(engine::Screen::height);
  float screenAspect = h > 0 ? w / h : 1.f;
  // The image is relatively as tall as the screen or taller, so full width covers it. A 1080x1920
  // image (0.5625) on a 1536x2048 screen (0.75) becomes 1536 wide and about 2731 high, overflowing
  // vertically.
  if (imageAspect <= screenAspect) {
    fitter->aspectMode =
        engine::AspectRatioFitter::AspectMode::WidthControlsHeight;
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
  } else {
    // The image is relatively wider, so full height covers it. The same image on 1080x2400 (0.45)
    // becomes 2400 high and 1350 wide, overflowing at the sides.
    fitter->aspectMode =
        engine::AspectRatioFitter::AspectMode::HeightControlsWidth;
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, 1};
  }
  // Offsets are measured from the anchors chosen above; zeroing them removes leftovers from the
  // template, so the stretched axis matches the parent exactly.
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 0});
  engine::Debug::Log(std::to_string(imageAspect) + "/" +
                     std::to_string(screenAspect));
}

void BackgroundFitter::Reflect(engine::TypeBuilder<BackgroundFitter> &t) {
  t.Field("size", &BackgroundFitter::size)
      .Method("Setup", &BackgroundFitter::Setup);
}

// ---- consent ----

void AskScriptBase::Ask(std::function<void()> onComplete,
                        std::function<void(bool)> onUpdateStatus) {
  // Both callbacks are stored before the coroutine starts, so they are in place for its first
  // step. A second Ask replaces them.
  OnConsent = std::move(onComplete);
  OnUpdateStatus = std::move(onUpdateStatus);
  StartCoroutine(IeAsk());
}

engine::Routine AskGDPRScript::IeAsk() { co_await engine::NextFrame{}; }

void AskGDPRScript::Reflect(engine::TypeBuilder<AskGDPRScript> &t) {
  t.Field("showAttAfter", &AskGDPRScript::showAttAfter)
      .Field("canStartIfGDPRLoadFail", &AskGDPRScript::canStartIfGDPRLoadFail);
}

// ---- sample tables ----

void IntByLevelCollection::Reflect(
    engine::TypeBuilder<IntByLevelCollection> &t) {
  t.Field("data", &IntByLevelCollection::data);
}
void StringByLevelCollection::Reflect(
    engine::TypeBuilder<StringByLevelCollection> &t) {
  t.Field("data", &StringByLevelCollection::data);
}

void JsonSampleCreator::LogTimeGap() {
  // Uses the same writers as template data, so each logged entry has the form Read accepts, such
  // as {"key":5,"value":30}. dump() without an indent keeps each table on one line.
  engine::Debug::Log(engine::FieldTraits<IntByLevelCollection>::Write(
                         interstitialTimeGapByLevel)
                         .dump());
  engine::Debug::Log(
      engine::FieldTraits<StringByLevelCollection>::Write(rewardedAdIdByLevel)
          .dump());
}

void JsonSampleCreator::Reflect(engine::TypeBuilder<JsonSampleCreator> &t) {
  t.Field("interstitialTimeGapByLevel",
          &JsonSampleCreator::interstitialTimeGapByLevel)
      .Field("rewardedAdIdByLevel", &JsonSampleCreator::rewardedAdIdByLevel)
      .Method("LogTimeGap", &JsonSampleCreator::LogTimeGap);
}

// ---- notification records ----

void NotificationItem::Reflect(engine::TypeBuilder<NotificationItem> &t) {
  // These strings are the keys in saved data, so renaming a member is harmless but changing its
  // string orphans existing values.
  t.Field("id", &NotificationItem::id)
      .Field("title", &NotificationItem::title)
      .Field("content", &NotificationItem::content)
      .Field("small_icon", &NotificationItem::small_icon)
      .Field("big_icon", &NotificationItem::big_icon)
      .Field("hasSound", &NotificationItem::hasSound)
      .Field("hasVibrate", &NotificationItem::hasVibrate)
      .Field("notificationType", &NotificationItem::notificationType)
      .Field("notificationTimeType", &NotificationItem::notificationTimeType)
      .Field("delayTime", &NotificationItem::delayTime)
      .Field("delayDate", &NotificationItem::delayDate)
      .Field("dateInWeek", &NotificationItem::dateInWeek)
      .Field("exactHour", &NotificationItem::exactHour)
      .Field("exactMinute", &NotificationItem::exactMinute)
      .Field("exactSecond", &NotificationItem::exactSecond)
      .Field("exactDate", &NotificationItem::exactDate)
      .Field("repeatTimes", &NotificationItem::repeatTimes);
}

void NotifyItemInfo::Reflect(engine::TypeBuilder<NotifyItemInfo> &t) {
  t.Field("title", &NotifyItemInfo::title)
      .Field("content", &NotifyItemInfo::content);
}

// Each component here also has its StaticType line in RegisterSdkTypes, and a new one needs both.
// The notification records and by-level tables are plain data with a Reflect and appear in neither
// list.
ENGINE_REGISTER(IntScript)
ENGINE_REGISTER(BoolScript)
ENGINE_REGISTER(SdkActionScript)
ENGINE_REGISTER(IntScriptSetActive)
ENGINE_REGISTER(IntScriptSetInteractable)
ENGINE_REGISTER(IntScriptSetSprite)
ENGINE_REGISTER(ActionScriptScaleIn)
ENGINE_REGISTER(NativeRateUsHandlerScript)
ENGINE_REGISTER(SdkRateUs)
ENGINE_REGISTER(StopTime)
ENGINE_REGISTER(BackgroundFitter)
ENGINE_REGISTER(AskScriptBase)
ENGINE_REGISTER(AskGDPRScript)
ENGINE_REGISTER(JsonSampleCreator)
ENGINE_REGISTER(NotificationSystem)

} // namespace sdk
