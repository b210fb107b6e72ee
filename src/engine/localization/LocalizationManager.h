#pragma once
// String tables by language, category and key, from packaged files:
//
//   assets/Localization/Languages.json
//     {"default": "en",
//      "languages": [{"code": "en", "name": "English"}, {"code": "vi", "name": "Tiếng Việt"}]}
//   assets/Localization/<code>.json, one per language; terms are
//   "Category/key" (a nested object per category) or bare keys:
//     {"Common": {"exit_now": "Exit Now"}, "LevelInfo": {"lv_icecream": "Ice Cream"}, "retry": "Retry"}
//
// Look-ups fall back from the current language to the default language;
// GetTranslation then falls back to the term itself, with one warning per
// term. The first use picks the system language when it is listed, else the
// default. Changing the language raises OnLocalizeEvent.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"

namespace engine {

class LocalizationManager {
 public:
  // The translation of `term` ("Category/key" or a bare key) in the current
  // language, else the default language, else the term itself.
  static std::string GetTranslation(const std::string& term);
  // Same without the last fallback: false (and `out` untouched) when
  // neither language has the term. Never warns.
  static bool TryGetTranslation(const std::string& term, std::string& out, bool fallbackToDefault = true);
  // Whether the current or the default language has the term.
  static bool HasTerm(const std::string& term);

  static std::string currentLanguage();      // its name
  // The current language's code ("en"); empty when no language is listed.
  static std::string currentLanguageCode();
  // By name or code; an unknown one is reported once and changes nothing.
  static bool SetCurrentLanguage(const std::string& nameOrCode);
  // SetCurrentLanguage by code.
  static bool SetCurrentLanguageCode(const std::string& code) { return SetCurrentLanguage(code); }
  // The manifest's default language code.
  static std::string defaultLanguageCode();

  // Listed languages, in the manifest's order.
  static std::vector<std::string> GetAllLanguages();
  // Listed language codes, in the manifest's order.
  static std::vector<std::string> GetAllLanguagesCode();
  // Whether a language of that name or code is listed.
  static bool HasLanguage(const std::string& nameOrCode);

  // Two-letter code of a system language ("en", "vi", "zh" ...).
  static std::string CodeOf(SystemLanguage language);
  // The code of Application::systemLanguage.
  static std::string systemLanguageCode() { return CodeOf(Application::systemLanguage); }

  // Raised after the current language changed.
  static inline Delegate<> OnLocalizeEvent;

  // Reads the tables again from the assets folder (next use).
  static void Reload();
  // Forgets tables, language and reported terms (tests).
  static void Reset();
};

}  // namespace engine
