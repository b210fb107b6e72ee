#pragma once
// Stateless helpers shared by every layer: scene objects, math, time and
// number texts, hashing, platform facts, fast ASCII comparison, sequences.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/skeleton/SkeletonHost.h"
#include "engine/ui/Image.h"

namespace engine {
class Component;
class GameObject;
class Object;
class Transform;
class RectTransform;
class Texture2D;
class SkeletonHost;
}

namespace game {

enum class NoticeType { None = 0, Ads = 1, Notice = 2 };

// A slot of a calendar cut into equal intervals (UTC).
struct TimeFrame {
  std::chrono::sys_seconds start;
  std::chrono::sys_seconds end;
  int64_t index = 0;
  std::string key;
};

class MyUtils {
 public:
  static inline engine::Vector2 s_Center{0.5f, 0.5f};
  static inline std::map<std::string, std::string> cache_ConfigString;

  // Destroys every active descendant of `parent` (inactive subtrees stay).
  static void RemoveAllChildrenObject(engine::GameObject* parent);
  static void RemoveAllChildrenObject(engine::GameObject* parent, const std::vector<std::string>& keepNames);
  // Destroys, among the active descendants of `parent` (every active object
  // of the loaded scenes when there is no parent), the objects that carry a
  // T component; `parent` itself stays.
  template <typename T>
  static void RemoveAllChildrenObject(engine::GameObject* parent = nullptr) {
    RemoveObjectsCarrying(parent, [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }
  static void RemoveObject(engine::GameObject* parent);
  static void ForceDestroy(engine::GameObject* obj);
  static engine::GameObject* getChildGameObject(engine::GameObject* obj, const std::string& name);

  // The centre of the rectangle's world corners; unless `ingame`, divided
  // by the local scale of the canvas scaler of the nearest canvas above.
  static engine::Vector2 GetLocalPosFromRectTransform(engine::RectTransform* target, bool ingame);
  static void CloneRectTransform(engine::RectTransform* rect1, const engine::RectTransform* rect2);
  // Rebuilds the layout of the rectangle and its children within the call.
  static void ForceRebuildLayoutImmediate(engine::RectTransform* rect);
  static bool CheckPoinInsideRectTransform(engine::Vector2 point, const engine::RectTransform* rect);
  // target's world position minus start's, as a direction in start's space.
  static engine::Vector3 GetTargetTransform(engine::Transform* start, engine::Transform* target);
  // Lays `origin` exactly over `target` (pivot, pose, world scale, size),
  // anchored at s_Center.
  static void FitTo(engine::RectTransform* origin, engine::RectTransform* target);
  static void Stretch(engine::RectTransform* child);
  // The screen point in parent's space, offset by parent's pivot and the
  // child's anchor; (0, 0) when the point cannot be converted.
  static engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPoint, engine::RectTransform* parent,
                                                       engine::RectTransform* child);
  // (x, y, width, height) with y measured from the top of the screen.
  static engine::Rect RectTransformToScreenSpace(engine::RectTransform* rect);
  static void AutoPositionRectTransform(engine::GameObject* obj);
  // Shows or hides the child "icon_notice" with the sprite of the type.
  static void ShowNoticeOnObject(engine::GameObject* obj, bool isShow, NoticeType type);

  static engine::Vector2 Bezier(float t, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  // The LookToTarget2D family answers a rotation about z, in degrees.
  // Toward `dir`, times `percent`.
  static float LookToTarget2D(engine::Vector3 dir, float percent);
  // `value` radians times `percent`.
  static float LookToTarget2D(float value, float percent);
  // The unsigned angle between the two directions in the xy plane.
  static float LookToTarget2D(engine::Vector3 dir, engine::Vector3 selfDir);
  // From `currentZ` toward the direction of `dir`, by deltaTime x angleLimit
  // x 0.017453292 of the way (the shorter way round).
  static float LookToTarget2D(engine::Vector3 dir, float angleLimit, float currentZ);
  // The angle between dirV and dirS, at most angleLimit, negative when the
  // target point lies above the own point.
  static float LookToTarget2D(engine::Vector3 dirV, engine::Vector3 dirS, engine::Vector3 targetPoint,
                              engine::Vector3 ownPoint, float angleLimit);
  static engine::Vector2 RotateVector2(engine::Vector2 v, float degrees);
  // Where the main camera's ray through the screen point meets the plane of
  // constant z.
  static engine::Vector3 GetWorldPosition(engine::Vector2 screenPoint, float z);
  static float GetScreenSizeInInches();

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
  // An HTML colour ("#" optional); opaque black when it does not parse.
  static engine::Color ParseColor(const std::string& text);
  static std::string GetPriceColorCode(bool ok) { return ok ? "FFFFFF" : "FF0000"; }
  static engine::Color GetPriceColor(bool ok) { return ParseColor(GetPriceColorCode(ok)); }
  static std::string FormatPriceColor(const std::string& value, bool ok) {
    return "<color='#" + GetPriceColorCode(ok) + "'>" + value + "</color>";
  }
  static std::string FormatPriceColor(int value, bool ok) { return FormatPriceColor(std::to_string(value), ok); }
  // Stats have no display format in this game: always empty.
  static std::string GetStatValueFormat(const std::string& nameCode, float value);
  static bool CompareMission(const std::string& m1, const std::string* m2);
  static std::string RandomName();

  // 32 lower-case hex digits of the MD5 of the text's bytes.
  static std::string Md5Sum(const std::string& text);
  static std::string Md5Sum(const std::vector<uint8_t>& bytes);
  // SHA-1 as lower-case hex pairs joined by ":".
  static std::string SHA1Sum(const std::string& text);
  static std::string SHA1Sum(const std::vector<uint8_t>& bytes);
  static std::string SHA256Sum(const std::string& text);
  static std::string Base64Encode(const std::string& bytes);
  static std::string Base64Encode(const std::vector<uint8_t>& bytes);
  static std::string Base64Decode(const std::string& text);
  // length / 2 bytes from consecutive hex digit pairs; empty (and one error
  // line) when a pair is not hexadecimal.
  static std::vector<uint8_t> BytesFromHexString(const std::string& hex);
  // Removes every ":" and encodes the bytes as Base64.
  static std::string HexStringToBase64(const std::string& hex);

  // Image cache: persistent data folder + "/CachedImages/" + file name,
  // PNG bytes. A file name may not leave that folder; the folder is not used
  // when it is a link or resolves outside the data folder, and a cached file
  // that is a link is not read.
  static constexpr int64_t kMaxImagePixels = 4096 * 4096;
  static constexpr uint64_t kMaxImageFileBytes = 32u << 20;
  // Decodes PNG or JPEG bytes into `texture`; false (texture unchanged, the
  // reason in `error`) when they do not decode or hold more than
  // kMaxImagePixels pixels.
  static bool DecodeImage(const std::string& bytes, engine::Texture2D& texture, std::string* error = nullptr);
  static std::string SaveTextureToFile(const engine::Texture2D& texture, const std::string& filename);
  static std::shared_ptr<engine::Texture2D> GetTextureFromFile(const std::string& filename);
  // The file of a URL is the MD5 hex of the URL, without extension.
  static void CacheImage(const engine::Texture2D& texture, const std::string& url);
  static std::shared_ptr<engine::Texture2D> LoadImageCache(const std::string& url);

  // Wall-clock time since 1970-01-01 00:00 UTC.
  static double GetCurrentTimeInMilliseconds();
  static double GetCurrentTimeInSeconds();
  // Milliseconds since 1970-01-01 00:00 UTC as local calendar time.
  static std::tm UnixTimeStampToDateTime(double milliseconds);
  // The slot of time's UTC day cut into 24 / hourInterval slots; key
  // "year_month_day_index".
  static TimeFrame GetTimeFrame(int hourInterval, std::chrono::sys_seconds time);
  static std::string GetTimeFrameStr(int hourInterval, std::chrono::sys_seconds time);
  static std::string GetTimeFrameNow(int hourInterval);
  // Slots of daysInterval days from 1 January; key "year_index".
  static TimeFrame GetTimeFrameOfYear(int daysInterval, std::chrono::sys_seconds time);
  // Slots of hoursInterval hours from 2000-01-01 00:00 UTC; key "h_index".
  static TimeFrame GetTimeFrameHoursSince2000(int hoursInterval, std::chrono::sys_seconds time);

  // Text files under the data folder. File and folder names come from
  // callers: an absolute path or a ".." part is refused with one log line.
  static bool IsFileExist(const std::string& filename);
  static std::string GetFilePath(const std::string& filename);
  static void SaveStringToFile(const std::string& data, const std::string& filename);
  static bool SaveStringToFile(const std::string& data, const std::string& folder, const std::string& filename);
  static std::optional<std::string> ReadStringFromFile(const std::string& filename);
  static std::optional<std::string> ReadStringFromFile(const std::string& folder, const std::string& filename);

  // The Android store page of this application.
  static std::string GetAppstoreURL();
  static bool CheckInternet();
  static void CopyToClipboard(const std::string& text);
  static std::string GetCurrentRuntimePlatform() { return "android"; }
  static constexpr const char* platform = "Android";
  // The application's version code, asked of the package manager through
  // the Android bridge; 0 and an error line when the bridge cannot answer.
  static int GetAndroidVersionCode();
  // Two-letter lower-case code of the device's system language.
  static std::string GetLanguageCode();
  static bool CheckExistAnim(const engine::SkeletonHost* anim, const std::string& name);

  // Pops the object in: scale 0, wait `delay`, to targetScale x 1.2 in
  // 0.2 s, then to targetScale in 0.1 s.
  static void AnimShowByScale(engine::GameObject* obj, float delay, float targetScale = 1);
  // Wait `delay`, to its x scale x 1.2 in 0.1 s, then to 0 in 0.2 s; the
  // object stays active.
  static void AnimHideByScale(engine::GameObject* obj, float delay);

  template <typename K, typename V>
  static void AddRange(std::map<K, V>& dic, const std::map<K, V>& add) {
    for (auto& [k, v] : add) dic[k] = v;
  }
  template <typename K, typename V>
  static void AddRangeNewOnly(std::map<K, V>& dic, const std::map<K, V>& add) {
    for (auto& [k, v] : add) dic.emplace(k, v);
  }
  template <typename K, typename V>
  static void AddRangeOverride(std::map<K, V>& dic, const std::map<K, V>& add) {
    for (auto& [k, v] : add) dic[k] = v;
  }
  // Copies every serialized field of target's type from source's field of
  // the same name and type; returns target.
  static engine::Object* Map(engine::Object* target, const engine::Object* source);
  // Swaps each element, in order, with one at a uniformly drawn index.
  template <typename T>
  static void MixRandom(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(engine::Random::Range(0, n))]);
  }

 private:
  static void RemoveObjectsCarrying(engine::GameObject* parent,
                                    const std::function<bool(const engine::Component*)>& carries);
};

// Numbers in text in the invariant format (point as decimal separator, comma
// as thousands separator), as stored values and configuration rows hold them.
struct NumberText {
  // A decimal integer; white space around it and a leading sign allowed.
  static std::optional<int> ParseInteger(const std::string& text);
  // Any number style: white space around it; a leading or trailing sign, or
  // parentheses for a negative number; thousands separators in the integer
  // part; a decimal point; an exponent; the currency sign U+00A4 before or
  // after. Values beyond the type's range do not read.
  static std::optional<double> ParseAny(const std::string& text);
  static std::optional<float> ParseAnyFloat(const std::string& text);
};

// Edge insets of a UI rectangle.
struct RectTransformExtensions {
  static void SetLeft(engine::RectTransform* rt, float left);
  static void SetRight(engine::RectTransform* rt, float right);
  static void SetTop(engine::RectTransform* rt, float top);
  static void SetBottom(engine::RectTransform* rt, float bottom);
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
