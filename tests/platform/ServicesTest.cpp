#include <fstream>
#include <functional>

#include "FilePermissions.h"
#include "PlatformFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Mask.h"

using namespace platform;

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a load on the next line sees the full text. An existing file is truncated. A failed
// open is silent, because a stream only sets its fail bit, so the directory must already exist.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// A missing file is a normal case here: Load still returns true and logs no error. The defaults
// describe a network that works: fill rate 1.0, display failure code 0 and a fetch failure of
// "none".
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

// A number directly under "ads" is the common value for the ad formats, and a format's own object
// overrides it field by field. Here interstitial has no object and takes fillRate 0.5, while
// rewarded sets its own 0 but still inherits adLength 7.
TEST_F(PlatformTest, ServicesFileValuesAndFormatOverridesApply) {
  Write(m_Dir / "services.json", R"({
    "latency": 0.25,
    "device": {"reachability": "none", "sdkInt": 31},
    "ads": {"fillRate": 0.5, "adLength": 7, "rewarded": {"fillRate": 0, "failureCodes": [-1009], "reward": {"amount": 5}}},
    "remoteConfig": {"values": {"max_level": 120, "flag": true, "name": "x"}}
  })");
  // Starts from the opposite state, so the NotReachable seen after the load can only come from the
  // file's "none".
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Services::Load());
  auto c = Services::Get();
  EXPECT_DOUBLE_EQ(c->latency, 0.25);
  EXPECT_EQ(c->device.sdkInt, 31);
  EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_DOUBLE_EQ(c->ads.interstitial.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(c->ads.interstitial.adLength, 7);
  // Zero is a real override. A reader that took 0 for "not set" would give the common 0.5 here.
  EXPECT_DOUBLE_EQ(c->ads.rewarded.fillRate, 0);
  EXPECT_DOUBLE_EQ(c->ads.rewarded.adLength, 7);
  EXPECT_EQ(c->ads.rewarded.failureCodes, std::vector<int>{-1009});
  EXPECT_EQ(c->ads.rewarded.rewardAmount, 5);
  // Remote values are kept as text whatever their JSON type: the number 120 becomes "120", the
  // boolean becomes "true", and a string loses its quotes.
  EXPECT_EQ(c->remoteConfig.values.at("max_level"), "120");
  EXPECT_EQ(c->remoteConfig.values.at("flag"), "true");
  EXPECT_EQ(c->remoteConfig.values.at("name"), "x");
}

// One malformed file and what its error has to contain. The text is a std::string because the
// deepest case is put together at run time from 600,000 brackets. The last member is not always a
// field path: for broken JSON and for excessive nesting it is a phrase of the message.
struct BadFile {
  const char* name;
  std::string text;
  const char* field;  // expected in the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadFile. It keeps the printed parameter down to the short name.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// Joins the fixture that supplies m_Dir with the parameter interface that supplies GetParam.
class MalformedServicesTest : public PlatformTest, public ::testing::WithParamInterface<BadFile> {};

// The total is checked first. With exactly one error logged, the two filtered counts below must
// both match that same message, so the path and the field are known to stand together. A second,
// follow-up error for the same file would fail the test.
TEST_P(MalformedServicesTest, OneErrorNamingFileAndFieldThenDefaults) {
  Write(m_Dir / "services.json", GetParam().text);
  engine::LogCapture log;
  EXPECT_FALSE(Services::Load());
  ASSERT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, (m_Dir / "services.json").string()), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, GetParam().field), 1);
  // Get must still give a usable configuration after a failed load, and none of the bad file's
  // values may have been kept.
  auto c = Services::Get();
  EXPECT_DOUBLE_EQ(c->ads.interstitial.fillRate, 1.0);
  EXPECT_DOUBLE_EQ(c->latency, ServicesConfig{}.latency);
}

// Each case breaks one rule: syntax, range, type, spelling, allowed words, null and depth.
// "fillrate" is refused because keys are case-sensitive. In the deep case the 300,000 opening
// brackets are matched by as many closing ones, so the JSON is well formed and only its depth can
// be at fault. The names become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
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

