#pragma once
// Stateless helpers shared by every layer: scene objects, math, time and
// number texts, hashing, platform facts, fast ASCII comparison, sequences.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}

namespace game {

enum class NoticeType { None = 0, Ads = 1, Notice = 2 };

class MyUtils {
 public:
  static inline engine::Vector2 s_Center{0.5f, 0.5f};

  // Destroys every active descendant of `parent` (inactive subtrees stay).
  static void RemoveAllChildrenObject(engine::GameObject* parent);
  static void RemoveAllChildrenObject(engine::GameObject* parent, const std::vector<std::string>& keepNames);
  static void RemoveObject(engine::GameObject* parent);
  static void ForceDestroy(engine::GameObject* obj);
  static engine::GameObject* getChildGameObject(engine::GameObject* obj, const std::string& name);

  static void CloneRectTransform(engine::RectTransform* rect1, const engine::RectTransform* rect2);
  static bool CheckPoinInsideRectTransform(engine::Vector2 point, const engine::RectTransform* rect);
  static void Stretch(engine::RectTransform* child);

  static engine::Vector2 Bezier(float t, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  // Degrees about z of a rotation toward `dir`, times `percent`.
  static float LookToTarget2D(engine::Vector3 dir, float percent);
  static engine::Vector2 RotateVector2(engine::Vector2 v, float degrees);

  static std::string FormatTimeSecondsSimpleNumber(int s);
  static std::string ConvertSecondsToTime(float seconds);
  static double ConvertBytesToMb(int64_t bytes);
  static double ConvertKbToMb(double kb) { return kb / 1024; }
  static std::string FormatTimeHours(int h);
  static std::string FormatTimeMinutes(int m);
  static std::string FormatTimeSeconds(int s);
  static std::string FormatTimeSecondsSimple(int s);
  static std::string FormatTimeDayOrHour(int m);
  static int ParseTime(const std::string& text);
  static int ParseTimeToSecond(const std::string& text);
  static std::string GetPriceColorCode(bool ok) { return ok ? "FFFFFF" : "FF0000"; }
  static std::string FormatPriceColor(const std::string& value, bool ok) {
    return "<color='#" + GetPriceColorCode(ok) + "'>" + value + "</color>";
  }
  static bool CompareMission(const std::string& m1, const std::string* m2);
  static std::string RandomName();

  // 32 lower-case hex digits of the MD5 of the text's bytes.
  static std::string Md5Sum(const std::string& text);
  static std::string SHA256Sum(const std::string& text);
  static std::string Base64Encode(const std::string& bytes);
  static std::string Base64Decode(const std::string& text);
  static double GetCurrentTimeInMilliseconds();
  static double GetCurrentTimeInSeconds();

  // The Android store page of this application.
  static std::string GetAppstoreURL();
  static bool CheckInternet();
  static void CopyToClipboard(const std::string& text);
  static std::string GetCurrentRuntimePlatform() { return "android"; }

  template <typename K, typename V>
  static void AddRange(std::map<K, V>& dic, const std::map<K, V>& add) {
    for (auto& [k, v] : add) dic[k] = v;
  }
  template <typename K, typename V>
  static void AddRangeNewOnly(std::map<K, V>& dic, const std::map<K, V>& add) {
    for (auto& [k, v] : add) dic.emplace(k, v);
  }
};

// Fast ASCII comparison through 128-entry tables; other codes map to
// themselves (never read past a table).
class StringUtils {
 public:
  static bool CompareStringAlphabet(const std::string* a, const std::string* b, bool ignoreCase);
  static char ToLowerFastAlphabet(char c);
  static char ToUpperFastAlphabet(char c);
  static char ToLowerFastIfAlphabet(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
  static char ToUpperFastIfAlphabet(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
};

struct MiscExtensions {
  // The last n elements in their order.
  template <typename T>
  static std::vector<T> TakeLast(const std::vector<T>& source, int n) {
    if (n <= 0) return {};
    size_t skip = source.size() > static_cast<size_t>(n) ? source.size() - static_cast<size_t>(n) : 0;
    return std::vector<T>(source.begin() + static_cast<std::ptrdiff_t>(skip), source.end());
  }
};

struct DictionaryCustomExtensions {
  template <typename M, typename K, typename V>
  static V GetOrDefault(const M* dictionary, const K& key, V def) {
    if (!dictionary) return def;
    auto it = dictionary->find(key);
    return it == dictionary->end() ? def : it->second;
  }
};

struct FloatValueRound {
  static float roundValue(float value, int digits);
  static std::string percentValue(float value);
};
struct DoubleValueRound {
  static double roundValue(double value, int digits);
  static std::string percentValue(double value);
};
struct StringCase {
  static std::string FirstCharToUpper(const std::string* text);
};

}  // namespace game
