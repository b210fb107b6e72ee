#pragma once
// Helpers around the analytics event model: the persisted int -> int map of
// per-level start counts, the one-time milestone events, the user-segment
// store and the overridable filter of ad parameters. Ad revenue and the
// lifetime ad-revenue total live on PelvoAnalyticTracker (PelvoAnalyticLog.h).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sdk/analytics/LogParameter.h"

namespace sdk::Pelvo {

class PelvoLogLevelStart;
class PelvoLogShowInterstitial;

class BaseSerializableDictionary2 {
 public:
  virtual ~BaseSerializableDictionary2() = default;
  virtual void ClearDict() = 0;
  virtual bool Exist(int key) = 0;
  const std::vector<int>& Keys() const { return keys; }

 protected:
  std::vector<int> keys;
};

// An int -> int map stored as {"keys":[...],"items":[...]} under `Key`.
class IntegerSerializableDictionary2 : public BaseSerializableDictionary2 {
 public:
  IntegerSerializableDictionary2() = default;
  explicit IntegerSerializableDictionary2(int currValue, int defaultVal = -1)
      : _currentValue(currValue), _defaultValue(defaultVal) {}

  // The stored dictionary, or an empty one when the key is absent or its
  // text cannot be read; `Key` is set in every case.
  static std::unique_ptr<IntegerSerializableDictionary2> Load(const std::string& key);
  void Save() const;
  std::string ToJson() const;

  int Get(int key);
  void Set(int key, int value);
  bool Exist(int key) override;
  void ClearDict() override;
  std::unique_ptr<IntegerSerializableDictionary2> Clone() const;
  int Sum() const;
  bool AnyValue() const { return Sum() > 0; }
  int Count() const { return static_cast<int>(items.size()); }
  int CountValue() const { return Sum(); }
  int Max() const;
  int Current() const { return _currentValue; }
  void SetCurrent(int v) {
    if (v != _currentValue) _currentValue = v;
  }
  int DefaultValue() const { return _defaultValue; }
  const std::string& Key() const { return m_Key; }
  void SetKey(const std::string& k) { m_Key = k; }

 private:
  int _currentValue = 0;
  int _defaultValue = 0;
  std::vector<int> items;
  std::map<int, size_t> _dictionary;
  std::string m_Key;
};

// One-time milestone events: the first start of a listed level, the n-th
// interstitial shown, the n-th paid ad.
class PelvoLogRecursive {
 public:
  static void Log(PelvoLogLevelStart& levelStart);
  static void Log(PelvoLogShowInterstitial& interstitialLog);
  static void LogPaidAd();
  // The lists in use (remote values, else the defaults).
  static std::vector<int> LevelList();
  static std::vector<int> InterstitialList();
  static std::vector<int> PaidAdList();
  // Forgets the saved values bound in this process (tests).
  static void ResetStatics();
};

enum class UserCampaignSegment { Organic = 0, IAA = 1, IAP = 2, Hybrid = 3 };
ENGINE_ENUM(UserCampaignSegment, {UserCampaignSegment::Organic, "Organic"}, {UserCampaignSegment::IAA, "IAA"},
            {UserCampaignSegment::IAP, "IAP"}, {UserCampaignSegment::Hybrid, "Hybrid"})
enum class UserPaySegment {
  None = 0, Minows = 1, SpecialMinows = 2, Dolphin = 3, DolphinNoads = 4, MidDolphin = 5,
  DolphinRetarget = 6, Whale = 7, WhaleRetarget1 = 8, WhaleRetarget2 = 9
};
ENGINE_ENUM(UserPaySegment, {UserPaySegment::None, "None"}, {UserPaySegment::Minows, "Minows"},
            {UserPaySegment::SpecialMinows, "SpecialMinows"}, {UserPaySegment::Dolphin, "Dolphin"},
            {UserPaySegment::DolphinNoads, "DolphinNoads"}, {UserPaySegment::MidDolphin, "MidDolphin"},
            {UserPaySegment::DolphinRetarget, "DolphinRetarget"}, {UserPaySegment::Whale, "Whale"},
            {UserPaySegment::WhaleRetarget1, "WhaleRetarget1"}, {UserPaySegment::WhaleRetarget2, "WhaleRetarget2"})

class UserSegment {
 public:
  static inline UserCampaignSegment userCampaignSegment = UserCampaignSegment::Organic;
  static inline UserPaySegment userPaySegment = UserPaySegment::None;
  static std::string CampaignType();   // "PELVO_CAMPAIGN_TYPE"
  static std::string UserSegmentSave();  // "PELVO_USER_SEGMENT"

  static void InitOnStart();
  static void SetUserSegment(const std::string& campaign_type, const std::string& campaignFull);
  static void SetUserCampaignSegment(UserCampaignSegment segment);
  static void SetUserPaySegment(UserPaySegment segment) { userPaySegment = segment; }
  static void ResetStatics();
};

}  // namespace sdk::Pelvo

namespace sdk {

// The overridable filter of ad-revenue parameters; this one passes them on.
class CustomGetTrackingScript : public engine::Script {
  ENGINE_OBJECT(CustomGetTrackingScript, engine::Script)
 public:
  virtual std::vector<LogParameter> GetAdmobLog(int step, std::vector<LogParameter> input, AdTypeLog adType);
};

}  // namespace sdk
