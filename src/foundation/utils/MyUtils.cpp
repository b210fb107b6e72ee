/*
 * Static helpers for scene objects, UI rectangles, curves, durations, hashes, text encodings,
 * ASCII case and number parsing. Scene removal first collects matching objects into a list and
 * then destroys them one by one. Every hash is produced by Digest, and hex text becomes Base64 by
 * way of BytesFromHexString. Duration strings go through ParseUnit to NumberText::ParseAny, which
 * rewrites loosely formatted numbers into a plain form before std::from_chars converts them.
 * RandomName keeps one generator per thread, and the case tables are built once, on first use.
 */
#include "foundation/utils/MyUtils.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "platform/Android.h"
#include "engine/core/RectTransform.h"

namespace game {

using engine::GameObject;

namespace {
// Appends to `out` without clearing it. Callers destroy only after this returns, so the walk is
// over before the hierarchy starts to change. The const_cast is needed because Walk hands out
// const references while destruction needs a mutable pointer.
void CollectActive(GameObject* go, std::vector<GameObject*>& out) {
  go->Walk(false, [&](const GameObject& g) {
    out.push_back(const_cast<GameObject*>(&g));
    return true;
  });
}
void DestroyOne(GameObject* g) {
  if (engine::Application::isEditor)
    engine::Object::DestroyImmediate(g);
  else
    engine::Object::Destroy(g);
}
}  // namespace

void MyUtils::RemoveAllChildrenObject(GameObject* parent) { RemoveAllChildrenObject(parent, {}); }

// Each active descendant is judged by its own name. Children of a kept object are therefore still
// destroyed unless their names are in `keep` too. A null parent does nothing here, unlike in
// RemoveObjectsCarrying.
void MyUtils::RemoveAllChildrenObject(GameObject* parent, const std::vector<std::string>& keep) {
  if (!parent) return;
  std::vector<GameObject*> all;
  CollectActive(parent, all);
  for (GameObject* g : all) {
    if (g == parent) continue;
    if (std::find(keep.begin(), keep.end(), g->name()) != keep.end()) continue;
    DestroyOne(g);
  }
}

// Shared body of the RemoveAllChildrenObject<T> template, which passes a dynamic_cast test as
// `carries`. Keeping the loop here lets the header get by with forward declarations of the engine
// types.
void MyUtils::RemoveObjectsCarrying(GameObject* parent, const std::function<bool(const engine::Component*)>& carries) {
  std::vector<GameObject*> all;
  if (parent)
    CollectActive(parent, all);
  else
    for (engine::Transform* t : engine::World::Current().FindObjectsOfType<engine::Transform>(false))
      all.push_back(t->gameObject());
  // With a null parent the comparison below excludes nothing, so every collected object is tested.
  // One matching component is enough, and several matches still lead to a single destroy call.
  for (GameObject* g : all) {
    if (g == parent) continue;
    auto components = g->GetComponents<engine::Component>();
    if (std::any_of(components.begin(), components.end(), [&](const engine::Component* c) { return carries(c); }))
      DestroyOne(g);
  }
}

void MyUtils::RemoveObject(GameObject* parent) {
  if (!parent) return;
  RemoveAllChildrenObject(parent);
  engine::Object::Destroy(parent);
}

void MyUtils::ForceDestroy(GameObject* obj) {
  if (obj) DestroyOne(obj);
}

// Passes true to Walk where CollectActive passes false, so inactive objects are searched as well.
// The visitor answers true until a name matches; the result is null when none does.
GameObject* MyUtils::getChildGameObject(GameObject* obj, const std::string& name) {
  if (!obj) return nullptr;
  GameObject* found = nullptr;
  obj->Walk(true, [&](const GameObject& g) {
    if (g.name() == name) found = const_cast<GameObject*>(&g);
    return found == nullptr;
  });
  return found;
}

// Neither pointer may be null. The pivot is not copied, so r1 keeps its own. SyncFromAnchors runs
// last, when the anchors, position, size and scale are all in place.
void MyUtils::CloneRectTransform(engine::RectTransform* r1, const engine::RectTransform* r2) {
  r1->anchorMin = r2->anchorMin;
  r1->anchorMax = r2->anchorMax;
  r1->SetAnchoredPosition(r2->anchoredPosition());
  r1->SetSizeDelta(r2->sizeDelta());
  r1->SetLocalScale(r2->localScale());
  r1->SyncFromAnchors();
}

// Takes the anchored position as the lower-left corner and the size delta as width and height,
// ignoring pivot, anchors and scale, so `p` must be in that same space. Edges count as inside:
// position (10, 20) with size (100, 50) accepts x from 10 to 110 and y from 20 to 70.
bool MyUtils::CheckPoinInsideRectTransform(engine::Vector2 p, const engine::RectTransform* r) {
  auto a = r->anchoredPosition();
  auto s = r->sizeDelta();
  return p.x >= a.x && p.x <= a.x + s.x && p.y >= a.y && p.y <= a.y + s.y;
}

// Anchors at the parent's opposite corners with a zero size delta make the child exactly as large
// as its parent, and it follows later size changes.
void MyUtils::Stretch(engine::RectTransform* c) {
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 1};
  c->pivot = {0.5f, 0.5f};
  c->SetSizeDelta({0, 0});
  c->SetLocalPosition({0, 0, 0});
  c->SetLocalScale({1, 1, 1});
}

