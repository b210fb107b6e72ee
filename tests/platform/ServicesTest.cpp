#include <fstream>
#include <functional>

#include "FilePermissions.h"
#include "PlatformFixture.h"
#include "engine/core/Log.h"

using namespace platform;

namespace {

void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST_F(PlatformTest, MissingServicesFileGivesDefaultsWithoutError) {
  Services::Reset();
  engine::LogCapture log;
  EXPECT_TRUE(Services::Load());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  auto c = Services::Get();
  EXPECT_DOUBLE_EQ(c->ads.interstitial.fillRate, 1.0);
  EXPECT_EQ(c->ads.interstitial.displayFailureCode, 0);
  EXPECT_EQ(c->remoteConfig.fetchFailure, "none");
}

TEST_F(PlatformTest, ServicesFileValuesAndFormatOverridesApply) {
  Write(m_Dir / "services.json", R"({
    "latency": 0.25,
    "device": {"reachability": "none", "sdkInt": 31},
    "ads": {"fillRate": 0.5, "adLength": 7, "rewarded": {"fillRate": 0, "failureCodes": [-1009], "reward": {"amount": 5}}},
    "remoteConfig": {"values": {"max_level": 120, "flag": true, "name": "x"}}
  })");
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Services::Load());
  auto c = Services::Get();
  EXPECT_DOUBLE_EQ(c->latency, 0.25);
  EXPECT_EQ(c->device.sdkInt, 31);
  EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_DOUBLE_EQ(c->ads.interstitial.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(c->ads.interstitial.adLength, 7);
  EXPECT_DOUBLE_EQ(c->ads.rewarded.fillRate, 0);
  EXPECT_DOUBLE_EQ(c->ads.rewarded.adLength, 7);
  EXPECT_EQ(c->ads.rewarded.failureCodes, std::vector<int>{-1009});
  EXPECT_EQ(c->ads.rewarded.rewardAmount, 5);
  EXPECT_EQ(c->remoteConfig.values.at("max_level"), "120");
  EXPECT_EQ(c->remoteConfig.values.at("flag"), "true");
  EXPECT_EQ(c->remoteConfig.values.at("name"), "x");
}

struct BadFile {
  const char* name;
  std::string text;
  const char* field;  // expected in the error
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class MalformedServicesTest : public PlatformTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedServicesTest, OneErrorNamingFileAndFieldThenDefaults) {
  Write(m_Dir / "services.json", GetParam().text);
  engine::LogCapture log;
  EXPECT_FALSE(Services::Load());
  ASSERT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, (m_Dir / "services.json").string()), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, GetParam().field), 1);
  auto c = Services::Get();
  EXPECT_DOUBLE_EQ(c->ads.interstitial.fillRate, 1.0);
  EXPECT_DOUBLE_EQ(c->latency, ServicesConfig{}.latency);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedServicesTest,
    ::testing::Values(BadFile{"notJson", "{\"ads\": ", "not valid JSON"},
                      BadFile{"fillRateRange", R"({"ads": {"interstitial": {"fillRate": 1.5}}})",
                              "ads.interstitial.fillRate"},
                      BadFile{"commonFieldType", R"({"ads": {"adLength": "long"}})", "ads.adLength"},
                      BadFile{"unknownField", R"({"ads": {"banner": {"fillrate": 1}}})", "ads.banner.fillrate"},
                      BadFile{"reachability", R"({"device": {"reachability": "5g"}})", "device.reachability"},
                      BadFile{"remoteValue", R"({"remoteConfig": {"values": {"k": null}}})",
                              "remoteConfig.values.k"},
                      BadFile{"deep",
                              R"({"remoteConfig": {"values": {"k": )" + std::string(300000, '[') +
                                  std::string(300000, ']') + "}}}",
                              "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, VendorSettingsComeFromTheFileAndAreLoggedMasked) {
  const std::string key(86, 'K');
  Write(m_Dir / "vendor-settings.json",
        R"({"mediationSdkKey": ")" + key + R"(", "attributionDevKey": "abcdefghijklmnopqrstuv",
            "adUnits": {"interstitial": "inter-unit-0001"}, "testDeviceIds": ["d1"]})");
  engine::LogCapture log;
  auto s = VendorSettings::Load();
  EXPECT_EQ(s.mediationSdkKey, key);
  EXPECT_EQ(s.AdUnit("interstitial"), "inter-unit-0001");
  EXPECT_EQ(s.testDeviceIds, std::vector<std::string>{"d1"});
  EXPECT_FALSE(log.Contains(key));
  EXPECT_FALSE(log.Contains("abcdefghijklmnopqrstuv"));
  EXPECT_TRUE(log.Contains("****KKKK"));

  MaxSdk::SetSdkKey(key);
  EXPECT_FALSE(log.Contains(key));
}

