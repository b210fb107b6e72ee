#pragma once
// Localised interface texts: a key is looked up as "<Category>/<key>", then
// as the bare key; an empty result or "#ERROR!" counts as missing.
#include <string>

#include "engine/core/Serialize.h"

namespace game {

// The category of a localisation key; its name is the key's prefix.
enum class LanguageCategory { Default = 0, Common = 25, LevelInfo = 49, ErrorCode = 50 };
ENGINE_ENUM(LanguageCategory, {LanguageCategory::Default, "Default"}, {LanguageCategory::Common, "Common"},
            {LanguageCategory::LevelInfo, "LevelInfo"}, {LanguageCategory::ErrorCode, "ErrorCode"})

class UiText {
 public:
  static const char* CategoryName(LanguageCategory category);
  // The translation of `nameCode`, else `defaultValue`.
  static std::string GetLocalizeString(const std::string& nameCode, const std::string& defaultValue,
                                       LanguageCategory category);
  // The same with the key itself as the default.
  static std::string GetLocalizeShort(const std::string& nameCode, LanguageCategory category) {
    return GetLocalizeString(nameCode, nameCode, category);
  }
  // ASCII upper case; other characters stay as they are.
  static std::string ToUpper(std::string text);
};

}  // namespace game