// Every field of the documented format, none at its default, lands in its place.
TEST(ServicesParseTest, EveryFieldOfTheFileIsRead) {
  // Parse works on the text alone, without a file or the shared configuration. The common ad
  // values are set first and then partly overridden, so that both inheritance and override can be
  // seen in one result.
  ServicesConfig c = Services::Parse(R"({
    "latency": 0.5, "seed": 7,
    "device": {"reachability": "mobile", "batteryLevel": 0.25, "sdkInt": 30, "release": "11", "density": 3,
               "tablet": true, "secureId": "sid", "advertisingId": "aid", "limitAdTracking": true,
               "notificationPermissionGranted": true, "permissionAnswer": "deniedAndDontAskAgain"},
    "ads": {"initLatency": 1, "showLatency": 2, "fillRate": 0.5, "loadLatency": 3, "failureCodes": [1, 2],
            "displayFailureCode": 9, "adLength": 4, "closeEarlyAfter": 1.5, "playerClicks": true, "revenue": 0.5,
            "revenuePrecision": "exact", "networkName": "Net", "height": 60,
            "banner": {"height": 0}, "mrec": {"closeEarlyAfter": null}, "interstitial": {"fillRate": 0.25},
            "appOpen": {"failureCodes": [5]}, "rewarded": {"reward": {"label": "gems", "amount": 3}}},
    "analytics": {"dependencyStatus": "UnavailableUpdating", "projectId": "p"},
    "remoteConfig": {"values": {"t": "x", "n": 1.5, "b": false, "o": {"a": [1]}, "l": [2]}, "url": "http://h/v",
                     "fetchFailure": "throttled", "fetchLatency": 0.75, "throttleSeconds": 9},
    "attribution": {"conversionData": {"af_status": "Non-organic"}, "conversionDataFailure": "cd",
                    "appOpenAttribution": {"link": "x"}, "appOpenAttributionFailure": "ao"},
    "social": {"initSucceeds": false, "loginResult": "cancelled", "userId": "u", "loggedIn": true}
  })");
  EXPECT_DOUBLE_EQ(c.latency, 0.5);
  EXPECT_EQ(c.seed, 7u);
  // Reachability is optional, so it has to be tested before it is dereferenced on the next line;
  // the assertion ends the test if it is absent.
  ASSERT_TRUE(c.device.reachability);
  EXPECT_EQ(*c.device.reachability, engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_FLOAT_EQ(c.device.batteryLevel, 0.25f);
  EXPECT_EQ(c.device.sdkInt, 30);
  EXPECT_EQ(c.device.release, "11");
  EXPECT_FLOAT_EQ(c.device.density, 3);
  EXPECT_TRUE(c.device.tablet);
  EXPECT_EQ(c.device.secureId, "sid");
  EXPECT_EQ(c.device.advertisingId, "aid");
  EXPECT_TRUE(c.device.limitAdTracking);
  EXPECT_TRUE(c.device.notificationPermissionGranted);
  EXPECT_EQ(c.device.permissionAnswer, PermissionAnswer::DeniedAndDontAskAgain);
  EXPECT_DOUBLE_EQ(c.ads.initLatency, 1);
  EXPECT_DOUBLE_EQ(c.ads.showLatency, 2);
  // The common values, then each format's own.
  for (auto* f : {&c.ads.banner, &c.ads.mrec, &c.ads.interstitial, &c.ads.rewarded, &c.ads.appOpen}) {
    // Only fields that no format overrides in the text above belong in this loop. The fill rate,
    // failure codes, close time and height differ between formats and are checked one by one
    // below.
    EXPECT_DOUBLE_EQ(f->loadLatency, 3);
    EXPECT_EQ(f->displayFailureCode, 9);
    EXPECT_DOUBLE_EQ(f->adLength, 4);
    EXPECT_TRUE(f->playerClicks);
    EXPECT_DOUBLE_EQ(f->revenue, 0.5);
    EXPECT_EQ(f->revenuePrecision, "exact");
    EXPECT_EQ(f->networkName, "Net");
  }
  // The banner's own 0 wins over the common 60, while mrec has no height of its own and inherits
  // 60.
  EXPECT_FLOAT_EQ(c.ads.banner.height, 0);
  EXPECT_FLOAT_EQ(c.ads.mrec.height, 60);
  EXPECT_DOUBLE_EQ(c.ads.banner.closeEarlyAfter, 1.5);
  // An explicit null is different from leaving the field out: it replaces the common 1.5 with -1,
  // whereas the banner, which leaves it out, keeps 1.5.
  EXPECT_DOUBLE_EQ(c.ads.mrec.closeEarlyAfter, -1);
  EXPECT_DOUBLE_EQ(c.ads.interstitial.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(c.ads.rewarded.fillRate, 0.5);
  // A format's list replaces the common one and is not joined to it: appOpen gets {5}, not {1, 2,
  // 5}.
  EXPECT_EQ(c.ads.appOpen.failureCodes, std::vector<int>{5});
  EXPECT_EQ(c.ads.banner.failureCodes, (std::vector<int>{1, 2}));
  EXPECT_EQ(c.ads.rewarded.rewardLabel, "gems");
  EXPECT_EQ(c.ads.rewarded.rewardAmount, 3);
  // The reward given under "rewarded" stays with that format, so the banner keeps the default
  // label.
  EXPECT_EQ(c.ads.banner.rewardLabel, "coins");
  EXPECT_EQ(c.analytics.dependencyStatus, "UnavailableUpdating");
  EXPECT_EQ(c.analytics.projectId, "p");
  // Objects and lists are stored as compact JSON text, so the space in the input's "a": [1] is
  // gone. Comparing the whole map also catches an extra or missing key.
  EXPECT_EQ(c.remoteConfig.values,
            (std::map<std::string, std::string>{
                {"t", "x"}, {"n", "1.5"}, {"b", "false"}, {"o", R"({"a":[1]})"}, {"l", "[2]"}}));
  EXPECT_EQ(c.remoteConfig.url, "http://h/v");
  EXPECT_EQ(c.remoteConfig.fetchFailure, "throttled");
  EXPECT_DOUBLE_EQ(c.remoteConfig.fetchLatency, 0.75);
  EXPECT_DOUBLE_EQ(c.remoteConfig.throttleSeconds, 9);
  // The attribution payloads are held as JSON text too, not as parsed fields.
  EXPECT_EQ(c.attribution.conversionData, R"({"af_status":"Non-organic"})");
  EXPECT_EQ(c.attribution.conversionDataFailure, "cd");
  EXPECT_EQ(c.attribution.appOpenAttribution, R"({"link":"x"})");
  EXPECT_EQ(c.attribution.appOpenAttributionFailure, "ao");
  EXPECT_FALSE(c.social.initSucceeds);
  EXPECT_EQ(c.social.loginResult, "cancelled");
  EXPECT_EQ(c.social.userId, "u");
  EXPECT_TRUE(c.social.loggedIn);

  // A null payload reads as an empty string, not as the text "null".
  EXPECT_TRUE(
      Services::Parse(R"({"attribution": {"appOpenAttribution": null}})").attribution.appOpenAttribution.empty());
  EXPECT_EQ(Services::Parse(R"({"device": {"permissionAnswer": "denied"}})").device.permissionAnswer,
            PermissionAnswer::Denied);
  EXPECT_EQ(Services::Parse(R"({"device": {"permissionAnswer": "granted"}})").device.permissionAnswer,
            PermissionAnswer::Granted);
  // Without the field the optional stays empty, which keeps "not given" apart from "none".
  EXPECT_FALSE(Services::Parse("{}").device.reachability);
}

// The whole error of each kind of bad value, and which one is reported when
// a file holds several.
TEST(ServicesParseTest, EachBadValueGetsItsMessage) {
  // The last cases and those with two bad ads values fix the order of checking, which does not
  // follow the order in the text. A common ads value is reported before a banner value written
  // ahead of it, and banner before appOpen. Unknown top-level keys come after bad known ones, and
  // among themselves in alphabetical order, so "alpha" is named although "zeta" is written first.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[]", "field '(top level)' must be an object"},
      {R"({"latency": -1})", "field 'latency' must be a number from 0 to 3600"},
      {R"({"latency": "1"})", "field 'latency' must be a number from 0 to 3600"},
      {R"({"seed": 1.5})", "field 'seed' must be a whole number"},
      {R"({"seed": -1})", "field 'seed' must be a whole number"},
      {R"({"device": 5})", "field 'device' must be an object"},
      {R"({"device": {"tablet": 1}})", "field 'device.tablet' must be true or false"},
      {R"({"device": {"release": 14}})", "field 'device.release' must be a text"},
      {R"({"device": {"sdkInt": 0}})", "field 'device.sdkInt' must be a whole number"},
      {R"({"device": {"density": 0.1}})", "field 'device.density' must be a number from 0.5 to 10"},
      {R"({"device": {"reachability": "5g"}})", "field 'device.reachability' must be one of none, mobile, wifi"},
      {R"({"device": {"reachability": 1}})", "field 'device.reachability' must be a text"},
      {R"({"device": {"permissionAnswer": "Granted"}})",
       "field 'device.permissionAnswer' must be one of granted, denied, deniedAndDontAskAgain"},
      {R"({"device": {"colour": 1}})", "field 'device.colour' is not a known field"},
      {R"({"ads": {"failureCodes": []}})", "field 'ads.failureCodes' must be a non-empty list of whole numbers"},
      {R"({"ads": {"banner": {"failureCodes": [1.5]}}})",
       "field 'ads.banner.failureCodes' must be a non-empty list of whole numbers"},
      {R"({"ads": {"closeEarlyAfter": "x"}})", "field 'ads.closeEarlyAfter' must be a number from 0 to 3600"},
      {R"({"ads": {"revenue": 2e6}})", "field 'ads.revenue' must be a number from 0 to 1e+06"},
      {R"({"ads": {"rewarded": {"reward": {"amount": "x"}}}})",
       "field 'ads.rewarded.reward.amount' must be a whole number"},
      {R"({"ads": {"rewarded": {"reward": {"lable": "x"}}}})",
       "field 'ads.rewarded.reward.lable' is not a known field"},
      {R"({"ads": {"rewarded": {"reward": 1}}})", "field 'ads.rewarded.reward' must be an object"},
      {R"({"ads": {"mrec": 3}})", "field 'ads.mrec' must be an object"},
      {R"({"ads": {"colour": 1}})", "field 'ads.colour' is not a known field"},
      {R"({"ads": {"initLatency": "x", "banner": {"fillRate": 2}}})",
       "field 'ads.initLatency' must be a number from 0 to 3600"},
      {R"({"ads": {"banner": {"fillRate": 2}, "fillRate": 3}})", "field 'ads.fillRate' must be a number from 0 to 1"},
      {R"({"ads": {"appOpen": {"fillRate": 2}, "banner": {"fillRate": 3}}})",
       "field 'ads.banner.fillRate' must be a number from 0 to 1"},
      {R"({"analytics": {"dependencyStatus": "Ok"}})",
       "field 'analytics.dependencyStatus' must be one of Available, UnavailableDisabled, UnavailableInvalid, "
       "UnavailableMissing, UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, "
       "UnavailableOther"},
      {R"({"remoteConfig": {"values": []}})", "field 'remoteConfig.values' must be an object"},
      {R"({"remoteConfig": {"fetchFailure": "timeout"}})",
       "field 'remoteConfig.fetchFailure' must be one of none, error, throttled"},
      {R"({"attribution": {"conversionData": "x"}})", "field 'attribution.conversionData' must be an object or null"},
      {R"({"social": {"loginResult": "ok"}})", "field 'social.loginResult' must be one of success, cancelled, error"},
      {R"({"extra": 1})", "field 'extra' is not a known field"},
      {R"({"zeta": 1, "alpha": 2})", "field 'alpha' is not a known field"},
      {R"({"zeta": 1, "latency": "x"})", "field 'latency' must be a number from 0 to 3600"},
      {R"({"zeta": 1, "social": {"userId": 5}})", "field 'social.userId' must be a text"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Services::Parse(c.text);
      // Reached only if Parse accepted the text. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& e) {
      // The whole message is compared, so a change to the wording, a limit or the list of allowed
      // words has to be made here as well.
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(PlatformTest, VendorSettingsComeFromTheFileAndAreLoggedMasked) {
  // A key of one repeated letter has a predictable tail, so its masked form is known to end in
  // "****KKKK".
  const std::string key(86, 'K');
  Write(m_Dir / "vendor-settings.json",
        R"({"mediationSdkKey": ")" + key + R"(", "attributionDevKey": "abcdefghijklmnopqrstuv",
            "adUnits": {"interstitial": "inter-unit-0001"}, "testDeviceIds": ["d1"]})");
  // Starts before the load, because the load itself logs the settings. The same capture stays
  // active for SetSdkKey below, which must not print the full key either.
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
  // The value 5 is not a text, so the ad unit is refused, the map stays empty, and the error gives
  // the full path of the field.
  Write(m_Dir / "vendor-settings.json", R"({"adUnits": {"banner": 5}})");
  engine::LogCapture log;
  auto s = VendorSettings::Load();
  EXPECT_TRUE(s.adUnits.empty());
  EXPECT_EQ(log.Count(engine::LogType::Error, "adUnits.banner"), 1);
}

// Files holding keys: an error gives the file and the position, never the text.
TEST_F(PlatformTest, DamagedVendorSettingsNameThePositionNeverTheKey) {
  // The key is 12 + 74 = 86 characters long, with a start and a tail that can be told apart. The
  // two checks at the end of the loop can then notice a leak of either part.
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
    // A new capture for each case, so the count of one error is not added to by earlier rounds.
    engine::LogCapture log;
    auto s = VendorSettings::Load();
    EXPECT_TRUE(s.mediationSdkKey.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, file), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, c.problem), 1);
    EXPECT_FALSE(log.Contains("MEDIATIONKEY"));
    // Stricter than the masking test: after a damaged file not even the four-character tail may
    // appear.
    EXPECT_FALSE(log.Contains("KKKK"));
  }
}