TEST_F(PlatformTest, MalformedVendorSettingsNameTheField) {
  Write(m_Dir / "vendor-settings.json", R"({"adUnits": {"banner": 5}})");
  engine::LogCapture log;
  auto s = VendorSettings::Load();
  EXPECT_TRUE(s.adUnits.empty());
  EXPECT_EQ(log.Count(engine::LogType::Error, "adUnits.banner"), 1);
}

// Files holding keys: an error gives the file and the position, never the text.
TEST_F(PlatformTest, DamagedVendorSettingsNameThePositionNeverTheKey) {
  const std::string key = "MEDIATIONKEY" + std::string(74, 'K');
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"cutInTheKey", R"({"mediationSdkKey": ")" + key, "not valid JSON (at byte"},
      {"cutAfterTheKey", R"({"mediationSdkKey": ")" + key + R"(", "adUnits": {"banner": )", "not valid JSON (at byte"},
      {"deep", R"({"mediationSdkKey": ")" + key + R"(", "adUnits": )" + std::string(300000, '['),
       "nested deeper than 64 levels"},
  };
  std::string file = (m_Dir / "vendor-settings.json").string();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(file, c.text);
    engine::LogCapture log;
    auto s = VendorSettings::Load();
    EXPECT_TRUE(s.mediationSdkKey.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, file), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, c.problem), 1);
    EXPECT_FALSE(log.Contains("MEDIATIONKEY"));
    EXPECT_FALSE(log.Contains("KKKK"));
  }
}

// A file that is there but cannot be read is reported as such (not as
// missing), once, and the defaults are used.
TEST_F(PlatformTest, UnreadableConfigFilesSayWhatHappened) {
  struct Loader {
    const char* file;
    std::function<bool()> load;  // true when the defaults are in use
  } loaders[] = {
      {"services.json",
       [] {
         Services::Reset();
         return !Services::Load() && Services::Get()->latency == ServicesConfig{}.latency;
       }},
      {"vendor-settings.json", [] { return VendorSettings::Load().mediationSdkKey.empty(); }},
  };
  struct Kind {
    const char* name;
    bool directory;
    const char* reason;
  } kinds[] = {{"directory", true, "cannot be read (is a directory)"},
               {"noPermission", false, "cannot be read (Permission denied)"}};
  for (auto& l : loaders)
    for (auto& k : kinds) {
      SCOPED_TRACE(std::string(l.file) + " " + k.name);
      auto path = m_Dir / l.file;
      std::filesystem::remove_all(path);
      FilePermissions perms;
      if (k.directory) {
        std::filesystem::create_directories(path);
      } else {
        Write(path, "{}");
        if (!perms.Deny(path, R_OK)) GTEST_SKIP() << "file permissions are not enforced here";
      }
      engine::LogCapture log;
      EXPECT_TRUE(l.load());
      EXPECT_EQ(log.Count(engine::LogType::Error), 1);
      EXPECT_EQ(log.Count(engine::LogType::Error, path.string() + " " + k.reason), 1);
      EXPECT_FALSE(log.Contains("not found"));
    }
}

TEST(MaskTest, HidesAllButAShortTail) {
  EXPECT_EQ(Mask(""), "");
  EXPECT_EQ(Mask("short-id"), "****");
  EXPECT_EQ(Mask("0123456789abcdef"), "****cdef");
}

}  // namespace
