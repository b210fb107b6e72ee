// Remote level data: which bundles apply to the player, the download against
// a loopback server with its checksum, the cache, the phase events and the
// typed reads with their fall-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "LoopbackHttp.h"
#include "SdkFixture.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/net/Http.h"
#include "sdk/core/DownloadLevelManager.h"
#include "sdk/core/SdkHashes.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using sdk::DownloadLevelManager;
using sdk::LevelDataCache;

// The type that level texts are read into; Reflect links the JSON members to its fields.
struct LevelRecord {
  int level = 0;
  std::string recipe;
  static void Reflect(engine::TypeBuilder<LevelRecord> &t) {
    t.Field("level", &LevelRecord::level).Field("recipe", &LevelRecord::recipe);
  }
};

// Runs a loopback server, publishes bundles with their checksums and starts a kernel that finds
// them through the remote value. Tests publish first, then call Start, then Finish.
class LevelDataTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    DownloadLevelManager::ResetStatics();
  }
  void TearDown() override {
    // Requests still under way are ended first, so none can reach the manager or the server while
    // they are being taken down.
    engine::Http::AbortAllAndWait();
    DownloadLevelManager::ResetStatics();
    SdkTest::TearDown();
  }
  // Answers the bytes of the zip; the file itself is only scratch space and is overwritten by the
  // next call.
  std::string Bundle(const std::vector<ZipEntry> &entries) {
    return MakeZip(entries, dataDir / "scratch.zip");
  }
  // Holds a readable level, an empty level and a text that is no level. Another recipe changes the
  // bytes and with them the checksum.
  std::string GoodBundle(const std::string &recipe = "ramen") {
    return Bundle({{"Levels/level_25.json",
                    R"({"level": 25, "recipe": ")" + recipe + R"("})"},
                   {"Levels/empty.json", ""},
                   {"notes.txt", "hello"}});
  }
  // Serves a bundle and its checksum (the true one unless given).
  void Publish(const std::string &path, const std::string &bytes,
               const std::string &checksum = "") {
    // The checksum lies at the bundle's path plus ".sha256", written as the digest, two spaces and
    // a name. The given digest may be wrong on purpose.
    server.Put(path, bytes);
    server.Put(path + ".sha256",
               (checksum.empty() ? sdk::Sha256Hex(bytes) : checksum) +
                   "  bundle\n");
  }
  // The remote value as JSON. The id and the level range are not given separately, because they
  // are read from the end of the address.
  std::string Value(const std::string &path) {
    return R"({"url": ")" + server.Url(path) + R"(", "order": 3})";
  }
  // The kernel with analytics, the remote value and the download service below
  // it.
  DownloadLevelManager *Start(const std::optional<std::string> &remote,
                              int playerLevel) {
    // The service settings are copied, changed and set back as a whole. Clearing the values first
    // means that an empty argument really leaves no remote value.
    auto cfg = *platform::Services::Get();
    cfg.remoteConfig.values.clear();
    if (remote)
      cfg.remoteConfig.values["remote_level_data"] = *remote;
    platform::Services::Set(cfg);
    // The stored player level decides whether a bundle still lies ahead of the player.
    PlayerPrefs::SetInt("user_property_level", playerLevel);
    auto *go = world->CreateGameObject("Kernel");
    // The whole tree is built while inactive, so the analytics component already has its remote
    // config controller, and the download service its kernel, when they wake.
    go->SetActive(false);
    auto *rc = go->AddComponent<sdk::RemoteConfigController>();
    auto *fb = go->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    go->AddComponent<sdk::Kernel>();
    auto *child = world->CreateGameObject("LevelData", go->transform());
    auto *mgr = child->AddComponent<DownloadLevelManager>();
    go->SetActive(true);
    return mgr;
  }
  // Steps the world until the manager has finished, whether by success, refusal or finding nothing
  // to do. Callers assert the result, so a manager that never finishes fails the test there.
  bool Finish(DownloadLevelManager *mgr) {
    return StepUntil(*world, [mgr] { return mgr->finished(); });
  }
  // A new run of the app: a fresh world and SDK statics, the store and the
  // cache kept.
  void NewRun() {
    // The old world goes before the new one is made; a plain assignment would build the new world
    // while the old one still lived. The statics are reset after that, so nothing from the old run
    // can write to them again.
    world.reset();
    world = std::make_unique<engine::World>();
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    DownloadLevelManager::ResetStatics();
  }
  // The phases in the order they were sent. Events from earlier runs within the same test are
  // included.
  std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (auto &e : Events())
      if (e["name"] == "download_level_data")
        out.push_back(e["params"]["phase"].get<std::string>());
    return out;
  }
  // An earlier run's bundle, cached and remembered as the last one.
  void CacheOldBundle() {
    old = Bundle({{"Levels/level_1.json", R"({"level": 1})"}});
    ASSERT_TRUE(LevelDataCache::Store(LevelDataCache::Entry("pack_1_1_10"), old,
                                      sdk::Sha256Hex(old)));
    PlayerPrefs::SetString(DownloadLevelManager::kLastIdKey, "pack_1_1_10");
  }
  // The id and the exact bytes are compared, so a refused download may neither replace the old
  // bundle nor change which one counts as the last.
  void ExpectOldCacheKept() {
    EXPECT_EQ(PlayerPrefs::GetString(DownloadLevelManager::kLastIdKey),
              "pack_1_1_10");
    auto cached = LevelDataCache::Read(LevelDataCache::Entry("pack_1_1_10"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, old);
  }
  LoopbackHttp server;
  std::string old;
};