// Quadratic curve by repeated interpolation: it starts at p1, ends at p3 and is pulled toward p2.
// For (0,0), (1,2), (2,0) at t = 0.5, a is (0.5,1), b is (1.5,1) and the result is (1,1). Clamping
// t keeps the point on the curve between its ends.
engine::Vector2 MyUtils::Bezier(float t, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3) {
  t = std::clamp(t, 0.f, 1.f);
  auto a = engine::Vector2::Lerp(p1, p2, t);
  auto b = engine::Vector2::Lerp(p2, p3, t);
  return engine::Vector2::Lerp(a, b, t);
}

// Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees gives about (0, 1). The
// factor is pi / 180.
engine::Vector2 MyUtils::RotateVector2(engine::Vector2 v, float degrees) {
  float r = degrees * 0.017453292f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

namespace {
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

// The hour part appears only from 3600 seconds on and is not padded: 65 gives "01:05" and 3725
// gives "1:02:05".
std::string MyUtils::FormatTimeSecondsSimpleNumber(int s) {
  std::string out;
  if (s >= 3600) out = std::to_string(s / 3600) + ":";
  out += Two((s / 60) % 60) + ":";
  int sec = s % 60;
  out += sec <= 0 ? "00" : Two(sec);
  return out;
}

// Minutes are not carried into hours, so 3725 gives "62:05". Fractions of a second are dropped:
// 125.9 gives "02:05".
std::string MyUtils::ConvertSecondsToTime(float seconds) {
  int m = static_cast<int>(std::floor(seconds / 60));
  int s = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
  return Two(m) + ":" + Two(s);
}

// The division is done in float, so the returned double carries only float precision. 1572864
// bytes give 1.5.
double MyUtils::ConvertBytesToMb(int64_t bytes) { return static_cast<double>(static_cast<float>(bytes) / 1024.f / 1024.f); }

std::string MyUtils::FormatTimeHours(int h) {
  return h < 24 ? std::to_string(h) + "h" : std::to_string(h / 24) + "D " + std::to_string(h % 24) + "h";
}
std::string MyUtils::FormatTimeMinutes(int m) {
  return m < 60 ? std::to_string(m) + "m" : std::to_string(m / 60) + "h" + std::to_string(m % 60) + "m";
}
std::string MyUtils::FormatTimeSeconds(int s) {
  std::string out = s >= 3600 ? std::to_string(s / 3600) + "h" : "";
  return out + std::to_string((s / 60) % 60) + "m" + std::to_string(s % 60) + "s";
}
// Differs from FormatTimeSeconds only in leaving out zero seconds: 3600 gives "1h0m" here and
// "1h0m0s" there.
std::string MyUtils::FormatTimeSecondsSimple(int s) {
  std::string out = s >= 3600 ? std::to_string(s / 3600) + "h" : "";
  out += std::to_string((s / 60) % 60) + "m";
  if (s % 60 != 0) out += std::to_string(s % 60) + "s";
  return out;
}
// The unit changes at 60 minutes and at 1440, one day. Leftover minutes are dropped once days are
// shown: 1500 gives "1D 1h".
std::string MyUtils::FormatTimeDayOrHour(int m) {
  if (m < 60) return std::to_string(m) + "m";
  if (m < 1440) return std::to_string(m / 60) + "h" + std::to_string(m % 60) + "m";
  return std::to_string(m / 1440) + "D " + std::to_string((m / 60) % 24) + "h";
}

namespace {
// The last character is always taken as the unit and the text before it as the number. An unknown
// unit, a missing one ("90") or an unreadable number therefore gives 0. The four factors state how
// many result units one d, h, m or s is worth.
int ParseUnit(const std::string& text, int d, int h, int m, int s) {
  if (text.empty()) return 0;
  char unit = text.back();
  double n = NumberText::ParseAny(text.substr(0, text.size() - 1)).value_or(0);
  int mult = unit == 'd' ? d : unit == 'h' ? h : unit == 'm' ? m : unit == 's' ? s : 0;
  double v = n * mult;
  constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Clamps before the cast, because converting a double outside int's range is undefined
  // behaviour. The fraction is cut off toward zero.
  return static_cast<int>(v < kMin ? kMin : v > kMax ? kMax : v);
}
}  // namespace
// Result in minutes: "1.5h" gives 90. The factor for seconds is 0, so "30s" gives 0;
// ParseTimeToSecond gives 30 for it.
int MyUtils::ParseTime(const std::string& t) { return ParseUnit(t, 1440, 60, 1, 0); }
int MyUtils::ParseTimeToSecond(const std::string& t) { return ParseUnit(t, 86400, 3600, 60, 1); }

// Tells whether m1 comes strictly after m2, comparing the first numbers and then the second. A
// null or empty m2 counts as before everything, even when m1 is malformed. Comparison is numeric,
// so "10_1" is after "9_5"; equal keys give false.
bool MyUtils::CompareMission(const std::string& m1, const std::string* m2) {
  if (!m2 || m2->empty()) return true;
  auto parse = [](const std::string& k, long& a, long& b) {
    auto p = k.find('_');
    if (p == std::string::npos) return false;
    char* e1 = nullptr;
    char* e2 = nullptr;
    std::string sa = k.substr(0, p), sb = k.substr(p + 1);
    a = std::strtol(sa.c_str(), &e1, 10);
    b = std::strtol(sb.c_str(), &e2, 10);
    // strtol stops at once on an empty part and leaves its end pointer on the terminator, which
    // looks like success. The empty checks are what reject "3_" and "_3".
    return !sa.empty() && !sb.empty() && *e1 == 0 && *e2 == 0;
  };
  long a1, b1, a2, b2;
  if (!parse(m1, a1, b1) || !parse(*m2, a2, b2)) {
    engine::Debug::LogError("CompareMission: a mission key is not of the form number_number");
    return false;
  }
  if (a1 != a2) return a1 > a2;
  return b1 > b2;
}

std::string MyUtils::RandomName() {
  static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, seeded once, so calls from several threads share no state and need
  // no lock.
  static thread_local std::mt19937 rng{std::random_device{}()};
  // Both bounds are inclusive and must match the 62 characters in `chars`.
  std::uniform_int_distribution<int> d(0, 61);
  std::string s;
  for (int i = 0; i < 8; ++i) s += chars[d(rng)];
  return s;
}

namespace {
// Writes each byte as two lower-case hex digits, high half first, so byte 175 becomes "af". The
// length comes from the string's size, so zero bytes in the input are hashed too.
std::string Digest(const EVP_MD* md, const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out, &n, md, nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s += hex[out[i] >> 4];
    s += hex[out[i] & 15];
  }
  return s;
}
}  // namespace

std::string MyUtils::Md5Sum(const std::string& text) { return Digest(EVP_md5(), text); }
std::string MyUtils::Md5Sum(const std::vector<uint8_t>& bytes) {
  return Digest(EVP_md5(), std::string(bytes.begin(), bytes.end()));
}
std::string MyUtils::SHA1Sum(const std::string& text) {
  std::string hex = Digest(EVP_sha1(), text), out;
  // Works on digit pairs, with a colon before each pair but the first. The 20 bytes of a SHA-1
  // give 59 characters.
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (i) out += ':';
    out += hex.substr(i, 2);
  }
  return out;
}
std::string MyUtils::SHA1Sum(const std::vector<uint8_t>& bytes) { return SHA1Sum(std::string(bytes.begin(), bytes.end())); }
std::string MyUtils::SHA256Sum(const std::string& text) { return Digest(EVP_sha256(), text); }

