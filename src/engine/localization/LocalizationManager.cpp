/*
 * Answers text look-ups from JSON tables kept in one process-wide State. Look-ups and language
 * queries first go through EnsureLoaded, which reads the language list and picks the current
 * index; a language's own terms are read by LoadTerms when Lookup first needs them. A look-up
 * tries the current index and then, if allowed, the default language. The State is shared without
 * a lock, so calls must not overlap on different threads.
 */
#include "engine/localization/LocalizationManager.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
using Json = nlohmann::json;

struct Language {
  std::string code, name;
  std::map<std::string, std::string> terms;
  // Means a read was tried, not that it worked: a missing or broken file leaves terms empty and
  // this true.
  bool loaded = false;
};

struct State {
  bool loaded = false;
  std::vector<Language> languages;
  std::string defaultCode;
  // Index into languages; -1 stands for no language, which Lookup and the getters accept.
  int current = -1;
  // Keys of messages already logged, so that a repeated failure does not flood the log.
  std::set<std::string> reported;
};

// Built on the first call, so it does not depend on the order of static initialization.
State& S() {
  static State s;
  return s;
}

const std::string kFolder = "Localization/";

// Gives false on failure. reportMissing silences only a resource that FileFor does not find; read
// and parse errors are logged regardless.
bool ReadJson(const std::string& resource, Json& out, bool reportMissing) {
  std::string file = Resources::FileFor(typeid(TextAsset), resource);
  if (file.empty()) {
    if (reportMissing) Debug::LogError("Localization: missing " + resource + ".json under the assets folder");
    return false;
  }
  std::string text, why;
  if (!ReadFile(file, text, &why)) {
    Debug::LogError("Localization: " + file + (why == "not found" ? " is missing" : " cannot be read (" + why + ")"));
    return false;
  }
  if (!ParseJsonText(text, file, out, why)) {
    Debug::LogError("Localization: " + why);
    return false;
  }
  return true;
}

// Flattens one level of categories into terms. A bad entry is logged and skipped while the rest
// still load.
void LoadTerms(Language& lang) {
  if (lang.loaded) return;
  // Set before reading, so a file that fails is not tried and reported again at each look-up.
  lang.loaded = true;
  Json j;
  if (!ReadJson(kFolder + lang.code, j, true)) return;
  std::string file = kFolder + lang.code + ".json";
  if (!j.is_object()) {
    Debug::LogError("Localization: " + file + ": expected an object of terms");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) {
      lang.terms[it.key()] = it->get<std::string>();
    } else if (it->is_object()) {
      for (auto t = it->begin(); t != it->end(); ++t) {
        if (!t->is_string()) {
          Debug::LogError("Localization: " + file + ": " + it.key() + "/" + t.key() + ": expected a string");
          continue;
        }
        // Category Common with key exit_now is stored as "Common/exit_now"; a term already in the
        // map is overwritten.
        lang.terms[it.key() + "/" + t.key()] = t->get<std::string>();
      }
    } else {
      Debug::LogError("Localization: " + file + ": " + it.key() + ": expected a string or a category object");
    }
  }
}

// All codes are tried before any name, so a name equal to another language's code cannot hide that
// code. The match is exact and the first of duplicates wins. It does not load the list itself,
// which lets EnsureLoaded call it.
int Find(const std::string& nameOrCode) {
  auto& s = S();
  for (size_t i = 0; i < s.languages.size(); ++i)
    if (s.languages[i].code == nameOrCode) return static_cast<int>(i);
  for (size_t i = 0; i < s.languages.size(); ++i)
    if (s.languages[i].name == nameOrCode) return static_cast<int>(i);
  return -1;
}