// ---- the download ----

struct DownloadCase {
  const char *name;
  // A function, because the server and the scratch folder exist only once the test runs, long
  // after the table is written down.
  std::function<std::string(LevelDataTest &)>
      publish; // serves what the case needs; answers the URL path
  bool wantBundle;
  // Empty when the bundle is refused before a download begins.
  std::vector<std::string> wantPhases;
  const char *wantError = ""; // the reason logged for a refused bundle
};
// Lets GoogleTest name a case in its output by its label instead of dumping the bytes of the
// struct.
void PrintTo(const DownloadCase &c, std::ostream *os) { *os << c.name; }

class DownloadTable : public LevelDataTest,
                      public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTable, OnlyAWholeCheckedSafeBundleIsUsed) {
  const auto &c = GetParam();
  // An older bundle is in place first, so each failing case can show that it survives.
  CacheOldBundle();
  std::string path = c.publish(*this);
  // The range starts at 25 and the player is at 10, so the bundle applies and only the download
  // decides the result.
  auto *mgr = Start(Value(path), 10);
  ASSERT_TRUE(Finish(mgr));
  EXPECT_EQ(Phases(), c.wantPhases);
  // The id is what follows the last slash. An encoded slash is not one, so
  // "..%2F..%2Fpack_2_25_40" stays in one piece.
  const std::string id = path.substr(path.rfind('/') + 1);
  // Every phase names the bundle it reports.
  for (auto &e : Events())
    if (e["name"] == "download_level_data") {
      EXPECT_EQ(e["params"]["map_id"], id) << e.dump();
    }
  if (c.wantBundle) {
    ASSERT_NE(mgr->assetBundle, nullptr);
    // The remembered id moves to the new bundle only after a full success, together with the flag
    // that ends the phase events.
    EXPECT_EQ(PlayerPrefs::GetString(DownloadLevelManager::kLastIdKey), id);
    EXPECT_TRUE(LevelDataCache::Has(LevelDataCache::Entry(id)));
    EXPECT_EQ(PlayerPrefs::GetInt(DownloadLevelManager::kDownloadLogKey), 1);
    EXPECT_EQ(log.Count(engine::LogType::Log,
                        "DownloadLevelManager: download success!"),
              1);
    return;
  }
  EXPECT_EQ(mgr->assetBundle, nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error, c.wantError), 1);
  // A refused bundle still counts as initialised, so whatever waits for the level data can go on
  // with the packaged levels.
  EXPECT_TRUE(mgr->Initialized());
  EXPECT_FALSE(PlayerPrefs::HasKey(DownloadLevelManager::kDownloadLogKey));
  // An id that is not a plain name is not asked for in the cache, since no folder could be made
  // from it.
  if (LevelDataCache::IsValidName(id)) {
    EXPECT_FALSE(LevelDataCache::Has(LevelDataCache::Entry(id)));
  }
  // Nothing was written outside the cache folder either.
  EXPECT_FALSE(fs::exists(dataDir / "evil.json"));
  EXPECT_FALSE(fs::exists(dataDir / "RemoteLevelData" / "evil.json"));
  ExpectOldCacheKept();
  // The reads fall back to the packaged data.
  auto got = mgr->GetData<LevelRecord>("level_25", [](const std::string &) {
    auto r = std::make_shared<LevelRecord>();
    r->recipe = "packaged";
    return r;
  });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->recipe, "packaged");
}