std::string MyUtils::Base64Encode(const std::string& bytes) {
  // Every started group of 3 bytes needs 4 characters, and EVP_EncodeBlock also writes a
  // terminating zero, hence the extra one. For 5 bytes the buffer is 9 long and the resize leaves
  // 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string MyUtils::Base64Encode(const std::vector<uint8_t>& bytes) {
  return Base64Encode(std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> MyUtils::BytesFromHexString(const std::string& hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> out;
  // Stops before a lone last digit, so odd-length text ignores its final character without an
  // error.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      engine::Debug::LogError("BytesFromHexString: \"" + hex.substr(i, 2) + "\" at " + std::to_string(i) +
                              " is not a hexadecimal pair");
      // One bad pair discards the bytes already decoded, so callers never receive a partial
      // result.
      return {};
    }
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

// Accepts the colon-separated form that SHA1Sum returns. Text that is not hexadecimal ends up as
// an empty string, with the error logged by BytesFromHexString.
std::string MyUtils::HexStringToBase64(const std::string& hex) {
  std::string plain;
  for (char c : hex)
    if (c != ':') plain += c;
  return Base64Encode(BytesFromHexString(plain));
}

std::string MyUtils::Base64Decode(const std::string& text) {
  std::string out(3 * text.size() / 4 + 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  // Undecodable text gives the same empty string as empty input, so callers cannot tell the two
  // apart.
  if (n < 0) return "";
  size_t pad = 0;
  // EVP_DecodeBlock counts padding as zero bytes, so up to two trailing "=" are counted and cut
  // off. "TQ==" decodes to 3 bytes, of which 1 remains.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && pad < 2; --i) ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// The engine's wall clock, so tests control it.
double MyUtils::GetCurrentTimeInMilliseconds() {
  return std::chrono::duration<double, std::milli>(engine::Time::Now().time_since_epoch()).count();
}
double MyUtils::GetCurrentTimeInSeconds() {
  return std::chrono::duration<double>(engine::Time::Now().time_since_epoch()).count();
}

std::string MyUtils::GetAppstoreURL() {
  std::string url = "https://play.google.com/store/apps/details?id=[PACKAGE_NAME]";
  // 14 is the length of the placeholder and must change with it. If the placeholder were absent
  // from the text, replace would throw std::out_of_range.
  return url.replace(url.find("[PACKAGE_NAME]"), 14, engine::Application::identifier);
}

bool MyUtils::CheckInternet() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void MyUtils::CopyToClipboard(const std::string& text) { platform::Device::SetClipboard(text); }

// ---- StringUtils ------------------------------------------------------------

namespace {
struct Tables {
  std::array<char, 128> lower{}, upper{};
  Tables() {
    for (int c = 0; c < 128; ++c) {
      char v = static_cast<char>(c);
      // White space, control characters, both quote marks and the backslash all become "-" in both
      // tables. Digits and other punctuation map to themselves.
      if (c <= 32 || c == 34 || c == 39 || c == 92 || c == 127) v = '-';
      lower[static_cast<size_t>(c)] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : v;
      upper[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : v;
    }
  }
};
const Tables& T() {
  // Built on the first call, so use during static initialization elsewhere still finds a filled
  // table; the language makes this first call thread-safe.
  static const Tables t;
  return t;
}
}  // namespace

char StringUtils::ToLowerFastAlphabet(char c) {
  // char may be signed, so without this cast a byte of 128 or more could become a negative index.
  auto u = static_cast<unsigned char>(c);
  return u < 128 ? T().lower[u] : c;
}
char StringUtils::ToUpperFastAlphabet(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 128 ? T().upper[u] : c;
}

// A null pointer equals nothing, not even another null.
bool StringUtils::CompareStringAlphabet(const std::string* a, const std::string* b, bool ignoreCase) {
  if (!a || !b || a->size() != b->size()) return false;
  for (size_t i = 0; i < a->size(); ++i) {
    char x = (*a)[i], y = (*b)[i];
    // Folding uses the tables, so "a b" equals "A-B" when case is ignored. Bytes from 128 up are
    // compared unchanged, so accented UTF-8 letters stay case-sensitive.
    if (ignoreCase) x = ToLowerFastAlphabet(x), y = ToLowerFastAlphabet(y);
    if (x != y) return false;
  }
  return true;
}

// nearbyint follows the current rounding mode, by default halves to even: 0.125 with 2 digits
// gives 0.12. Scaling in double avoids an extra float rounding. Negative digits round to tens and
// beyond: 1234 with -1 gives 1230.
float FloatValueRound::roundValue(float v, int digits) {
  double p = std::pow(10.0, digits);
  return static_cast<float>(std::nearbyint(static_cast<double>(v) * p) / p);
}
std::string FloatValueRound::percentValue(float v) {
  char buf[64];
  // %g keeps six significant digits and drops trailing zeros, which hides float noise: 0.1f prints
  // as "10%". From a million percent on it switches to exponent form.
  std::snprintf(buf, sizeof buf, "%g%%", static_cast<double>(v) * 100);
  return buf;
}
double DoubleValueRound::roundValue(double v, int digits) {
  double p = std::pow(10.0, digits);
  return std::nearbyint(v * p) / p;
}
std::string DoubleValueRound::percentValue(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g%%", v * 100);
  return buf;
}
std::string StringCase::FirstCharToUpper(const std::string* t) {
  if (!t || t->empty()) return "";
  std::string s = *t;
  // Uses the variant without tables, because the table version would turn a leading space or quote
  // into "-".
  s[0] = StringUtils::ToUpperFastIfAlphabet(s[0]);
  return s;
}

}  // namespace game

// ---- numbers in text --------------------------------------------------------

namespace game {
namespace {
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr std::string_view kCurrencySign = "\xC2\xA4";  // the invariant currency sign

// Reads `t` in the any-number style and writes the plain form that
// from_chars takes ("-123.45e6"); false when the text is not a number.
bool PlainNumber(std::string_view t, std::string& out, bool& tiny) {
  size_t i = 0;
  const size_t n = t.size();
  bool negative = false, sign = false, parens = false, currency = false;
  // Advances only on a match, so a failed attempt leaves i where it was.
  auto take = [&](std::string_view what) {
    if (t.substr(i, what.size()) != what) return false;
    i += what.size();
    return true;
  };
  for (;;) {  // leading white space, sign or "(", currency sign
    // White space after a sign is accepted only once the currency sign has been seen, so "- 5" is
    // rejected.
    if (i < n && IsWhite(t[i]) && (!sign || currency)) {
      ++i;
    } else if (!sign && i < n && (t[i] == '+' || t[i] == '-')) {
      negative = t[i++] == '-';
      sign = true;
    } else if (!sign && i < n && t[i] == '(') {
      ++i;
      // "(" uses up the sign as well, so "(-5)" and "(5)-" are both rejected.
      negative = parens = sign = true;
    } else if (!currency && take(kCurrencySign)) {
      currency = true;
    } else {
      break;
    }
  }
  std::string whole, fraction;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char c = t[i];
    if (IsDigit(c)) {
      (point ? fraction : whole) += c;
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c != ',' || !digits || point) {
      break;
    }
  }
  if (!digits) return false;
  std::string exponent;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    std::string e;
    if (j < n && (t[j] == '+' || t[j] == '-')) e += t[j++];
    size_t first = j;
    while (j < n && IsDigit(t[j])) e += t[j++];
    // An "e" without digits is not consumed, so the end check below rejects text such as "5e".
    if (j > first) {
      exponent = e;
      i = j;
    }
  }
  for (;;) {  // trailing white space, sign, ")", currency sign
    if (i < n && IsWhite(t[i])) {
      ++i;
    } else if (!sign && i < n && (t[i] == '+' || t[i] == '-')) {
      negative = t[i++] == '-';
      sign = true;
    } else if (parens && i < n && t[i] == ')') {
      ++i;
      parens = false;
    } else if (!currency && take(kCurrencySign)) {
      currency = true;
    } else {
      break;
    }
  }
  // Leftover characters or an unclosed "(" make the whole text invalid. What passes is rebuilt
  // plainly: "(1,234.50)" becomes "-1234.50" and ".5" becomes "0.5".
  if (i != n || parens) return false;
  size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);
  out = (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction) +
        (exponent.empty() ? "" : "e" + exponent);
  // The decimal magnitude tells an out-of-range value that is too small
  // (it reads as 0) from one that is too large.
  long long magnitude = 0;
  // from_chars accepts no leading plus on an integer, so it is stepped over. An exponent too long
  // even for long long is replaced by a huge value of the same sign.
  const char* e = exponent.data() + (!exponent.empty() && exponent[0] == '+');
  if (std::from_chars(e, exponent.data() + exponent.size(), magnitude).ec == std::errc::result_out_of_range)
    magnitude = exponent[0] == '-' ? -(1LL << 40) : (1LL << 40);
  if (whole != "0")
    magnitude += static_cast<long long>(whole.size());
  else
    magnitude -= static_cast<long long>(std::min(fraction.find_first_not_of('0'), fraction.size()));
  // The value is 0.ddd times ten to this magnitude: "1e-400" gives -399 and "1e400" gives 401. The
  // sign alone is enough, since ParseAnyAs looks at it only after an out-of-range result.
  tiny = magnitude <= 0;
  return true;
}

template <typename F>
std::optional<F> ParseAnyAs(const std::string& text) {
  std::string plain;
  bool tiny = false;
  if (!PlainNumber(text, plain, tiny)) return std::nullopt;
  F v{};
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::general);
  // Underflow reads as zero with its sign kept, while overflow falls through to nullopt. "1e-50"
  // is 0 as float but keeps its value as double.
  if (r.ec == std::errc::result_out_of_range && tiny) return plain[0] == '-' ? -F(0) : F(0);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return std::nullopt;
  return v;
}
}  // namespace

// Stricter than ParseAny: "1,000" and "5.0" give nullopt, as do values outside int's range.
std::optional<int> NumberText::ParseInteger(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && IsWhite(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t first = i;
  while (i < n && IsDigit(text[i])) ++i;
  size_t last = i;
  while (i < n && IsWhite(text[i])) ++i;
  if (last == first || i != n) return std::nullopt;
  // Rebuilt because from_chars rejects a leading plus. The minus is put back before conversion, so
  // the smallest int still reads.
  std::string digits = (negative ? "-" : "") + text.substr(first, last - first);
  int v = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
  return v;
}

std::optional<double> NumberText::ParseAny(const std::string& text) { return ParseAnyAs<double>(text); }
std::optional<float> NumberText::ParseAnyFloat(const std::string& text) { return ParseAnyAs<float>(text); }

}  // namespace game