void EnsureLoaded() {
  auto& s = S();
  if (s.loaded) return;
  // Marked first, so a missing or broken manifest is not read again by each call.
  s.loaded = true;
  s.languages.clear();
  Json j;
  if (!ReadJson(kFolder + "Languages", j, true)) return;
  const std::string file = kFolder + "Languages.json";
  // The order matters: [] throws on a value that is neither object nor null, and on this non-const
  // Json it would add a missing key.
  if (!j.is_object() || !j.contains("languages") || !j["languages"].is_array()) {
    Debug::LogError("Localization: " + file + ": languages: expected a list");
    return;
  }
  const Json& list = j["languages"];
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& l = list[i];
    // l is const, so [] must not be used on an absent key; contains guards it. A dropped entry
    // leaves no gap in the indexes.
    if (!l.is_object() || !l.contains("code") || !l["code"].is_string()) {
      Debug::LogError("Localization: " + file + ": languages[" + std::to_string(i) + "].code: expected a string");
      continue;
    }
    Language lang;
    lang.code = l["code"].get<std::string>();
    // Without a string name, the code serves as the name.
    lang.name = l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : lang.code;
    s.languages.push_back(std::move(lang));
  }
  if (j.contains("default") && j["default"].is_string()) s.defaultCode = j["default"].get<std::string>();
  // An unlisted default gives way to the first listed language: "fr" with en and vi listed is
  // logged and becomes "en". An empty one is replaced without a message.
  if (Find(s.defaultCode) < 0) {
    if (!s.defaultCode.empty())
      Debug::LogError("Localization: " + file + ": default: '" + s.defaultCode + "' is not a listed language");
    s.defaultCode = s.languages.empty() ? "" : s.languages.front().code;
  }
  // Find needs the list filled by now. With en and vi listed, default en and a German system, "de"
  // gives -1 and current becomes 0.
  int sys = Find(LocalizationManager::systemLanguageCode());
  s.current = sys >= 0 ? sys : Find(s.defaultCode);
}

// Returns a pointer into the language's map, usable until the tables are reloaded or reset, or
// null for a bad index or an absent term. May read the language's file.
const std::string* Lookup(int index, const std::string& term) {
  auto& s = S();
  if (index < 0 || static_cast<size_t>(index) >= s.languages.size()) return nullptr;
  Language& lang = s.languages[static_cast<size_t>(index)];
  LoadTerms(lang);
  auto it = lang.terms.find(term);
  return it == lang.terms.end() ? nullptr : &it->second;
}
}  // namespace

bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& out, bool fallbackToDefault) {
  EnsureLoaded();
  auto& s = S();
  const std::string* t = Lookup(s.current, term);
  // A default that is not listed gives index -1, which Lookup turns into null.
  if (!t && fallbackToDefault) t = Lookup(Find(s.defaultCode), term);
  if (!t) return false;
  out = *t;
  return true;
}

bool LocalizationManager::HasTerm(const std::string& term) {
  std::string unused;
  return TryGetTranslation(term, unused, true);
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
  std::string out;
  if (TryGetTranslation(term, out, true)) return out;
  // insert reports true only for a new term, so one warning covers it in every language until
  // Reset.
  if (S().reported.insert(term).second)
    Debug::LogWarning("Localization: no translation of '" + term + "' in '" + currentLanguageCode() +
                      "' or the default language; showing the term");
  return term;
}

std::string LocalizationManager::currentLanguage() {
  EnsureLoaded();
  auto& s = S();
  return s.current >= 0 ? s.languages[static_cast<size_t>(s.current)].name : std::string();
}

std::string LocalizationManager::currentLanguageCode() {
  EnsureLoaded();
  auto& s = S();
  return s.current >= 0 ? s.languages[static_cast<size_t>(s.current)].code : std::string();
}

