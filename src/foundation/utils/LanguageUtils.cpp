/*
 * Turns a key and a category into text for the player, and picks the language on a first run.
 * Every text look-up ends in the string form of GetLocalizeString: the enum overload first turns
 * its category into a name through ToString, and the short forms pass the key as its own fallback.
 * That one function asks the localization package through Translate and decides when the fallback
 * is used. CheckLanguage stands apart from the look-ups: it joins remote configuration, saved
 * preferences and the device language, and at most saves a language code.
 */
#include "foundation/utils/LanguageUtils.h"

#include <algorithm>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/localization/LocalizationManager.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/utils/MyUtils.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace game {

// The returned names are the first part of the terms asked of the package, so their spelling must
// match the term names there. Changing one sends its look-ups to the bare key or the fallback.
const char* ToString(LanguageCategory category) {
  switch (category) {
    case LanguageCategory::Default: return "Default";
    case LanguageCategory::Perk: return "Perk";
    case LanguageCategory::Tutorial: return "Tutorial";
    case LanguageCategory::Home: return "Home";
    case LanguageCategory::Talent: return "Talent";
    case LanguageCategory::Challenge: return "Challenge";
    case LanguageCategory::BeginnerChallenge: return "BeginnerChallenge";
    case LanguageCategory::Equipment: return "Equipment";
    case LanguageCategory::Hero: return "Hero";
    case LanguageCategory::Shop: return "Shop";
    case LanguageCategory::PerkEquipment: return "PerkEquipment";
    case LanguageCategory::ErrorCode: return "ErrorCode";
    case LanguageCategory::Ingame: return "Ingame";
    case LanguageCategory::DailyQuest_Achie: return "DailyQuest_Achie";
    case LanguageCategory::GameFeatures: return "GameFeatures";
    case LanguageCategory::Currency: return "Currency";
    case LanguageCategory::ChapStory: return "ChapStory";
    case LanguageCategory::Info_Item: return "Info_Item";
    case LanguageCategory::DailyEvent: return "DailyEvent";
    case LanguageCategory::BattlePass: return "BattlePass";
    case LanguageCategory::GrowthFund: return "GrowthFund";
    case LanguageCategory::BonusLevelEvolve: return "BonusLevelEvolve";
    case LanguageCategory::DailyReward: return "DailyReward";
    case LanguageCategory::SeasonEvent: return "SeasonEvent";
    case LanguageCategory::AdRewards: return "AdRewards";
    case LanguageCategory::Common: return "Common";
    case LanguageCategory::Settings: return "Settings";
    case LanguageCategory::Patrol: return "Patrol";
    case LanguageCategory::ItemRarity: return "ItemRarity";
    case LanguageCategory::PiggyBank: return "PiggyBank";
    case LanguageCategory::MonthlyCard: return "MonthlyCard";
    case LanguageCategory::Blessing: return "Blessing";
    case LanguageCategory::Notification: return "Notification";
    case LanguageCategory::Mail: return "Mail";
    case LanguageCategory::LimitedOffer: return "LimitedOffer";
    case LanguageCategory::DailyChallenge: return "DailyChallenge";
    case LanguageCategory::Alchemy: return "Alchemy";
    case LanguageCategory::InviteFriend: return "InviteFriend";
    case LanguageCategory::Endless: return "Endless";
    case LanguageCategory::MiniEvent: return "MiniEvent";
    case LanguageCategory::ConfirmRubyItem: return "ConfirmRubyItem";
    case LanguageCategory::Clan: return "Clan";
    case LanguageCategory::Friend: return "Friend";
    case LanguageCategory::Pet: return "Pet";
    case LanguageCategory::Enemy: return "Enemy";
    case LanguageCategory::Graveyard: return "Graveyard";
    case LanguageCategory::Trait: return "Trait";
    case LanguageCategory::Arena: return "Arena";
    case LanguageCategory::TimeTrial: return "TimeTrial";
    case LanguageCategory::LevelInfo: return "LevelInfo";
  }
  // The switch has no default branch, which lets a compiler warn when an enumerator is added
  // without a name. Only a number cast to the enum from outside its values gets here.
  return "";
}

namespace {
constexpr const char* kErrorMarker = "#ERROR!";

// The package's translation of a term in the current language; empty when
// it has none.
std::string Translate(const std::string& term) {
  std::string out;
  // Clearing the text on failure leaves one sign for "no translation", whatever the package may
  // have written into it.
  if (!engine::LocalizationManager::TryGetTranslation(term, out)) out.clear();
  return out;
}
}  // namespace

std::string LanguageUtils::GetLocalizeString(const std::string& name_code, const std::string& default_value,
                                             const std::string& category) {
  std::string translation;
  try {
    // For example "require_internet_title" in Default is asked for as
    // "Default/require_internet_title" first and as "require_internet_title" second.
    std::string term = category.empty() ? name_code : category + "/" + name_code;
    translation = Translate(term);
    // With an empty category the term already is the bare key, so asking again would only repeat
    // the same look-up.
    if (translation.empty() && term != name_code) translation = Translate(name_code);
  } catch (...) {
    return default_value;
  }
  // The marker counts as a found text above, so a categorised term that yields it goes straight to
  // the fallback without trying the bare key.
  if (translation.empty() || translation == kErrorMarker) return default_value;
  return translation;
}

std::string LanguageUtils::GetLocalizeString(const std::string& name_code, const std::string& default_value,
                                             LanguageCategory category) {
  return GetLocalizeString(name_code, default_value, std::string(ToString(category)));
}

std::string LanguageUtils::GetLocalizeShort(const std::string& name_code, LanguageCategory category) {
  return GetLocalizeString(name_code, name_code, category);
}

std::string LanguageUtils::GetLocalizeShort(const std::string& name_code, const std::string& category) {
  return GetLocalizeString(name_code, name_code, category);
}

std::string LanguageUtils::GetNoInternetTitle() {
  return GetLocalizeString("require_internet_title", "No internet connection!", LanguageCategory::Default);
}

std::string LanguageUtils::GetNoInternetMsg() {
  return GetLocalizeString("require_internet", "Please connect your device to internet and try again.",
                           LanguageCategory::Default);
}

bool LanguageUtils::CheckExist(const std::string& name_code) {
  // Looks under Default and then at the bare key, so a key that has a term only under another
  // category is reported as not existing.
  return !GetLocalizeString(name_code, "", LanguageCategory::Default).empty();
}

void LanguageUtils::CheckLanguage() {
  // The remote value defaults to 0, so nothing is picked unless the configuration supplies 1 or
  // more.
  if (tracking::KravelFirebase_RemoteConfig::GetConfigInt("auto_check_language", 0) < 1) return;
  std::vector<std::string> enabled = tracking::KravelFirebase_RemoteConfig::GetEnableLanguages();
  if (!engine::PlayerPrefs::GetString(GamePlayerPrefs::PREF_MY_LOCALIZE, "").empty()) return;
  std::string code = MyUtils::GetLanguageCode();
  bool listed = std::find(enabled.begin(), enabled.end(), code) != enabled.end();
  // The codes are compared in lower case, as GetLanguageCode returns them. "vn" is saved even when
  // the remote list lacks it, while "ru", "fr" and "cn" must be listed. With any other code
  // nothing is saved, so the check runs again at the next call.
  if (code == "vn") GamePlayerPrefs::SaveLocalize(code);
  else if ((code == "ru" || code == "fr" || code == "cn") && listed) GamePlayerPrefs::SaveLocalize(code);
}

}  // namespace game
