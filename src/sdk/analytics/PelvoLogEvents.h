/*
 * Declares the event objects and the small enums and structs they carry. A class gives its name
 * through EventName and its payload through GetParameters, either overridden here or inherited
 * from a sibling event. Level start, interstitial and ads-state events also override Post, to add
 * a milestone check or a remote switch around the base post. Level start and level end are tied
 * together by static state, so ResetStatics on the start class clears what both of them use.
 */
#pragma once
// The SDK's analytics events, one class per event. A poster creates the
// object (owned by a shared_ptr), fills its public fields and calls Post.
// Each class sends the common parameters of its base, then its own, in the
// order of its parameter table (EventParams.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoMilestones.h"

namespace sdk::Pelvo {

using OptText = std::optional<std::string>;

// New is the one value that raises the stored start count of a level; the other kinds of start
// report the count as it stands.
enum class StartLevelType { New = 0, Revive = 1, NextPhase = 2, SkipLevel = 3, Restart = 4 };

// Building the parameters has lasting effects: it can raise the level's start count, set user
// properties and mark the lifetime values as sent.
class PelvoLogLevelStart : public PelvoLogLevelStartEndBase {
 public:
  // When false, the level and mode are neither set as user properties nor stored. The start count
  // is not affected by this flag.
  bool setUserProperty = true;
  bool is_first_play = false;
  // The default is New, so a poster that continues or restarts a level must set this field, or the
  // start is counted as a fresh one.
  StartLevelType start_level_type = StartLevelType::New;
  // The levels that carry the lifetime values once per install (classic mode).
  static const std::vector<int>& LogLevel();
  // Level start counts ("dict_log_level"), loaded on first use.
  static IntegerSerializableDictionary2& logDict();
  // Drops the loaded start counts and zeroes the booster count of PelvoLogLevelEnd. References
  // obtained from logDict() are invalid afterwards.
  static void ResetStatics();

  std::string EventName() const override { return "level_start"; }
  // The base post, then the level milestone (once per event object, so a
  // queued start that is sent later does not check it again).
  void Post(bool logAf = false, int debugLog = 0) override;

 protected:
  std::optional<ParamList> GetParameters() override;

 private:
  // Belongs to one object. A new start object for the same level is checked again, and the stored
  // list of reported levels then keeps the milestone from repeating.
  bool m_MilestoneChecked = false;
};

// Reads the start count that PelvoLogLevelStart stored, so the level start has to be built first
// for the number to include the current attempt.
class PelvoLogLevelEnd : public PelvoLogLevelStartEndBase {
 public:
  PelvoLogLevelEnd() = default;
  // Takes three ints and then two bools, which convert into each other without an error, so the
  // order of the arguments needs care. Fields not listed, such as use_booster_count, must be
  // filled after construction and before Post.
  PelvoLogLevelEnd(int level, int phase, int play_time, bool success, bool is_first_play, std::string mode = "classic");
  // After a lost level this value is kept in prevUseBoosterCount for the next level end; after a
  // win it is not.
  int use_booster_count = 0;
  int play_time = 0;
  int move_count = 0;
  bool is_first_play = false;
  bool success = false;
  // Sent when success is false, and ignored otherwise.
  OptText lose_cause;
  // Starts at the NotSet marker, and its table row uses SendWhen::IfSet; highest_score works the
  // same way.
  int score = NotSet;
  int highest_score = NotSet;
  // Shared by all level ends. Each GetParameters call reads it first and then replaces it, so the
  // order in which level ends are built decides what is reported.
  static inline int prevUseBoosterCount = 0;

