/*
 * Looks up interface texts with fallbacks, and upper-cases them. A lookup tries the category's own
 * key, then the bare key, then returns the caller's default.
 */
#include "ui/common/UiText.h"

#include <cctype>

#include "engine/localization/LocalizationManager.h"

namespace game {

const char* UiText::CategoryName(LanguageCategory category) {
  // The null pointer is never followed; its type alone selects the enum's name table.
  for (auto& [value, name] : EngineEnumNames(static_cast<LanguageCategory*>(nullptr)))
    if (value == category) return name;
  return "Default";
}

std::string UiText::GetLocalizeString(const std::string& nameCode, const std::string& defaultValue,
                                      LanguageCategory category) {
  // An empty text or the spreadsheet error marker counts as no translation, so the search goes on.
  auto usable = [](const std::string& s) { return !s.empty() && s != "#ERROR!"; };
  std::string out;
  if (engine::LocalizationManager::TryGetTranslation(std::string(CategoryName(category)) + "/" + nameCode, out) &&
      usable(out))
    return out;
  // Drops a rejected first answer before `out` is used again.
  out.clear();
  if (engine::LocalizationManager::TryGetTranslation(nameCode, out) && usable(out)) return out;
  return defaultValue;
}

std::string UiText::ToUpper(std::string text) {
  // The cast is needed because std::toupper is undefined for negative char values. Working byte by
  // byte, it does not convert multi-byte letters as characters.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace game
