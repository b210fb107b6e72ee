// The utilities' image cache, data-folder files, time frames, hashes and
// encodings, colours, rotations, layout helpers and platform facts.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "FoundationFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/data/DataUtils.h"
#include "foundation/utils/MyUtils.h"
#include "platform/Android.h"

using namespace game;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Turns a calendar date into midnight UTC and adds the time of day, so expected times do not
// depend on the machine's time zone.
sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST_F(FoundationTest, ImageCacheFileIsTheMd5OfTheUrl) {
  engine::Texture2D tex(3, 2, engine::Color32(10, 20, 30, 255));
  // The one odd pixel sits in a corner, so an image mirrored along either axis on its way through
  // the file would fail the later pixel check.
  tex.SetPixel32(2, 1, engine::Color32(200, 0, 0, 255));
  // The first two differ only in the case of one letter, and the empty URL must work as a cache
  // key like the others.
  const char* urls[] = {"https://cdn.example.com/a.png", "https://cdn.example.com/A.png", ""};
  std::set<std::string> names;
  for (const char* url : urls) {
    MyUtils::CacheImage(tex, url);
    std::string name = MyUtils::Md5Sum(url);
    // The name is 32 lowercase hexadecimal digits, so no character of the URL can end up in the
    // path.
    ASSERT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    fs::path file = dataDir / "CachedImages" / name;
    ASSERT_TRUE(fs::is_regular_file(file)) << url;
    // Binary mode keeps the line-end bytes of the PNG signature unchanged while its 8 bytes are
    // read.
    std::ifstream in(file, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    names.insert(name);

    log.Clear();
    auto loaded = MyUtils::LoadImageCache(url);
    ASSERT_TRUE(loaded) << url;
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->GetPixel32(2, 1), engine::Color32(200, 0, 0, 255));
    EXPECT_TRUE(log.Contains(std::string("Load image cache: ") + url + " from file: " + dataDir.string() +
                             "/CachedImages/" + name));
  }
  EXPECT_EQ(names.size(), 3u);  // URLs differing in case name different files
  EXPECT_FALSE(MyUtils::LoadImageCache("https://never.cached/x.png"));

  // A cached file that is not an image is reported, not returned.
  std::ofstream(dataDir / "CachedImages" / MyUtils::Md5Sum("bad")) << "not a png";
  log.Clear();
  EXPECT_FALSE(MyUtils::LoadImageCache("bad"));
  EXPECT_TRUE(log.Contains("is not an image"));
}

TEST_F(FoundationTest, StringFilesStayInTheDataFolder) {
  // The form without a folder writes under Data; the one with a folder goes directly below the
  // data folder, as Saves/slot1 does.
  MyUtils::SaveStringToFile("hello", "note.txt");
  EXPECT_EQ(MyUtils::ReadStringFromFile("note.txt"), "hello");
  EXPECT_TRUE(fs::is_regular_file(dataDir / "Data" / "note.txt"));
  EXPECT_TRUE(MyUtils::SaveStringToFile("deep", "Saves/slot1", "a.json"));
  EXPECT_EQ(MyUtils::ReadStringFromFile("Saves/slot1", "a.json"), "deep");
  EXPECT_EQ(MyUtils::ReadStringFromFile("missing.txt"), std::nullopt);
  // Returns the folder with its closing slash; the file name passed in is not part of the result.
  EXPECT_EQ(MyUtils::GetFilePath("note.txt"), dataDir.string() + "/Data/");
  fs::create_directories(dataDir / "Data" / "folder");
  EXPECT_TRUE(MyUtils::IsFileExist("folder"));
  EXPECT_FALSE(MyUtils::IsFileExist("note.txt"));  // a file, not a folder

  // The refused pairs cover climbing with "..", absolute names and absolute folders. The last one,
  // Data/sub/../../x, would end at x inside the data folder itself but outside Data, and is
  // refused too.
  struct Case {
    const char* folder;
    const char* name;
  } refused[] = {{"Data", "../../escape.txt"}, {"..", "escape.txt"}, {"Data", "/tmp/escape.txt"},
                 {"/tmp", "escape.txt"},       {"a/../..", "x"},   {"Data", "sub/../../x"}};
  for (auto& c : refused) {
    log.Clear();
    EXPECT_FALSE(MyUtils::SaveStringToFile("x", c.folder, c.name)) << c.folder << " " << c.name;
    EXPECT_TRUE(log.Contains("names may not leave the data folder")) << c.folder << " " << c.name;
    // Reading applies the same rule as saving and gives no value.
    EXPECT_EQ(MyUtils::ReadStringFromFile(c.folder, c.name), std::nullopt);
  }
  log.Clear();
  MyUtils::SaveStringToFile("x", "../outside.txt");
  EXPECT_TRUE(log.Contains("refused \"../outside.txt\""));
  // From Data, "../outside.txt" would land exactly here, so the missing file shows that the
  // refusal came before any write.
  EXPECT_FALSE(fs::exists(dataDir / "outside.txt"));
  // Success would return the file's path, so an empty string is how a refused texture save is
  // told.
  EXPECT_EQ(MyUtils::SaveTextureToFile(engine::Texture2D(1, 1), "../x.png"), "");
  EXPECT_FALSE(fs::exists(dataDir / "x.png"));
}

