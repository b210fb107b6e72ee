#pragma once
// The SDK's small interface components that screen templates wire together:
// observable values, components reacting to an integer (show an object,
// enable a button and tint it, swap a sprite), one-shot actions (a scale-in),
// the rate-us popup driven by a star value, a pause while enabled, a
// background that covers the screen, the consent-ask components, the
// local-notification records and a tool printing sample by-level tables.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "sdk/core/ByLevelCollections.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace sdk {

// An observable integer: every write stores the value and notifies, an
// unchanged value too.
class ReactiveInt {
public:
  engine::Delegate<int> onChanged;
  virtual ~ReactiveInt() = default;
  virtual int Value() const { return _value; }
  virtual void SetValue(int v) {
    _value = v;
    if (!onChanged.empty())
      onChanged.Invoke(v);
  }
  virtual void Init() {}
  engine::DelegateHandle Subscribe(std::function<void(int)> callback) {
    return onChanged.Add(std::move(callback));
  }

protected:
  int _value = 0;
};

class ReactiveBool {
public:
  engine::Delegate<bool> onChanged;
  virtual ~ReactiveBool() = default;
  virtual bool Value() const { return _value; }
  virtual void SetValue(bool v) {
    _value = v;
    if (!onChanged.empty())
      onChanged.Invoke(v);
  }
  virtual void Init() {}
  engine::DelegateHandle Subscribe(std::function<void(bool)> callback) {
    return onChanged.Add(std::move(callback));
  }

protected:
  bool _value = false;
};

// A component reacting to an integer.
class IntScript : public engine::Script {
  ENGINE_OBJECT(IntScript, engine::Script)
public:
  enum class CompareType { GreaterOrEqual = 0, SmallerOrEqual = 1 };
  virtual void OnChanged(int val) = 0;
};

class BoolScript : public engine::Script {
  ENGINE_OBJECT(BoolScript, engine::Script)
public:
  virtual void OnChanged(bool val) = 0;
};

// A one-shot action a template starts.
class SdkActionScript : public engine::Script {
  ENGINE_OBJECT(SdkActionScript, engine::Script)
public:
  virtual void StartAction() = 0;
  virtual void StartAction(int value) = 0;
};

// Shows its object exactly while the value compares true with `value`.
class IntScriptSetActive : public IntScript {
  ENGINE_OBJECT(IntScriptSetActive, IntScript)
public:
  enum class Type { GreaterOrEqual = 0, SmallerOrEqual = 1 };
  int value = 0;
  Type type = Type::GreaterOrEqual;
  // Throws std::out_of_range for a type outside the enumeration.
  void OnChanged(int val) override;
  static void Reflect(engine::TypeBuilder<IntScriptSetActive> &t);
};

// Enables the button and tints its images and labels by the comparison.
class IntScriptSetInteractable : public IntScript {
  ENGINE_OBJECT(IntScriptSetInteractable, IntScript)
public:
  enum class Type { GreaterOrEqual = 0, SmallerOrEqual = 1 };
  engine::Ref<engine::Button> btn;
  std::vector<engine::Ref<engine::Image>> imgs;
  std::vector<engine::Ref<engine::Text>> texts;
  int value = 0;
  Type type = Type::GreaterOrEqual;
  engine::Color colorOn = engine::Color::white();
  engine::Color colorOff{0.5f, 0.5f, 0.5f, 1};
  void OnChanged(int val) override;
  static void Reflect(engine::TypeBuilder<IntScriptSetInteractable> &t);
};

// Swaps the image's sprite by the comparison.
class IntScriptSetSprite : public IntScript {
  ENGINE_OBJECT(IntScriptSetSprite, IntScript)
public:
  int value = 0;
  CompareType compareType = CompareType::GreaterOrEqual;
  engine::Ref<engine::Image> image;
  std::shared_ptr<engine::Sprite> spriteOn, spriteOff;
  void OnChanged(int val) override;
  static void Reflect(engine::TypeBuilder<IntScriptSetSprite> &t);
};

// Scales its object in along `curve` (scale by normalised time) on unscaled
// time, so it runs while the game is paused.
class ActionScriptScaleIn : public SdkActionScript {
  ENGINE_OBJECT(ActionScriptScaleIn, SdkActionScript)
public:
  float duration = 0.5f;
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool startOnEnable = false;
  void OnEnable() override;
  void StartAction() override;
  void StartAction(int) override {}
  static void Reflect(engine::TypeBuilder<ActionScriptScaleIn> &t);

private:
  engine::Routine ScaleIn();
};

// The native rate-us hand-off; rating has no effect of its own here.
class NativeRateUsHandlerScript : public SdkActionScript {
  ENGINE_OBJECT(NativeRateUsHandlerScript, SdkActionScript)
public:
  int decideRateUs = 4;
  engine::Ref<engine::Component> target;
  void StartAction() override {}
  void StartAction(int) override {}
  static void Reflect(engine::TypeBuilder<NativeRateUsHandlerScript> &t);
};