bool LocalizationManager::SetCurrentLanguage(const std::string& nameOrCode) {
  EnsureLoaded();
  auto& s = S();
  int i = Find(nameOrCode);
  if (i < 0) {
    // The newline prefix keeps this key apart from a missing term with the same text.
    if (s.reported.insert("\nlanguage " + nameOrCode).second)
      Debug::LogError("Localization: unknown language '" + nameOrCode + "'");
    return false;
  }
  // Choosing the language already in use succeeds without raising the event.
  if (i == s.current) return true;
  // Stored before the event, so listeners that fetch translations get the new language.
  s.current = i;
  OnLocalizeEvent.Invoke();
  return true;
}

std::string LocalizationManager::defaultLanguageCode() {
  EnsureLoaded();
  return S().defaultCode;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
  EnsureLoaded();
  std::vector<std::string> out;
  for (auto& l : S().languages) out.push_back(l.name);
  return out;
}

std::vector<std::string> LocalizationManager::GetAllLanguagesCode() {
  EnsureLoaded();
  std::vector<std::string> out;
  for (auto& l : S().languages) out.push_back(l.code);
  return out;
}

bool LocalizationManager::HasLanguage(const std::string& nameOrCode) {
  EnsureLoaded();
  return Find(nameOrCode) >= 0;
}

// The three Chinese values share "zh"; Unknown, or a value outside the enum, ends in "en".
std::string LocalizationManager::CodeOf(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return "en";
    case SystemLanguage::Vietnamese: return "vi";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::French: return "fr";
    case SystemLanguage::German: return "de";
    case SystemLanguage::Portuguese: return "pt";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Korean: return "ko";
    case SystemLanguage::ChineseSimplified: return "zh";
    case SystemLanguage::Thai: return "th";
    case SystemLanguage::Indonesian: return "id";
    case SystemLanguage::Afrikaans: return "af";
    case SystemLanguage::Arabic: return "ar";
    case SystemLanguage::Basque: return "eu";
    case SystemLanguage::Belarusian: return "be";
    case SystemLanguage::Bulgarian: return "bg";
    case SystemLanguage::Catalan: return "ca";
    case SystemLanguage::Chinese: return "zh";
    case SystemLanguage::Czech: return "cs";
    case SystemLanguage::Danish: return "da";
    case SystemLanguage::Dutch: return "nl";
    case SystemLanguage::Estonian: return "et";
    case SystemLanguage::Faroese: return "fo";
    case SystemLanguage::Finnish: return "fi";
    case SystemLanguage::Greek: return "el";
    case SystemLanguage::Hebrew: return "he";
    case SystemLanguage::Hungarian: return "hu";
    case SystemLanguage::Icelandic: return "is";
    case SystemLanguage::Italian: return "it";
    case SystemLanguage::Latvian: return "lv";
    case SystemLanguage::Lithuanian: return "lt";
    case SystemLanguage::Norwegian: return "no";
    case SystemLanguage::Polish: return "pl";
    case SystemLanguage::Romanian: return "ro";
    case SystemLanguage::SerboCroatian: return "sh";
    case SystemLanguage::Slovak: return "sk";
    case SystemLanguage::Slovenian: return "sl";
    case SystemLanguage::Swedish: return "sv";
    case SystemLanguage::Turkish: return "tr";
    case SystemLanguage::Ukrainian: return "uk";
    case SystemLanguage::ChineseTraditional: return "zh";
    case SystemLanguage::Unknown: break;
  }
  return "en";
}

void LocalizationManager::Reload() {
  auto& s = S();
  // Remembered by code because the index can change: vi at 1 moves to 2 when fr is inserted before
  // it. The manifest is read again at once, term files at their next look-up; reported terms are
  // kept and no event is raised.
  std::string code = s.current >= 0 ? s.languages[static_cast<size_t>(s.current)].code : std::string();
  s.loaded = false;
  EnsureLoaded();
  if (!code.empty() && Find(code) >= 0) s.current = Find(code);
}

void LocalizationManager::Reset() {
  // A fresh State has loaded false, so the next use reads the manifest and picks the system
  // language anew.
  S() = State{};
  OnLocalizeEvent.Clear();
}

}  // namespace engine