  std::string EventName() const override { return "level_end"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogLevelUp : public PelvoLogBasic {
 public:
  OptText character;
  std::string EventName() const override { return "level_up"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogUseBooster : public PelvoLogBasicMode {
 public:
  OptText name, placement, location, screen;
  std::string EventName() const override { return "use_booster"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogPostScore : public PelvoLogBasicMode {
 public:
  int score = 0;
  std::string EventName() const override { return "post_score"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

// Shares the event name "app_spent_time" with PelvoAppSpentTime but has a different base and
// payload: the duration is sent here as time_msec, there as millisecond.
class PelvoLogSpentTime : public PelvoLogBasic {
 public:
  OptText type, name, placement;
  int64_t time_msec = 0;
  OptText location, screen;
  std::string EventName() const override { return "app_spent_time"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoAppSpentTime : public PelvoLogBasicMode {
 public:
  OptText placement;
  int millisecond = 0;
  OptText location, screen;
  std::string EventName() const override { return "app_spent_time"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

// Reuses the fields and parameters of PelvoAppSpentTime under another event name.
class PelvoCompleteSceneTime : public PelvoAppSpentTime {
 public:
  std::string EventName() const override { return "complete_scene_time"; }
};

class PelvoLogTutorialBegin : public PelvoLogBasic {
 public:
  // There is no default constructor, so placement and step must be given when the event is
  // created. PelvoLogTutorialComplete takes over this constructor through its using declaration.
  PelvoLogTutorialBegin(OptText placementValue, int stepValue) : placement(std::move(placementValue)), step(stepValue) {}
  OptText placement;
  int step = 0;
  OptText location, screen;
  std::string EventName() const override { return "tutorial_begin"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogTutorialComplete : public PelvoLogTutorialBegin {
 public:
  using PelvoLogTutorialBegin::PelvoLogTutorialBegin;
  std::string EventName() const override { return "tutorial_complete"; }
};

class PelvoLogScreenView : public PelvoLogBasic {
 public:
  OptText screen_name, screen_class;
  // Set to false for a view that PelvoLogLastScreenView should not return to; the last_screen user
  // property is set all the same.
  bool saveLastScreen = true;
  std::string EventName() const override { return "screen_view"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

// Reports the last stored screen again (after a full-screen ad).
class PelvoLogLastScreenView : public PelvoLogBasic {
 public:
  std::string EventName() const override { return "screen_view"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogEarnVirtualCurrency : public PelvoLogBasicMode {
 public:
  OptText virtual_currency_name, virtual_currency_type;
  int value = 0;
  // spend_item_type and spend_item_id are sent as item_type and item_id.
  OptText source, placement, spend_item_type, spend_item_id;
  bool is_first_buy = false;
  OptText location, screen;
  float valueGameCurrency = 0;
  std::string EventName() const override { return "earn_virtual_currency"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogSpendVirtualCurrency : public PelvoLogBasicMode {
 public:
  OptText virtual_currency_name, virtual_currency_type;
  int value = 0;
  // earn_item_type and earn_item_id go out under the same item_type and item_id keys that the earn
  // event uses for its spend items.
  OptText placement, earn_item_type, earn_item_id, location, screen;
  float valueGameCurrency = 0;
  std::string EventName() const override { return "spend_virtual_currency"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogCrossPromotion : public PelvoLogBasicMode {
 public:
  std::string EventName() const override { return "cross_pro"; }

 protected:
  // Has no table of its own; the common parameters from the base are the whole payload.
  std::optional<ParamList> GetParameters() override { return BaseLogs(); }
};

class PelvoLogShowInterstitial : public PelvoLogBasicMode {
 public:
  OptText placement, location, screen;
  std::string EventName() const override { return "show_interstitial"; }
  // The base post, then the interstitial count and milestone, once per
  // event object: a queued interstitial sent later is not counted again.
  void Post(bool logAf = false, int debugLog = 0) override;

 protected:
  std::optional<ParamList> GetParameters() override;

 private:
  // Per object, not static: two interstitial events count as two, while one event posted twice
  // counts as one.
  bool m_Counted = false;
};

// Building its parameters raises the stored count of rewarded videos and updates the matching user
// property.
class PelvoLogVideoRewarded : public PelvoLogBasicMode {
 public:
  OptText placement, item_type, item_id, location, screen;
  std::string EventName() const override { return "video_rewarded"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoPaidAdClick : public PelvoLogBasicMode {
 public:
  AdTypeLog ad_format = AdTypeLog::undefined;
  OptText ad_placement, fb_instance_id;
  std::string EventName() const override { return "paid_ad_click"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

enum class ShowRateOpenBy { user = 0, auto_ = 1 };
// The enumerator is spelled auto_ because auto is a C++ keyword; the text paired with it has no
// underscore.
ENGINE_ENUM(ShowRateOpenBy, {ShowRateOpenBy::user, "user"}, {ShowRateOpenBy::auto_, "auto"})
// The texts sent for the rating actions ("0_star", "5_star", ...).
enum class ShowRateAction { open = 0, star_0 = 1, rate_now = 2, other_star = 3, star_5 = 4, star_4 = 5, close = 6 };
// An identifier cannot begin with a digit, hence star_0 for "0_star". The numeric values are not
// star counts: star_5 has the value 4 and star_4 the value 5, so use the text and not the number.
ENGINE_ENUM(ShowRateAction, {ShowRateAction::open, "open"}, {ShowRateAction::star_0, "0_star"},
            {ShowRateAction::rate_now, "rate_now"}, {ShowRateAction::other_star, "other_star"},
            {ShowRateAction::star_5, "5_star"}, {ShowRateAction::star_4, "4_star"}, {ShowRateAction::close, "close"})

class PelvoLogShowRate : public PelvoLogBasicMode {
 public:
  ShowRateOpenBy open_by = ShowRateOpenBy::user;
  ShowRateAction action = ShowRateAction::open;
  std::string EventName() const override { return "show_rate"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogClickIconShortcut : public PelvoLogBasicMode {
 public:
  PelvoLogClickIconShortcut() = default;
  explicit PelvoLogClickIconShortcut(OptText s) : shortcut(std::move(s)) {}
  OptText shortcut, placement, location, screen;
  std::string EventName() const override { return "click_icon_shortcut"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogShowUi : public PelvoLogBasicMode {
 public:
  OptText placement, action, open_by, name, location, screen;
  OptText ui_name, ui_type, ui_class;  // not sent
  std::string EventName() const override { return "show_ui"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

// Seconds since start x 1000 as a 32-bit float in its shortest text.
std::string TimeSinceStartText();

// Derives directly from BasePelvoAnalyticLog and starts from an empty parameter list, so it
// carries its status and the time since start without common parameters.
class PelvoLogATT : public BasePelvoAnalyticLog {
 public:
  OptText status;
  int64_t timeSinceStart = 0;  // not sent
  std::string EventName() const override { return "att_status"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogGDPR : public BasePelvoAnalyticLog {
 public:
  OptText status;
  std::string EventName() const override { return "gdpr_status"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogDownloadLevelData : public BasePelvoAnalyticLog {
 public:
  OptText phase, map_id;
  std::string EventName() const override { return "download_level_data"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogStartFeature : public PelvoLogBasicMode {
 public:
  int start_count = 0;
  std::string EventName() const override { return "level_start_feature"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogEndFeature : public PelvoLogBasicMode {
 public:
  bool success = false;
  int start_count = 0;
  std::string EventName() const override { return "level_end_feature"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

class PelvoLogAdsState : public BasePelvoAnalyticLog {
 public:
  PelvoLogAdsState() = default;
  // The arguments come as type, then state, while the fields are declared the other way round.
  // Both have the same type, so a swap would compile.
  PelvoLogAdsState(OptText type, OptText state) : adsState(std::move(state)), adsType(std::move(type)) {}
  OptText adsState, adsType;
  std::string EventName() const override { return "ads_state"; }
  // Posts only while the remote switch "log_ads_state" is on (read at each post).
  void Post(bool logAf = false, int debugLog = 0) override;

 protected:
  std::optional<ParamList> GetParameters() override;
};

// What an ad-duration tracker measured for one full-screen ad.
struct AdDurationMetrics {
  int AdDuration = 0;
  int AdClickCount = 0;
  // Empty means no time was recorded, which keeps that case apart from a recorded time of 0. The
  // same holds for AdBounceBackTime.
  std::optional<int> AdClickTime;
  std::optional<int> AdBounceBackTime;
};

// Copies the measured values out of AdDurationMetrics, so the event does not depend on the tracker
// once it is constructed.
class PelvoLogAdDuration : public BasePelvoAnalyticLog {
 public:
  PelvoLogAdDuration() = default;
  PelvoLogAdDuration(OptText mediation, OptText format, OptText adSource, OptText adValue,
                     const AdDurationMetrics& metrics);
  OptText format, adSource, adValue;
  int adDuration = 0;
  int adClickCount = 0;
  std::optional<int> adClick, adBounceback;
  OptText medationPlatform;
  std::string EventName() const override { return "ad_duration"; }

 protected:
  std::optional<ParamList> GetParameters() override;
};

}  // namespace sdk::Pelvo