// The rate-us popup: a star row, a rate-us page and a feedback page.
class SdkRateUs : public engine::Script {
  ENGINE_OBJECT(SdkRateUs, engine::Script)
public:
  // The latest rate-us component that woke.
  static SdkRateUs *Instance();
  ReactiveInt star;
  int starOnEnable = 0;
  std::vector<engine::Ref<IntScript>> starScripts;
  std::vector<engine::Ref<SdkActionScript>> onRateUs;
  engine::Ref<engine::GameObject> rateUs, feedBack;
  std::function<void()> onCloseAction;
  bool showRateUsOnEnable = false;
  bool deactivateOnAwake = true;
  engine::Ref<engine::Button> additionalCloseButton;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void ShowRateUs();
  void HandlerCloseClick() {}
  void ChooseStar(int nStar);
  void RateUs();
  void ShowFeedbackForm();
  void Close();
  static void Reflect(engine::TypeBuilder<SdkRateUs> &t);
};

// Pauses the game clock while enabled; restores the scale it found.
class StopTime : public engine::Script {
  ENGINE_OBJECT(StopTime, engine::Script)
public:
  float _last = 1;
  void OnEnable() override;
  void OnDisable() override;
};

// Covers the screen with a background of a fixed aspect: on an object with a
// rect transform and an aspect-ratio fitter.
class BackgroundFitter : public engine::Script {
  ENGINE_OBJECT(BackgroundFitter, engine::Script)
public:
  // The background image's width and height in pixels.
  engine::Vector2 size{1080, 1920};
  void Awake() override;
  void Setup();
  static void Reflect(engine::TypeBuilder<BackgroundFitter> &t);
};

// Asks the player for a consent: Ask stores the callbacks and runs IeAsk.
class AskScriptBase : public engine::Script {
  ENGINE_OBJECT(AskScriptBase, engine::Script)
public:
  std::function<void()> OnConsent;
  std::function<void(bool)> OnUpdateStatus;
  virtual void Ask(std::function<void()> onComplete,
                   std::function<void(bool)> onUpdateStatus);
  virtual engine::Routine IeAsk() = 0;
  virtual bool Ready() const = 0;
};

// The GDPR form of the consent ask: always ready; its ask ends after a frame
// without calling either callback.
class AskGDPRScript : public AskScriptBase {
  ENGINE_OBJECT(AskGDPRScript, AskScriptBase)
public:
  bool showAttAfter = false;
  bool canStartIfGDPRLoadFail = false;
  engine::Routine IeAsk() override;
  bool Ready() const override { return true; }
  static void Reflect(engine::TypeBuilder<AskGDPRScript> &t);
};

struct IntByLevelCollection {
  std::vector<IntKeyCondition> data;
  static void Reflect(engine::TypeBuilder<IntByLevelCollection> &t);
};
struct StringByLevelCollection {
  std::vector<StringByCondition> data;
  static void Reflect(engine::TypeBuilder<StringByLevelCollection> &t);
};

// Prints sample by-level tables in the remote-value layout.
class JsonSampleCreator : public engine::Script {
  ENGINE_OBJECT(JsonSampleCreator, engine::Script)
public:
  IntByLevelCollection interstitialTimeGapByLevel;
  StringByLevelCollection rewardedAdIdByLevel;
  // Two console lines: each table as JSON.
  void LogTimeGap();
  static void Reflect(engine::TypeBuilder<JsonSampleCreator> &t);
};

// Local-notification records (data only).
enum class NotificationType { Once = 0, Repeat = 1 };
enum class NotificationTimeType {
  DelayTime = 0,
  DelayDate = 1,
  DelayDateInWeek = 2,
  SpecificDate = 3
};
enum class DayOfWeek {
  Sunday = 0,
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday
};

struct NotificationItem {
  int id = 0;
  std::string title;
  std::vector<std::string> content;
  std::string small_icon, big_icon;
  bool hasSound = false, hasVibrate = false;
  NotificationType notificationType = NotificationType::Once;
  NotificationTimeType notificationTimeType = NotificationTimeType::DelayTime;
  int delayTime = 0, delayDate = 0;
  DayOfWeek dateInWeek = DayOfWeek::Sunday;
  int exactHour = 0, exactMinute = 0, exactSecond = 0;
  std::string exactDate;
  int repeatTimes = 0;
  static void Reflect(engine::TypeBuilder<NotificationItem> &t);
};

struct NotifyItemInfo {
  std::string title, content;
  static void Reflect(engine::TypeBuilder<NotifyItemInfo> &t);
};

// The notification module's component; it holds nothing.
class NotificationSystem : public engine::Script {
  ENGINE_OBJECT(NotificationSystem, engine::Script)
};

} // namespace sdk