// The phases of a download that was started and then refused.
const std::vector<std::string> kFailed{"start", "failed"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadTable,
    ::testing::Values(
        DownloadCase{"Success",
                     [](LevelDataTest &t) {
                       t.Publish("/levels/pack_2_25_40", t.GoodBundle());
                       return std::string("/levels/pack_2_25_40");
                     },
                     true,
                     {"start", "success"}},
        DownloadCase{"BundleNotFound",
                     [](LevelDataTest &t) {
                       // Only the checksum is served, so the bundle itself answers 404.
                       t.server.Put("/levels/pack_2_25_40.sha256",
                                    sdk::Sha256Hex(t.GoodBundle()));
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed,
                     "could not be fetched (HttpError, status 404)"},
        DownloadCase{
            "ChecksumNotFound",
            [](LevelDataTest &t) {
              // The reverse of the case above: a whole bundle without its checksum is refused too.
              t.server.Put("/levels/pack_2_25_40", t.GoodBundle());
              return std::string("/levels/pack_2_25_40");
            },
            false, kFailed,
            "pack_2_25_40.sha256 could not be fetched (HttpError, status 404)"},
        DownloadCase{"Truncated",
                     [](LevelDataTest &t) {
                       std::string b = t.GoodBundle();
                       t.server.Put("/levels/pack_2_25_40.sha256",
                                    sdk::Sha256Hex(b));
                       // Sends half of the bytes while announcing the full length, as a dropped
                       // connection would. The loss is noticed as a fetch error, before any
                       // checksum is compared.
                       t.server.Truncate("/levels/pack_2_25_40",
                                         b.substr(0, b.size() / 2), b.size());
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed, "could not be fetched (Truncated"},
        DownloadCase{"WrongChecksum",
                     [](LevelDataTest &t) {
                       // The digest is well formed but belongs to other bytes, so the comparison
                       // fails and not the reading of the checksum.
                       t.Publish("/levels/pack_2_25_40", t.GoodBundle(),
                                 sdk::Sha256Hex("something else"));
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed, "does not match its published checksum"},
        DownloadCase{"EntryLeavingTheBundle",
                     [](LevelDataTest &t) {
                       // One entry is good and one would leave the folder. A single bad name
                       // refuses the whole bundle, so the good entry is not used either.
                       t.Publish("/levels/pack_2_25_40",
                                 t.Bundle({{"Levels/level_25.json", "{}"},
                                           {"../evil.json", "{}"}}));
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed, "whose name leaves it: \"../evil.json\""},
        DownloadCase{"EntryThatIsALink",
                     [](LevelDataTest &t) {
                       // The third member makes the entry a link whose content is its target. The
                       // name is harmless, so only the check of the entry's kind can refuse it.
                       t.Publish("/levels/pack_2_25_40",
                                 t.Bundle({{"Levels/level_25.json",
                                            "/etc/passwd", true}}));
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed, "is a link"},
        DownloadCase{"NotAnArchive",
                     [](LevelDataTest &t) {
                       // The published checksum is the true one for this text, so the bundle
                       // passes that check and fails when it is opened as an archive.
                       t.Publish("/levels/pack_2_25_40",
                                 "plain text, not a zip");
                       return std::string("/levels/pack_2_25_40");
                     },
                     false, kFailed, "is not a zip archive"},
        // An id that would name a folder outside the cache is refused before
        // anything is fetched.
        DownloadCase{"IdLeavingTheCache",
                     [](LevelDataTest &t) {
                       // The bundle is really served at this address, so it is the id that stops
                       // it and not a failed request.
                       t.Publish("/levels/..%2F..%2Fpack_2_25_40",
                                 t.GoodBundle());
                       return std::string("/levels/..%2F..%2Fpack_2_25_40");
                     },
                     false,
                     {},
                     "is not a plain name"}),
    [](const auto &info) { return std::string(info.param.name); });

// Shows that the refusal comes before the network: the bundle and its checksum are ready, yet the
// server sees no request.
TEST_F(LevelDataTest, ARefusedIdRequestsNothing) {
  Publish("/levels/..%2Fpack_2_25_40", GoodBundle());
  auto *mgr = Start(Value("/levels/..%2Fpack_2_25_40"), 10);
  ASSERT_TRUE(Finish(mgr));
  EXPECT_TRUE(mgr->outOfSegment);
  EXPECT_EQ(server.Total(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error, "is not a plain name"), 1);
}

TEST_F(LevelDataTest, ASuccessfulBundleServesItsTextsAndTheDefaultOtherwise) {
  Publish("/levels/pack_2_25_40", GoodBundle());
  auto *mgr = Start(Value("/levels/pack_2_25_40"), 10);
  ASSERT_TRUE(Finish(mgr));
  ASSERT_NE(mgr->assetBundle, nullptr);
  int defaults = 0;
  // Counts its calls, so a read answered from the bundle can be told from one that fell back.
  sdk::DefaultLoadDataRaw<LevelRecord> fallback = [&](const std::string &) {
    ++defaults;
    return std::make_shared<LevelRecord>();
  };
  auto got = mgr->GetData<LevelRecord>("level_25", fallback);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->level, 25);
  EXPECT_EQ(got->recipe, "ramen");
  // mapId names the bundle that served the latest read, and turns empty when the default was used.
  EXPECT_EQ(DownloadLevelManager::mapId, "pack_2_25_40");
  EXPECT_EQ(mgr->GetData<LevelRecord>("Levels/level_25", fallback)->level,
            25); // by path as well
  // An entry that exists but holds no text counts the same as one that is absent.
  for (const char *missing : {"level_99", "empty"}) {
    EXPECT_NE(mgr->GetData<LevelRecord>(missing, fallback), nullptr) << missing;
    EXPECT_EQ(DownloadLevelManager::mapId, "") << missing;
  }
  EXPECT_EQ(mgr->GetData<LevelRecord>("level_99"),
            nullptr); // no fall-back given
  // Three reads missed the bundle and each logged it, but the last one gave no fall-back, so only
  // two defaults were made.
  EXPECT_EQ(defaults, 2);
  EXPECT_EQ(log.Count(engine::LogType::Log, "DownloadLevelManager: default!!"),
            3);
}

// ---- which bundles apply ----

struct SegmentCase {
  const char *name;
  std::string id;
  int playerLevel;
  // Empty means that no bundle was used before.
  std::string lastId;
  bool wantDownload;
};
void PrintTo(const SegmentCase &c, std::ostream *os) { *os << c.name; }

class SegmentTable : public LevelDataTest,
                     public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentTable, ANewBundleAppliesWhenItStartsAtOrAfterThePlayersLevel) {
  const auto &c = GetParam();
  // The key is left unset for an empty id, as on a first run.
  if (!c.lastId.empty())
    PlayerPrefs::SetString(DownloadLevelManager::kLastIdKey, c.lastId);
  Publish("/levels/" + c.id, GoodBundle());
  auto *mgr = Start(Value("/levels/" + c.id), c.playerLevel);
  ASSERT_TRUE(Finish(mgr));
  EXPECT_EQ(mgr->outOfSegment, !c.wantDownload);
  // The request count is checked as well, so a bundle outside the segment is not fetched and then
  // thrown away.
  EXPECT_EQ(server.Count("/levels/" + c.id) > 0, c.wantDownload);
  EXPECT_EQ(mgr->assetBundle != nullptr, c.wantDownload);
}

// A bundle applies if its first level is not below the player's: for pack_2_25_40 that is 25 >= 10
// and 25 >= 25, but not 25 >= 30, even though level 30 lies inside its range. A player who already
// has the bundle keeps it at any level.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTable,
    ::testing::Values(
        SegmentCase{"StartsAfterThePlayer", "pack_2_25_40", 10, "", true},
        SegmentCase{"StartsAtThePlayer", "pack_2_25_40", 25, "", true},
        SegmentCase{"PlayerAlreadyInside", "pack_2_25_40", 30, "", false},
        SegmentCase{"PlayerPastIt", "pack_2_25_40", 50, "", false},
        SegmentCase{"TheLastBundleAppliesAtAnyLevel", "pack_2_25_40", 50,
                    "pack_2_25_40", true},
        SegmentCase{"AnotherLastBundle", "pack_2_25_40", 50, "pack_1_1_10",
                    false},
        // "AllLevel" starts at level 1: new to a player at most there.
        SegmentCase{"AllLevels", "event_AllLevel", 1, "", true},
        SegmentCase{"AllLevelsAnyCase", "event_alllevel", 0, "", true},
        SegmentCase{"AllLevelsPastLevelOne", "event_AllLevel", 2, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

struct ValueCase {
  const char *name;
  std::string value;
  const char *wantError;
};
void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

class ValueTable : public LevelDataTest,
                   public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTable, AValueWithoutARangeIsRefusedAndNothingIsFetched) {
  const auto &c = GetParam();
  // Level 1 is not past any start, so a refusal here comes from the value and not from the
  // segment.
  auto *mgr = Start(c.value, 1);
  ASSERT_TRUE(Finish(mgr));
  EXPECT_TRUE(mgr->outOfSegment);
  EXPECT_TRUE(mgr->Initialized());
  EXPECT_EQ(mgr->assetBundle, nullptr);
  // No request and no phase event: the value is judged before a download is begun.
  EXPECT_EQ(server.Total(), 0);
  EXPECT_TRUE(Phases().empty());
  EXPECT_EQ(log.Count(engine::LogType::Error, c.wantError), 1) << c.value;
}

// The rows follow the order of the checks: JSON, object, member type, address, id, then the range
// at the end of the id. "pack_25" fails because a range needs two numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTable,
    ::testing::Values(
        ValueCase{"NotJson", "pack_2_25_40", "remote_level_data"},
        ValueCase{"NotAnObject", "[1, 2]", "is not a JSON object"},
        ValueCase{"UrlOfTheWrongKind", R"({"url": 5})",
                  "member \"url\" must be text"},
        ValueCase{"FileAddress", R"({"url": "file:///tmp/pack_2_25_40"})",
                  "not an http or https address"},
        ValueCase{"QueryInTheId",
                  R"({"url": "https://cdn.test/pack_2_25_40?alt=media"})",
                  "is not a plain name"},
        ValueCase{"NoLevels", R"({"url": "https://cdn.test/pack"})",
                  "ends neither in"},
        ValueCase{"OneLevel", R"({"url": "https://cdn.test/pack_25"})",
                  "ends neither in"},
        ValueCase{"LevelsNotNumbers", R"({"url": "https://cdn.test/pack_a_b"})",
                  "ends neither in"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LevelDataTest, IdAndRangeComeFromTheAddress) {
  // Parse gives an empty result and fills this text when it refuses a value.
  std::string error;
  // The members id, levelStart and levelEnd contradict the address on purpose and must lose to it;
  // order has no other source and is taken as given.
  auto d = sdk::LevelRemoteConfigData::Parse(
      R"({"url": "https://cdn.test/a/pack_2_25_40", "id": "x", "order": 4, "levelStart": 1, "levelEnd": 2})",
      error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->id, "pack_2_25_40");
  EXPECT_EQ(d->levelStart, 25);
  EXPECT_EQ(d->levelEnd, 40);
  EXPECT_EQ(d->order, 4);
  d = sdk::LevelRemoteConfigData::Parse(
      R"({"url": "https://cdn.test/Pack_AllLevel"})", error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->levelStart, 1);
  // AllLevel is found without regard to case and becomes a range from level 1 to 999999.
  EXPECT_EQ(d->levelEnd, 999999);
}

// ---- cache, offline, phases ----

TEST_F(LevelDataTest, OfflineTheCachedValueAndTheCachedBundleServe) {
  // A first run downloads the bundle and remembers the remote value.
  Publish("/levels/pack_2_25_40", GoodBundle());
  auto *first = Start(Value("/levels/pack_2_25_40"), 10);
  ASSERT_TRUE(Finish(first));
  ASSERT_NE(first->assetBundle, nullptr);
  EXPECT_EQ(PlayerPrefs::GetString(DownloadLevelManager::kCachedRemoteValueKey),
            Value("/levels/pack_2_25_40"));

  // The next run starts offline with no remote value: the cached value and
  // bundle serve, no request goes out.
  NewRun();
  // The first run's requests are still counted, so the offline run is measured against this
  // number.
  int before = server.Total();
  engine::Application::SetInternetReachability(
      engine::NetworkReachability::NotReachable);
  // Level 60 is past the range of 25 to 40. The bundle still serves because the first run
  // remembered its id as the last one used.
  auto *second = Start(std::nullopt, 60);
  ASSERT_TRUE(Finish(second));
  ASSERT_NE(second->assetBundle, nullptr);
  EXPECT_EQ(server.Total(), before);
  EXPECT_EQ(second->GetData<LevelRecord>("level_25")->recipe, "ramen");
}

TEST_F(LevelDataTest, NoValueOnlineMeansNothingApplies) {
  // The cached value stands in only while offline. Online, the absence of a remote value counts as
  // an answer, even though this bundle would suit a player at level 1.
  PlayerPrefs::SetString(DownloadLevelManager::kCachedRemoteValueKey,
                         Value("/levels/pack_2_25_40"));
  auto *mgr = Start(std::nullopt, 1);
  ASSERT_TRUE(Finish(mgr));
  EXPECT_TRUE(mgr->outOfSegment);
  EXPECT_EQ(server.Total(), 0);
}

TEST_F(LevelDataTest, ADamagedCacheEntryIsRemovedAndFetchedAgain) {
  std::string good = GoodBundle();
  Publish("/levels/pack_2_25_40", good);
  auto entry = LevelDataCache::Entry("pack_2_25_40");
  // Store keeps the bytes and the digest as given without comparing them, which is how a damaged
  // entry can be made here. The mismatch is found when the entry is used.
  ASSERT_TRUE(
      LevelDataCache::Store(entry, "damaged bytes", sdk::Sha256Hex(good)));
  auto *mgr = Start(Value("/levels/pack_2_25_40"), 10);
  ASSERT_TRUE(Finish(mgr));
  ASSERT_NE(mgr->assetBundle, nullptr);
  EXPECT_EQ(server.Count("/levels/pack_2_25_40"), 1);
  EXPECT_EQ(
      log.Count(engine::LogType::Warning, "no longer matches its checksum"), 1);
  // The fetched bytes have replaced the damaged ones under the same id.
  EXPECT_EQ(*LevelDataCache::Read(entry), good);
}

TEST_F(LevelDataTest, ACacheFolderThatIsALinkIsNotUsed) {
  fs::create_directories(dataDir / "elsewhere");
  fs::create_directories(dataDir / "RemoteLevelData");
  // A link in the place of the bundle's folder would lead the write to another folder, so Store
  // must refuse it and leave that folder empty.
  fs::create_directory_symlink(dataDir / "elsewhere",
                               dataDir / "RemoteLevelData" / "pack_2_25_40");
  std::string error;
  EXPECT_FALSE(LevelDataCache::Store(LevelDataCache::Entry("pack_2_25_40"), "x",
                                     sdk::Sha256Hex("x"), &error));
  EXPECT_NE(error.find("is a link"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dataDir / "elsewhere"));
}

TEST_F(LevelDataTest, PhasesAreSentUntilTheFirstSuccessAndAgainForANewValue) {
  Publish("/levels/pack_2_25_40", GoodBundle());
  ASSERT_TRUE(Finish(Start(Value("/levels/pack_2_25_40"), 10)));
  EXPECT_EQ(Phases(), (std::vector<std::string>{"start", "success"}));

  // Runs the app again with the same store and cache. Its assertion ends only this helper, not the
  // test around it.
  auto restart = [&](const std::string &value) {
    NewRun();
    ASSERT_TRUE(Finish(Start(value, 10)));
  };
  restart(Value("/levels/pack_2_25_40")); // the same value: served from the
                                          // cache, no events
  EXPECT_EQ(Phases(), (std::vector<std::string>{"start", "success"}));
  // Another id with the same first level, so it still applies to the player at 10. As it is not in
  // the cache it is downloaded, and its two phases follow those of the first bundle.
  Publish("/levels/pack_3_25_60", GoodBundle("udon"));
  restart(Value("/levels/pack_3_25_60")); // a new value logs again
  EXPECT_EQ(Phases(),
            (std::vector<std::string>{"start", "success", "start", "success"}));
}

TEST(CertificatePinning, AcceptsOnlyThePinnedKey) {
  sdk::AcceptAllCertificatesSignedWithASpecificKeyPublicKey check;
  sdk::AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY = "";
  EXPECT_FALSE(check.ValidateCertificate("not a certificate"));
  // Text that is no certificate yields empty text, so a caller has to treat an empty result as no
  // key at all.
  EXPECT_EQ(
      sdk::AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PublicKeyHex(
          "not a certificate"),
      "");
}

} // namespace