TEST_F(FoundationTest, OverlongNamesAreReportedNotThrown) {
  // 300 characters is more than the 255 bytes that common file systems allow for one name, so the
  // system itself rejects it.
  const std::string longName(300, 'n');
  fs::create_directories(dataDir / "Data");  // folders that exist: the long part is reached
  fs::create_directories(dataDir / "Saves");
  struct Case {
    const char* what;
    std::function<bool()> call;  // true when the call reported success
  } cases[] = {
      {"IsFileExist", [&] { return MyUtils::IsFileExist(longName); }},
      {"ReadStringFromFile(name)", [&] { return MyUtils::ReadStringFromFile(longName).has_value(); }},
      {"ReadStringFromFile(long folder)", [&] { return MyUtils::ReadStringFromFile(longName, "a.txt").has_value(); }},
      {"ReadStringFromFile(long name)", [&] { return MyUtils::ReadStringFromFile("Saves", longName).has_value(); }},
      {"SaveStringToFile(name)",
       [&] {
         // This form returns nothing, so success is read from the log: a line with the function's
         // prefix means that it failed.
         MyUtils::SaveStringToFile("x", longName);
         return !log.Contains("SaveStringToFile: ");
       }},
      {"SaveStringToFile(long folder)", [&] { return MyUtils::SaveStringToFile("x", longName, "a.txt"); }},
      {"SaveStringToFile(long name)", [&] { return MyUtils::SaveStringToFile("x", "Saves", longName); }},
  };
  for (auto& c : cases) {
    log.Clear();
    // Starts as true so that a call which throws, and so assigns nothing, fails the next check as
    // well.
    bool ok = true;
    EXPECT_NO_THROW(ok = c.call()) << c.what;
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(log.Contains("too long")) << c.what;  // the reason is told
  }
}

}  // namespace

namespace removal {
class Marker : public engine::Script {
  ENGINE_OBJECT(Marker, engine::Script)
 public:
  // Nothing to register: the component holds no data, and only its presence on an object matters.
  static void Reflect(engine::TypeBuilder<Marker>&) {}
};
ENGINE_REGISTER(Marker)
}  // namespace removal