// A file that is there but cannot be read is reported as such (not as
// missing), once, and the defaults are used.
TEST_F(PlatformTest, UnreadableConfigFilesSayWhatHappened) {
  // Puts both loaders behind one yes-or-no answer, since one returns a bool and keeps its result
  // elsewhere while the other returns the settings themselves.
  struct Loader {
    const char* file;
    std::function<bool()> load;  // true when the defaults are in use
  } loaders[] = {
      {"services.json",
       [] {
         // Clears what an earlier load may have left, so that a default latency afterwards really
         // comes from this failed load.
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
      // The previous round leaves a directory or a file at the same path. Without removing it,
      // Write could not open a path that is still a directory.
      std::filesystem::remove_all(path);
      FilePermissions perms;
      if (k.directory) {
        std::filesystem::create_directories(path);
      } else {
        Write(path, "{}");
        // Some accounts, such as root, can read a file whatever its permission bits say.
        // GTEST_SKIP returns from the whole test, so the rounds that would follow are skipped too.
        if (!perms.Deny(path, R_OK)) GTEST_SKIP() << "file permissions are not enforced here";
      }
      engine::LogCapture log;
      EXPECT_TRUE(l.load());
      EXPECT_EQ(log.Count(engine::LogType::Error), 1);
      // Matches the path, a space and the reason as one piece, so the message must keep that order
      // and spacing.
      EXPECT_EQ(log.Count(engine::LogType::Error, path.string() + " " + k.reason), 1);
      EXPECT_FALSE(log.Contains("not found"));
    }
}

// The tail is shown only when enough stays hidden: the 8-character id is masked completely, while
// the 16-character one shows its last four. Both get the same four stars, so the output does not
// give away the length. An empty text stays empty, which lets a log reader tell an unset value
// from a hidden one.
TEST(MaskTest, HidesAllButAShortTail) {
  EXPECT_EQ(Mask(""), "");
  EXPECT_EQ(Mask("short-id"), "****");
  EXPECT_EQ(Mask("0123456789abcdef"), "****cdef");
}

}  // namespace
