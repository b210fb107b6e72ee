#pragma once
// The game's one door to translated text: a key looked up within a
// category ("Category/key", then the bare key) in the current language,
// with a text given in code as the fallback.
#include <string>

namespace game {

// The category's name is the first part of a term.
enum class LanguageCategory {
  Default = 0, Perk = 1, Tutorial = 2, Home = 3, Talent = 4, Challenge = 5,
  BeginnerChallenge = 6, Equipment = 7, Hero = 8, Shop = 9, PerkEquipment = 10, ErrorCode = 11,
  Ingame = 12, DailyQuest_Achie = 13, GameFeatures = 14, Currency = 15, ChapStory = 16, Info_Item = 17,
  DailyEvent = 18, BattlePass = 19, GrowthFund = 20, BonusLevelEvolve = 21, DailyReward = 22, SeasonEvent = 23,
  AdRewards = 24, Common = 25, Settings = 26, Patrol = 27, ItemRarity = 28, PiggyBank = 29,
  MonthlyCard = 30, Blessing = 31, Notification = 32, Mail = 33, LimitedOffer = 34, DailyChallenge = 35,
  Alchemy = 36, InviteFriend = 37, Endless = 38, MiniEvent = 39, ConfirmRubyItem = 40, Clan = 41,
  Friend = 42, Pet = 43, Enemy = 44, Graveyard = 45, Trait = 46, Arena = 47,
  TimeTrial = 48, LevelInfo = 49
};
// The enumeration name ("Notification"); empty for a value outside it.
const char* ToString(LanguageCategory category);

class LanguageUtils {
 public:
  // The translation of category + "/" + name_code (of name_code alone when
  // the category is empty), else of the bare name_code; default_value when
  // there is none, it is the package's "#ERROR!" marker, or the look-up fails.
  static std::string GetLocalizeString(const std::string& name_code, const std::string& default_value,
                                       const std::string& category);
  static std::string GetLocalizeString(const std::string& name_code, const std::string& default_value,
                                       LanguageCategory category);
  // The same with the key itself as the fallback.
  static std::string GetLocalizeShort(const std::string& name_code, LanguageCategory category);
  static std::string GetLocalizeShort(const std::string& name_code, const std::string& category);
  static std::string GetNoInternetTitle();
  static std::string GetNoInternetMsg();
  static bool CheckExist(const std::string& name_code);
  // A first-launch language pick from the device language, when the remote
  // "auto_check_language" asks for it and no language was chosen yet.
  static void CheckLanguage();
};

}  // namespace game