namespace {

TEST_F(FoundationTest, RemoveChildrenCarryingAComponent) {
  using removal::Marker;
  // Creates an object at the top of the scene or under a parent, with the marker if asked. It
  // returns a Ref, which turns false when the object is destroyed, so removals can be tested
  // directly.
  auto make = [&](const char* name, engine::GameObject* parent, bool marked) {
    auto* g = world->CreateGameObject(name, parent ? parent->transform() : nullptr);
    if (marked) g->AddComponent<Marker>();
    return engine::Ref<engine::GameObject>(g);
  };
  auto parent = make("P", nullptr, true);
  auto a = make("A", parent.get(), true);
  auto b = make("B", parent.get(), false);
  auto underB = make("UnderB", b.get(), true);
  auto inactive = make("Inactive", parent.get(), true);
  auto other = make("Other", nullptr, true);
  auto plain = make("Plain", nullptr, false);
  // It carries the marker but is inactive, so the first removal must pass it over.
  inactive->SetActive(false);

  // The search goes below the direct children: UnderB is removed although its parent B has no
  // marker and stays. The parent has the marker too, but is not treated as its own child.
  MyUtils::RemoveAllChildrenObject<Marker>(parent.get());
  world->Step();
  EXPECT_TRUE(parent) << "the parent stays";
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(underB);
  EXPECT_TRUE(inactive);
  EXPECT_TRUE(other) << "outside the parent";

  // Without a parent the marked top-level objects go as well, including the one spared above.
  // Plain has no marker and stays.
  MyUtils::RemoveAllChildrenObject<Marker>();  // every active object of the scene
  world->Step();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(other);
  EXPECT_TRUE(plain);
}

TEST_F(FoundationTest, NumbersInEveryStyle) {
  // Each text is read twice. The general parser takes commas, brackets, exponents and a currency
  // sign; the integer parser takes only digits with a leading sign and surrounding white space,
  // within the int range.
  struct Case {
    const char* text;
    std::optional<double> any;  // none: does not read
    std::optional<int> integer;
  } cases[] = {
      {"42", 42, 42},
      {" \t42\v\f", 42, 42},
      {"+7", 7, 7},
      {"-7", -7, -7},
      {"1,234.5", 1234.5, std::nullopt},
      {"1,5", 15, std::nullopt},  // a comma separates thousands
      {"1,,2,", 12, std::nullopt},
      {"(12.5)", -12.5, std::nullopt},
      {" (12.5) ", -12.5, std::nullopt},
      {"( 12.5)", std::nullopt, std::nullopt},  // no white space after a sign
      {"12.5-", -12.5, std::nullopt},
      {"\xC2\xA4" "3.25", 3.25, std::nullopt},
      {"3.25 \xC2\xA4", 3.25, std::nullopt},
      {"-\xC2\xA4 2", -2, std::nullopt},
      {"1.5e3", 1500, std::nullopt},
      {"2E-2", 0.02, std::nullopt},
      {".5", 0.5, std::nullopt},
      {"5.", 5, std::nullopt},
      {"1e-400", 0, std::nullopt},  // too small: 0
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648.0, -2147483647 - 1},
      {"2147483648", 2147483648.0, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {",5", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"- 1", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"(5", std::nullopt, std::nullopt},
      {"-(5)", std::nullopt, std::nullopt},
      {"5 5", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},  // beyond the range
      {"1.5", 1.5, std::nullopt},
  };
  for (auto& c : cases) {
    auto any = NumberText::ParseAny(c.text);
    // Stops at the first mismatch, so the values compared below exist on both sides.
    ASSERT_EQ(any.has_value(), c.any.has_value()) << "\"" << c.text << "\"";
    if (any) {
      EXPECT_DOUBLE_EQ(*any, *c.any) << "\"" << c.text << "\"";
    }
    // Comparing the optionals checks both whether the text reads as an integer and which value it
    // gives.
    EXPECT_EQ(NumberText::ParseInteger(c.text), c.integer) << "\"" << c.text << "\"";
  }
  // 1e39 fits a double but is above the largest float, about 3.4e38, so only the float form
  // refuses it.
  EXPECT_EQ(NumberText::ParseAnyFloat("1e39"), std::nullopt);  // beyond a float
  EXPECT_EQ(NumberText::ParseAnyFloat("0.1"), 0.1f);

  // The unit texts read their number in the same styles.
  EXPECT_EQ(MyUtils::ParseTime("1.5h"), 90);
  // The comma separates thousands, so this reads as 15 h, which is 900 minutes.
  EXPECT_EQ(MyUtils::ParseTime("1,5h"), 900);
  // Brackets mean a negative number, so this is -2 minutes, or -120 seconds.
  EXPECT_EQ(MyUtils::ParseTimeToSecond("(2)m"), -120);
  // An unknown unit and an unreadable number both give 0, while a value too large for an int stops
  // at the largest int.
  EXPECT_EQ(MyUtils::ParseTime("2x"), 0);
  EXPECT_EQ(MyUtils::ParseTime("abch"), 0);
  EXPECT_EQ(MyUtils::ParseTimeToSecond("1e300d"), std::numeric_limits<int>::max());
}

TEST_F(FoundationTest, TimeFrames) {
  // The slot index is the hour divided by the interval, rounded down: 13:30 with 6-hour slots
  // gives 2, which runs from 12:00 to 18:00. The key is the date without leading zeros followed by
  // that index.
  struct Case {
    int interval;
    sys_seconds time;
    sys_seconds start, end;
    int64_t index;
    const char* key;
  } cases[] = {
      {6, Utc(2024, 3, 5, 0, 0, 0), Utc(2024, 3, 5, 0, 0, 0), Utc(2024, 3, 5, 6, 0, 0), 0, "2024_3_5_0"},
      {6, Utc(2024, 3, 5, 13, 30, 0), Utc(2024, 3, 5, 12, 0, 0), Utc(2024, 3, 5, 18, 0, 0), 2, "2024_3_5_2"},
      // The last slot ends at 23:59:59.
      {6, Utc(2024, 3, 5, 23, 0, 0), Utc(2024, 3, 5, 18, 0, 0), Utc(2024, 3, 5, 23, 59, 59), 3, "2024_3_5_3"},
      // 5-hour slots cover 0-20 h; later times fall back to the whole day.
      {5, Utc(2024, 12, 31, 21, 0, 0), Utc(2024, 12, 31, 0, 0, 0), Utc(2024, 12, 31, 23, 59, 59), 0, "2024_12_31_0"},
  };
  for (auto& c : cases) {
    TimeFrame f = MyUtils::GetTimeFrame(c.interval, c.time);
    EXPECT_EQ(f.start, c.start) << c.key;
    EXPECT_EQ(f.end, c.end) << c.key;
    EXPECT_EQ(f.index, c.index) << c.key;
    EXPECT_EQ(f.key, c.key);
    EXPECT_EQ(MyUtils::GetTimeFrameStr(c.interval, c.time), c.key);
  }
  log.Clear();
  // An interval of 0 cannot divide the day; it is logged and slot 0 of that day is returned.
  EXPECT_EQ(MyUtils::GetTimeFrame(0, Utc(2024, 3, 5, 1, 0, 0)).key, "2024_3_5_0");
  EXPECT_TRUE(log.Contains("must be above 0"));

  TimeFrame y = MyUtils::GetTimeFrameOfYear(7, Utc(2024, 1, 16, 10, 0, 0));  // day 15 of the year
  // Days count from 0, so 16 January is day 15, and 15 / 7 gives slot 2. That slot starts on day
  // 14, which is 15 January, and ends seven days later.
  EXPECT_EQ(y.index, 2);
  EXPECT_EQ(y.start, Utc(2024, 1, 15, 0, 0, 0));
  EXPECT_EQ(y.end, Utc(2024, 1, 22, 0, 0, 0));
  EXPECT_EQ(y.key, "2024_2");

  TimeFrame h = MyUtils::GetTimeFrameHoursSince2000(24, Utc(2000, 1, 3, 5, 0, 0));
  // 3 January 05:00 is 53 hours after the start of 2000, and 53 / 24 gives 2. The slot starts at
  // hour 48, midnight of 3 January.
  EXPECT_EQ(h.index, 2);
  EXPECT_EQ(h.start, Utc(2000, 1, 3, 0, 0, 0));
  EXPECT_EQ(h.end, Utc(2000, 1, 4, 0, 0, 0));
  EXPECT_EQ(h.key, "h_2");

  // "Now" is the engine's wall clock.
  engine::Time::SetSimulatedStart(Utc(2025, 7, 1, 8, 0, 0));
  EXPECT_EQ(MyUtils::GetTimeFrameNow(12), "2025_7_1_0");
  EXPECT_NEAR(MyUtils::GetCurrentTimeInSeconds(), 1751356800.0, 5.0);
}

TEST_F(FoundationTest, HashesEncodingsAndColours) {
  // The digest is written as byte pairs joined by colons, the form HexStringToBase64 accepts
  // further down.
  EXPECT_EQ(MyUtils::SHA1Sum("abc"), "a9:99:3e:36:47:06:81:6a:ba:3e:25:71:78:50:c2:6c:9c:d0:d8:9d");
  // The byte and text forms must agree on the same three bytes.
  EXPECT_EQ(MyUtils::SHA1Sum(std::vector<uint8_t>{'a', 'b', 'c'}), MyUtils::SHA1Sum("abc"));
  EXPECT_EQ(MyUtils::Md5Sum(std::vector<uint8_t>{'a', 'b', 'c'}), MyUtils::Md5Sum("abc"));
  EXPECT_EQ(MyUtils::BytesFromHexString("00ff7A"), (std::vector<uint8_t>{0x00, 0xff, 0x7a}));
  EXPECT_EQ(MyUtils::HexStringToBase64("a9:99:3e"), MyUtils::Base64Encode(std::string("\xa9\x99\x3e")));
  // The pairs 4d, 61 and 6e are the bytes of "Man", whose Base64 text is TWFu; the colons carry no
  // data.
  EXPECT_EQ(MyUtils::HexStringToBase64("4d:61:6e"), "TWFu");
  log.Clear();
  // One bad digit empties the whole result, so a caller does not get a partly converted array.
  EXPECT_TRUE(MyUtils::BytesFromHexString("0g").empty());
  EXPECT_TRUE(log.Contains("not a hexadecimal pair"));

  // Six digits give an opaque colour, with or without the leading #. With eight, the last pair is
  // the alpha: 80 is 128 of 255. Text that does not read gives opaque black.
  struct Case {
    const char* text;
    engine::Color color;
  } colours[] = {{"FF0000", {1, 0, 0, 1}}, {"#00FF00", {0, 1, 0, 1}}, {"0000FF80", {0, 0, 1, 128 / 255.f}},
                 {"nonsense", {0, 0, 0, 1}}, {"", {0, 0, 0, 1}}};
  for (auto& c : colours) {
    engine::Color got = MyUtils::ParseColor(c.text);
    EXPECT_NEAR(got.r, c.color.r, 1e-3) << c.text;
    EXPECT_NEAR(got.g, c.color.g, 1e-3) << c.text;
    EXPECT_NEAR(got.b, c.color.b, 1e-3) << c.text;
    EXPECT_NEAR(got.a, c.color.a, 1e-3) << c.text;
  }
  EXPECT_EQ(MyUtils::FormatPriceColor(120, false), "<color='#FF0000'>120</color>");
  EXPECT_EQ(MyUtils::GetPriceColor(true), engine::Color::white());
  // The keys come back in alphabetical order, not in the order they were listed.
  EXPECT_EQ(DataUtils::GetKeys({{"b", 1.f}, {"a", 2.f}}), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FoundationTest, RotationsAboutZ) {
  EXPECT_FLOAT_EQ(MyUtils::LookToTarget2D(engine::Vector3{0, 1, 0}, 1.f), 90.f);
  // The float form takes radians: pi is 180 degrees, and the factor 0.5 makes it 90.
  EXPECT_NEAR(MyUtils::LookToTarget2D(3.14159265f, 0.5f), 90.f, 1e-3);
  // This form gives the angle between two directions, and the length of 2 has no effect. A zero
  // vector has no direction, and the next line expects 0 for it.
  EXPECT_NEAR(MyUtils::LookToTarget2D(engine::Vector3{1, 0, 0}, engine::Vector3{0, -2, 0}), 90.f, 1e-3);
  EXPECT_EQ(MyUtils::LookToTarget2D(engine::Vector3{0, 0, 0}, engine::Vector3{1, 0, 0}), 0.f);
  // Capped by the limit; negative when the target lies above.
  EXPECT_NEAR(MyUtils::LookToTarget2D({1, 0, 0}, {0, 1, 0}, {0, 5, 0}, {0, 0, 0}, 30.f), -30.f, 1e-3);
  // The angle between the directions is 45, below the limit of 90, so it comes back uncapped. It
  // is positive because the target lies below.
  EXPECT_NEAR(MyUtils::LookToTarget2D({1, 0, 0}, {1, 1, 0}, {0, -5, 0}, {0, 0, 0}, 90.f), 45.f, 1e-3);
  // The step toward the target goes the shorter way round.
  engine::Time::deltaTime = 0.5f;
  float step = MyUtils::LookToTarget2D(engine::Vector3{-1, -0.01f, 0}, 57.29578f, 170.f);  // target ~ -179.4
  // The target at about -179.4 is the same direction as 180.6, only 10.6 degrees ahead of 170.
  // Turning the long way round would have brought the angle below 170.
  EXPECT_GT(step, 170.f);
  EXPECT_LT(step, 180.f);
}

TEST_F(FoundationTest, ScaleAnimationsAndRectHelpers) {
  auto* go = world->CreateGameObject("Pop");
  // Starts inactive so that the next checks show the call itself activating the object and setting
  // its scale to 0 before the delay has passed.
  go->SetActive(false);
  MyUtils::AnimShowByScale(go, 0.1f, 2.f);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(0, 0, 0));
  for (int i = 0; i < 30; ++i) world->Step(0.02f);  // 0.6 s: past 0.1 + 0.2 + 0.1
  EXPECT_NEAR(go->transform()->localScale().x, 2.f, 1e-4);
  MyUtils::AnimHideByScale(go, 0);
  for (int i = 0; i < 20; ++i) world->Step(0.02f);
  EXPECT_NEAR(go->transform()->localScale().x, 0.f, 1e-4);
  // Hiding only shrinks the object to nothing; it stays active, so its scripts are not switched
  // off by this call.
  EXPECT_TRUE(go->activeSelf());

  auto* canvasGo = engine::GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  canvasGo->AddComponent<engine::CanvasScaler>();
  // The two axes get different scales, so a result that used one factor for both, or swapped them,
  // would fail below.
  canvasGo->transform()->SetLocalScale({2, 4, 1});
  auto* child = engine::GameObject::CreateUI("Child", canvasGo->transform());
  auto* rt = child->rectTransform();
  rt->SetSizeDelta({10, 20});
  rt->SetAnchoredPosition({5, 5});
  engine::Vector2 centre = MyUtils::GetLocalPosFromRectTransform(rt, true);
  engine::Vector3 world3 = rt->position();
  EXPECT_NEAR(centre.x, world3.x, 1e-3);
  EXPECT_NEAR(centre.y, world3.y, 1e-3);
  engine::Vector2 unscaled = MyUtils::GetLocalPosFromRectTransform(rt, false);
  // Without the scale the position is divided by the canvas scale for each axis, 2 for x and 4 for
  // y.
  EXPECT_NEAR(unscaled.x, world3.x / 2, 1e-3);
  EXPECT_NEAR(unscaled.y, world3.y / 4, 1e-3);

  MyUtils::AutoPositionRectTransform(child);
  // Zero offsets put the corners on the anchors, replacing the size of 10 by 20 and the position
  // of 5, 5 set above.
  EXPECT_EQ(rt->offsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rt->offsetMax(), engine::Vector2(0, 0));
}

TEST_F(FoundationTest, PlatformFacts) {
  using L = engine::SystemLanguage;
  // The codes are compared as exact text: Hebrew is iw, Indonesian in, and plain Chinese cn. The
  // two specific Chinese entries and Unknown fall back to en.
  struct Case {
    L lang;
    const char* code;
  } langs[] = {{L::Afrikaans, "af"},  {L::Arabic, "ar"},     {L::Basque, "eu"},     {L::Belarusian, "by"},
               {L::Bulgarian, "bg"},  {L::Catalan, "ca"},    {L::Chinese, "cn"},    {L::Czech, "cs"},
               {L::Danish, "da"},     {L::Dutch, "nl"},      {L::English, "en"},    {L::Estonian, "et"},
               {L::Faroese, "fo"},    {L::Finnish, "fi"},    {L::French, "fr"},     {L::German, "de"},
               {L::Greek, "el"},      {L::Hebrew, "iw"},     {L::Hungarian, "hu"},  {L::Icelandic, "is"},
               {L::Indonesian, "in"}, {L::Italian, "it"},    {L::Japanese, "ja"},   {L::Korean, "ko"},
               {L::Latvian, "lv"},    {L::Lithuanian, "lt"}, {L::Norwegian, "no"},  {L::Polish, "pl"},
               {L::Portuguese, "pt"}, {L::Romanian, "ro"},   {L::Russian, "ru"},    {L::SerboCroatian, "sh"},
               {L::Slovak, "sk"},     {L::Slovenian, "sl"},  {L::Spanish, "es"},    {L::Swedish, "sv"},
               {L::Thai, "th"},       {L::Turkish, "tr"},    {L::Ukrainian, "uk"},  {L::Vietnamese, "vn"},
               {L::ChineseSimplified, "en"}, {L::ChineseTraditional, "en"}, {L::Unknown, "en"}};
  for (auto& c : langs) {
    engine::Application::systemLanguage = c.lang;
    EXPECT_EQ(MyUtils::GetLanguageCode(), c.code) << static_cast<int>(c.lang);
  }
  engine::Application::systemLanguage = L::Hebrew;
  log.Clear();
  MyUtils::GetLanguageCode();
  EXPECT_EQ(log.Count(engine::LogType::Log, "Lang: IW"), 1);  // logged in capitals
  // The language is a static value shared by the whole program, so it is put back before the test
  // goes on.
  engine::Application::systemLanguage = L::English;

  // The version code comes from the package manager of the current activity.
  platform::AndroidBridge::RegisterClass(platform::AndroidBridge::PlayerClass, [] {
    // Built from the inside out, because each object is handed to the next: info to the package
    // manager, that to the activity, and the activity to the player. The lambdas hold shared
    // pointers, so the objects outlive this function.
    auto info = std::make_shared<platform::JavaObjectData>();
    info->className = "android.content.pm.PackageInfo";
    info->fields["versionCode"] = 10010203;
    auto pm = std::make_shared<platform::JavaObjectData>();
    pm->className = "android.content.pm.PackageManager";
    pm->methods["getPackageInfo"] = [info](const std::vector<platform::JavaValue>& a) -> platform::JavaValue {
      // The argument count is checked before the first argument is read. A wrong package name
      // throws, so a correct version code also proves that the right name was asked for.
      if (a.size() != 2 || std::get<std::string>(a[0]) != engine::Application::identifier)
        throw platform::AndroidJavaException("wrong package");
      return platform::AndroidJavaObject(info);
    };
    auto activity = std::make_shared<platform::JavaObjectData>();
    activity->className = "android.app.Activity";
    activity->methods["getPackageManager"] = [pm](const std::vector<platform::JavaValue>&) -> platform::JavaValue {
      return platform::AndroidJavaObject(pm);
    };
    auto player = std::make_shared<platform::JavaObjectData>();
    player->className = platform::AndroidBridge::PlayerClass;
    player->fields["currentActivity"] = platform::AndroidJavaObject(activity);
    return player;
  });
  log.Clear();
  EXPECT_EQ(MyUtils::GetAndroidVersionCode(), 10010203);
  EXPECT_TRUE(log.Contains("versionCode:10010203"));
  // Drops the class registered above, so the next call no longer reaches the hand-built package
  // manager.
  platform::AndroidBridge::Reset();
  // The stand-in's own package manager answers from the application's version.
  std::string savedVersion = engine::Application::version;
  engine::Application::version = "1.2.3";
  // Each part of the version takes two decimal places: 1 x 10000 + 2 x 100 + 3 gives 10203.
  EXPECT_EQ(MyUtils::GetAndroidVersionCode(), 10203);
  // Restored because the version is static and would otherwise leak into later tests.
  engine::Application::version = savedVersion;
  // An activity without a package manager: logged, 0.
  platform::AndroidBridge::RegisterClass(platform::AndroidBridge::PlayerClass, [] {
    // This activity has no methods, so the chain breaks at getPackageManager. The failure must end
    // as a log line and a 0, not as an exception reaching the caller.
    auto activity = std::make_shared<platform::JavaObjectData>();
    activity->className = "android.app.Activity";
    auto player = std::make_shared<platform::JavaObjectData>();
    player->className = platform::AndroidBridge::PlayerClass;
    player->fields["currentActivity"] = platform::AndroidJavaObject(activity);
    return player;
  });
  log.Clear();
  EXPECT_EQ(MyUtils::GetAndroidVersionCode(), 0);
  EXPECT_TRUE(log.Contains("GetAndroidVersionCode: the package manager did not answer"));
  platform::AndroidBridge::Reset();
}

}  // namespace
