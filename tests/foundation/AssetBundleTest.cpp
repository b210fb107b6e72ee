// Content bundles: archive checks, addresses, download runs against a
// loopback server with checksum checks, the cache, retries at the last good
// version, stalls, and typed loads.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "FoundationFixture.h"
#include "LoopbackServer.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/utils/MyUtils.h"
#include "engine/audio/AudioClip.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// One archive member for Zip(). When link is set, data holds the link's target path instead of
// file contents.
struct Entry {
  std::string name;
  std::string data;
  bool link = false;
};

// Reads the whole file in binary mode, so bytes compare exactly. A file that cannot be opened
// gives an empty string instead of an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A zip archive of the entries, as bytes.
std::string Zip(const std::vector<Entry>& entries, const fs::path& scratch) {
  int err = 0;
  // ZIP_TRUNCATE drops whatever archive the scratch path already holds, so repeated calls may use
  // the same path.
  zip_t* z = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_TRUE(z) << "zip_open " << err;
  for (const auto& e : entries) {
    // The last argument, 0, leaves the buffer's ownership with the caller. libzip keeps only the
    // pointer and reads it in zip_close, so the entries must stay alive and unmoved until then.
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
    EXPECT_GE(i, 0) << e.name << ": " << zip_strerror(z);
    // The upper 16 bits of a Unix entry's external attributes hold the file mode, hence the shift
    // by 16. S_IFLNK in that mode is what makes the entry a symbolic link.
    if (e.link)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  // libzip writes the archive only on close, so the file must be read back after this call.
  EXPECT_EQ(zip_close(z), 0);
  return ReadAll(scratch);
}

// Runs the manager against a loopback server. gtest builds a new fixture for each test, so request
// counts and published files start empty, but both live on across Restart() within a test.
class BundleTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    ApplicationConfig::TEST_MODE = true;  // the loader's lines
    // Must agree with the "/assets" prefix in Path(); otherwise the manager asks for addresses
    // that Publish() never filled.
    AssetBundleManager::BASE_URL = server.Url("/assets");
  }
  void TearDown() override {
    // Running requests are ended first, while the server and the bundles they may touch still
    // exist. The loaded bundles and the base address are static and would otherwise carry over
    // into the next test.
    engine::Http::AbortAllAndWait();
    AssetBundle::UnloadAllAssetBundles(true);
    AssetBundleManager::BASE_URL.clear();
    FoundationTest::TearDown();
  }
  // The extra text changes only the readme entry. That gives an archive with other bytes and
  // another checksum but the same asset names.
  std::string Content(const std::string& extra = "") {
    return Zip({{"Popups/PopupHello.json", R"({"name": "PopupHello", "components": []})"},
                {"Icons/star.png", engine::Texture2D(3, 2, engine::Color32(9, 8, 7, 255)).EncodeToPNG()},
                {"Sounds/ding.wav", ReadAll(fs::path(GAME_ASSETS_DIR) / "Audio/sfx/click.wav")},
                {"Notes/readme.txt", "hello" + extra}},
               dataDir / "scratch.zip");
  }
  // Path("ui", 2) gives "/assets/v_1/v_1_2/Android/ui". The platform folder is fixed, so the tests
  // that publish files rely on a platform that maps to Android.
  static std::string Path(const std::string& name, int version = 1) {
    return "/assets/v_1/v_1_" + std::to_string(version) + "/Android/" + name;
  }
  // Serves a bundle and its checksum (the true one unless given).
  void Publish(const std::string& name, const std::string& bytes, int version = 1, std::string checksum = "") {
    server.Put(Path(name, version), bytes);
    // The checksum file has the sha256sum layout: digest, two spaces, name, newline. An empty
    // checksum argument means the digest is computed from the bytes served.
    server.Put(Path(name, version) + ".sha256",
               (checksum.empty() ? MyUtils::SHA256Sum(bytes) : checksum) + "  " + name + "\n");
  }
  AssetBundleManager* Manager() {
    auto* m = AssetBundleManager::getInstance();
    world->Step();  // starts
    return m;
  }
  // Fails and successes are counted, not flagged, so a callback that runs twice shows up as 2.
  struct Outcome {
    int fails = 0, successes = 0;
    std::string error;
    bool panelSeen = false;  // the download panel was up at some frame
  };
  // Downloads one registered bundle and waits for the outcome.
  Outcome Single(AssetBundleManager* m, const std::string& name) {
    // Both callbacks write to this local by reference, so they must have run before the function
    // returns.
    Outcome o;
    m->StartDownloadSingleBundle(
        name,
        [&o](BundleRequest* r) {
          ++o.fails;
          // The failure callback may come without a request; the error text then stays empty.
          if (r) o.error = r->error();
        },
        [&o] { ++o.successes; });
    // The result of the wait is not checked here. If no callback comes, both counts stay 0 and the
    // caller's expectations on them fail.
    StepUntil(*world, [&] {
      // Looked at on each step because the panel is hidden again once the load ends. The pointer
      // is tested first since the panel may not exist yet.
      o.panelSeen = o.panelSeen || (m->m_PanelUI && m->m_PanelUI->activeSelf());
      return o.fails + o.successes > 0;
    });
    // The extra frames give a second callback time to arrive and the panel time to be hidden.
    world->StepFrames(10);
    return o;
  }
  // The file name is the MD5 of the full address, and the address contains the version. Versions 1
  // and 2 of a bundle therefore share a folder but never a file name.
  fs::path CacheFile(const std::string& name, int version = 1) {
    return dataDir / "AssetBundles" / name / MyUtils::Md5Sum(server.Url(Path(name, version)));
  }

  LoopbackServer server;
};

}  // namespace

TEST_F(BundleTest, AddressesFollowTheServerLayout) {
  // The version is the last number of the second folder, a group adds a folder before the name,
  // and the Linux player shares the Android folder.
  struct Case {
    const char* name;
    const char* group;
    int version;
    engine::RuntimePlatform platform;
    const char* path;
  } cases[] = {
      {"ui", "", 1, engine::RuntimePlatform::Android, "/v_1/v_1_1/Android/ui"},
      {"ui", "extra", 1, engine::RuntimePlatform::Android, "/v_1/v_1_1/Android/extra/ui"},
      {"images", "", 3, engine::RuntimePlatform::IPhonePlayer, "/v_1/v_1_3/iOS/images"},
      {"audio", "", 2, engine::RuntimePlatform::LinuxPlayer, "/v_1/v_1_2/Android/audio"},
  };
  for (const auto& c : cases) {
    engine::Application::platform = c.platform;
    EXPECT_EQ(AssetBundleManager::GetAssetBundleURL(c.name, c.group, c.version), server.Url("/assets") + c.path);
  }
  // The platform is static and the loop leaves it at LinuxPlayer, so it is put back before the
  // next check.
  engine::Application::platform = engine::RuntimePlatform::Android;

  // Without a base address the server of the build configuration is used;
  // this build names none.
  AssetBundleManager::BASE_URL.clear();
  // Cleared so that the message checked below can only come from the call that follows.
  log.Clear();
  EXPECT_EQ(AssetBundleManager::GetAssetBundleURL("ui", "", 1), "/v_1/v_1_1/Android/ui");
  EXPECT_TRUE(log.Contains("no asset server is set"));
}

TEST_F(BundleTest, ArchivesWithUnsafeEntriesAreRefused) {
  // Each bad entry is packed beside a good "ok.txt", which shows that one bad entry refuses the
  // whole archive. "Popups/../../evil.json" goes one folder down and two up, so it ends one level
  // above the bundle. "Popups/link.json" has an ordinary name, so only its file mode gives it
  // away.
  struct Case {
    Entry entry;
    const char* why;
  } cases[] = {
      {{"../evil.json", "{}"}, "leaves the bundle"}, {{"Popups/../../evil.json", "{}"}, "leaves the bundle"},
      {{"/etc/evil.json", "{}"}, "absolute"},        {{"C:/evil.json", "{}"}, "':'"},
      {{"Popups\\evil.json", "{}"}, "'\\'"},         {{"Popups/link.json", "/etc/passwd", true}, "is a link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.name);
    std::string bytes = Zip({{"ok.txt", "fine"}, c.entry}, dataDir / "bad.zip");
    std::string error;
    EXPECT_FALSE(AssetBundle::Open(bytes, "bad", &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    // A refused archive must not stay registered in the static list of loaded bundles.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  }
  std::string error;
  // The text starts with the zip signature but has no archive directory, so matching the first
  // bytes is not enough to be accepted.
  EXPECT_FALSE(AssetBundle::Open("PK\x03\x04 not really", "junk", &error));
  EXPECT_NE(error.find("not a readable zip archive"), std::string::npos) << error;

  auto bundle = AssetBundle::Open(Content(), "ui", &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
  // Assets are found by bare name, without folder or extension. The lookup by folder and name
  // below must give the very same object, not a second copy.
  auto prefab = bundle->LoadAsset<engine::Prefab>("PopupHello");
  ASSERT_TRUE(prefab);
  EXPECT_EQ(bundle->LoadAsset<engine::Prefab>("Popups/PopupHello"), prefab);
  auto* go = prefab->Instantiate();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name(), "PopupHello");
  auto star = bundle->LoadAsset<engine::Sprite>("star");
  ASSERT_TRUE(star);
  // Content() packs a 3 by 2 picture of one colour, so the width and any pixel prove that the PNG
  // was decoded.
  EXPECT_EQ(star->rect.width, 3);
  EXPECT_EQ(star->texture->GetPixel32(0, 0), engine::Color32(9, 8, 7, 255));
  auto ding = bundle->LoadAsset<engine::AudioClip>("ding");
  ASSERT_TRUE(ding);
  // The rate is that of click.wav, which Content() stores under the name ding.wav.
  EXPECT_EQ(ding->frequency, 22050);
  ASSERT_TRUE(bundle->LoadAsset<engine::TextAsset>("readme"));
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("readme")->text, "hello");
  EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("PopupHello"));  // not a picture
  EXPECT_FALSE(bundle->LoadAsset<engine::Prefab>("Missing"));
  // The bundle object outlives its unloading: it can still be asked, but it reports itself as not
  // loaded and answers each load with nothing.
  bundle->Unload(true);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_FALSE(bundle->LoadAsset<engine::Prefab>("PopupHello"));
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, ABundleIsCheckedCachedAndServedThenLoadsFromTheCache) {
  std::string bytes = Content();
  Publish("ui", bytes);
  auto* m = Manager();
  m->InitListAssets();
  ASSERT_EQ(m->m_ListAB.size(), 9u);
  // No size check ran in this test, so the size is set by hand. 1000 differs from the archive's
  // real length on purpose, so the byte count below shows which of the two was used.
  m->m_ListAB.at("ui")->m_FileSize = 1000;
  Outcome o = Single(m, "ui");
  ASSERT_EQ(o.successes, 1) << o.error;
  EXPECT_TRUE(o.panelSeen);
  EXPECT_TRUE(m->IS_DOWNLOADED);
  // The version is remembered only after a successful load; -1 is the default that would show a
  // missing entry.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("last_version_ui", -1), 1);
  EXPECT_EQ(server.Count(Path("ui")), 1);
  EXPECT_EQ(server.Count(Path("ui") + ".sha256"), 1);
  EXPECT_EQ(ReadAll(CacheFile("ui")), bytes);
  EXPECT_EQ(m->m_CurDownloadedBytes,
            1000);  // counted by the size the check reported
  EXPECT_EQ(m->m_LbBundleName->text, "Package: ui");
  EXPECT_EQ(m->m_LbProgress->text, "100%");
  EXPECT_FALSE(m->m_PanelUI->activeSelf());  // hidden again after the load
  ASSERT_TRUE(m->IsAssetLoaded("ui"));
  auto popup = m->LoadUIAsset("PopupHello");
  ASSERT_TRUE(popup);
  EXPECT_TRUE(log.Contains("Load UI from bundle: PopupHello"));

  // The next run: the same version comes from the cache, without the network
  // and without counting its size.
  Restart();
  // Closes the bundle left from the first run, so the next load has to go back to the cached file.
  AssetBundle::UnloadAllAssetBundles(true);
  m = Manager();
  m->InitListAssets();
  m->m_ListAB.at("ui")->m_FileSize = 1000;
  ASSERT_TRUE(m->m_ListAB.at("ui")->IsCached());
  o = Single(m, "ui");
  ASSERT_EQ(o.successes, 1) << o.error;
  EXPECT_FALSE(o.panelSeen);
  // The server kept its counts over Restart(), so 1 is still the first run's request and the
  // second run added none.
  EXPECT_EQ(server.Count(Path("ui")), 1);
  EXPECT_EQ(m->m_CurDownloadedBytes, 0);
  EXPECT_TRUE(m->LoadUIAsset("PopupHello"));

  // A cached archive changed on disk no longer matches its checksum: it is
  // fetched again.
  m->m_ListAB.at("ui")->m_AssetBundle->Unload(true);
  // The replacement is a well-formed archive that would open without trouble. Only the comparison
  // with the checksum can tell that it changed.
  std::ofstream(CacheFile("ui"), std::ios::binary) << Content("changed");
  o = Single(m, "ui");
  ASSERT_EQ(o.successes, 1) << o.error;
  EXPECT_EQ(server.Count(Path("ui")), 2);
  EXPECT_EQ(ReadAll(CacheFile("ui")), bytes);
}

TEST_F(BundleTest, ABundleThatFailsItsCheckIsNeverOpened) {
  std::string good = Content();
  std::string unsafe = Zip({{"../../escape.json", "{}"}}, dataDir / "u.zip");
  struct Case {
    std::string served, checksum;
    const char* why;
  } cases[] = {
      {good, MyUtils::SHA256Sum(Content("other")), "checksum mismatch"},
      {good, "not-a-digest", "not a SHA-256 digest"},
      {unsafe, "", ""},  // the right checksum of an archive that may not be opened
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Restart();
    // Without a remembered version there is no older one to fall back to, so each case ends after
    // a single failure.
    engine::PlayerPrefs::DeleteAll();
    Publish("ui", c.served, 1, c.checksum);
    auto* m = Manager();
    m->InitListAssets();
    Outcome o = Single(m, "ui");
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.fails, 1);
    EXPECT_NE(o.error.find(c.why), std::string::npos) << o.error;
    // A failed check leaves no trace: no loaded bundle, no cache file and no remembered version
    // that a later run could pick up.
    EXPECT_FALSE(m->IsAssetLoaded("ui"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(fs::exists(CacheFile("ui")));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("last_version_ui", -1), -1);
    EXPECT_FALSE(fs::exists(dataDir.parent_path() / "escape.json"));
  }
}

TEST_F(BundleTest, AFailedVersionRetriesTheLastGoodOneOnce) {
  // With force update off, a failed version 2 leads to one try of version 1. Force update forbids
  // that try, so oldTries is 0. In the last row version 1 is missing too: it is tried once and the
  // run then fails instead of looping.
  struct Case {
    bool forceUpdate;
    bool oldPublished;
    bool succeeds;
    int oldTries;
  } cases[] = {{false, true, true, 1}, {true, true, false, 0}, {false, false, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "force " << c.forceUpdate << ", old published " << c.oldPublished);
    Restart();
    // A version 1 cached by an earlier row could be served without the network, and the count of
    // tries would then be wrong.
    fs::remove_all(dataDir / "AssetBundles");
    // The server outlives Restart(), so the archive published by an earlier row has to be taken
    // away.
    server.Remove(Path("ui", 1));
    if (c.oldPublished) Publish("ui", Content(), 1);
    // Each try of a version first fetches its published checksum.
    auto tries = [&](int version) { return server.Count(Path("ui", version) + ".sha256"); };
    // Request counts add up over the rows, so the check below uses the difference from this
    // starting value.
    int before = tries(1);
    engine::PlayerPrefs::SetInt("last_version_ui",
                                1);  // version 1 worked before
    auto* m = Manager();
    m->InitListAssets();
    m->IS_FORCE_UPDATE = c.forceUpdate;
    m->m_ListAB["ui"] = AssetBundleManager::CreateABModel("ui", "", 2);  // version 2 is not on the server
    log.Clear();
    Outcome o = Single(m, "ui");
    EXPECT_EQ(o.successes, c.succeeds ? 1 : 0);
    EXPECT_EQ(o.fails, c.succeeds ? 0 : 1);
    EXPECT_GT(tries(2), 0);
    EXPECT_EQ(tries(1) - before, c.oldTries);
    // The line is logged when the retry begins, so it also appears in the row where the retry
    // fails.
    EXPECT_EQ(log.Contains("Retry load old version: ui 1"), !c.forceUpdate);
    if (c.succeeds) {
      // After a successful fallback the list entry carries the version that was really loaded, 1,
      // and no longer the requested 2.
      EXPECT_EQ(m->m_ListAB.at("ui")->m_VersionCode, 1);
      EXPECT_TRUE(m->IsAssetLoaded("ui"));
    }
  }
}

// A full run has two phases. DownloadCommonAssets asks for the sizes and reports through the
// prepare actions; StartDownloadAssets then fetches and opens the bundles and reports through the
// download actions.
TEST_F(BundleTest, AFullRunChecksSizesThenLoadsEveryBundle) {
  const char* names[] = {"dependence", "leveldesign", "enemy", "weapon",    "ui",
                         "images",     "audio",       "scene", "hero_share"};
  int64_t total = 0;
  for (const char* n : names) {
    // The bundle's name goes into its readme, so each archive has its own bytes and checksum, and
    // mixing up two of them would fail the check.
    std::string bytes = Content(n);
    total += static_cast<int64_t>(bytes.size());
    Publish(n, bytes);
  }
  auto* m = Manager();
  int prepared = 0, prepareFails = 0, started = 0, completed = 0, fails = 0;
  m->m_OnPrepareSuccess = [&] { ++prepared; };
  m->m_OnPrepareFail = [&](BundleRequest*) { ++prepareFails; };
  m->DownloadCommonAssets();
  // Waiting for either outcome ends the wait early on a failure, which the next line then reports.
  ASSERT_TRUE(StepUntil(*world, [&] { return prepared + prepareFails > 0; }));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(m->m_TotalDownloadBytes, total);
  // Sizes are asked for with HEAD requests, one per bundle, so no archive is transferred in this
  // phase.
  for (const char* n : names) EXPECT_EQ(server.Count(Path(n), "HEAD"), 1) << n;

  m->m_OnDownloadStart = [&] { ++started; };
  m->m_OnDownloadComplete = [&] { ++completed; };
  m->m_OnDownloadFail = [&](BundleRequest*) { ++fails; };
  m->StartDownloadAssets(0.5f);
  ASSERT_TRUE(StepUntil(*world, [&] { return completed + fails > 0; }));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_TRUE(m->IS_DOWNLOADED);
  // The bytes counted while loading must add up to exactly the total that the size check
  // announced.
  EXPECT_EQ(m->m_CurDownloadedBytes, total);
  for (const char* n : names) EXPECT_TRUE(m->IsAssetLoaded(n)) << n;
  // All nine bundles hold the same asset names, so each typed load finds its asset as long as its
  // own bundle is loaded.
  EXPECT_TRUE(m->LoadImageAsset("star"));
  EXPECT_TRUE(m->LoadAudioAsset("ding"));
  EXPECT_TRUE(m->LoadLevelDesignAsset("PopupHello"));
  EXPECT_TRUE(m->LoadEnemyAsset("PopupHello"));
  EXPECT_TRUE(m->LoadWeaponAsset("PopupHello"));

  // Two failed size checks: the prepare-failure action runs once.
  server.Remove(Path("enemy"));
  server.Remove(Path("audio"));
  m->DownloadCommonAssets();
  // No frame has been stepped since the call, so the unloading must happen inside
  // DownloadCommonAssets itself.
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());  // a new run unloads the old bundles
  log.Clear();
  ASSERT_TRUE(StepUntil(*world, [&] { return log.Count(engine::LogType::Log, "Error While Getting Length") == 2; }));
  // Both failures are in the log by now; the extra frames would let a wrongly repeated action run.
  world->StepFrames(5);
  EXPECT_EQ(prepareFails, 1);
  EXPECT_EQ(prepared, 1);
}

TEST_F(BundleTest, AStalledDownloadFailsAfterTenSecondsOfRealTimeEvenWhilePaused) {
  // The server stops after 4096 bytes, which is where m_CurDownloadedBytes must come to rest
  // below.
  server.Stall(Path("ui"), 4096, 1 << 20);
  // 64 hex digits have the form of a SHA-256 digest, so the run gets past the format check and
  // starts the download. The value need not match, since the body never completes.
  server.Put(Path("ui") + ".sha256", std::string(64, 'a'));
  auto* m = Manager();
  m->InitListAssets();
  // Scaled time now stands still, so a timeout measured in it would never run out.
  engine::Time::timeScale = 0;
  int fails = 0;
  bool abortedWhenTold = false;
  m->StartDownloadSingleBundle(
      "ui",
      [&](BundleRequest* r) {
        ++fails;
        // The request must already be finished and aborted when the callback runs, not stopped
        // some time afterwards.
        abortedWhenTold = r && r->isDone() && r->error() == "aborted";
      },
      [] {});
  ASSERT_TRUE(StepUntil(*world, [&] { return m->m_CurDownloadedBytes > 0; }));
  EXPECT_EQ(m->m_CurDownloadedBytes, 4096);
  // The stall begins once the first bytes are in. Nine seconds stay under the limit of ten, and
  // the two more below make eleven and pass it.
  world->StepSeconds(9);
  EXPECT_EQ(fails, 0);
  world->StepSeconds(2);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(abortedWhenTold);
  EXPECT_FALSE(m->IsAssetLoaded("ui"));
}

TEST_F(BundleTest, TypedLoadsAnswerNothingUntilTheirBundleIsLoaded) {
  auto* m = Manager();
  EXPECT_FALSE(m->LoadUIAsset("PopupHello"));
  EXPECT_TRUE(log.Contains("the bundle \"ui\" is not registered"));
  // The line is logged for the attempt, so it does not prove that anything was loaded.
  EXPECT_TRUE(log.Contains("Load UI from bundle: PopupHello"));
  EXPECT_FALSE(m->IsAssetLoaded("ui"));

  m->InitListAssets();
  log.Clear();
  EXPECT_FALSE(m->LoadUIAsset("PopupHello"));
  EXPECT_FALSE(m->LoadEnemyAsset("PopupHello"));
  EXPECT_FALSE(m->LoadBossAsset("Boss"));
  EXPECT_FALSE(log.Contains("not registered"));  // registered, just not loaded

  // The hero and act bundles are not part of this build's list.
  auto dependence = AssetBundle::Open(Content(), "dependence");
  // Hero and boss loads go through "dependence" first. While it was not loaded, the boss load
  // above gave up without naming another bundle; now both get as far as their own bundle and log
  // that it is not registered.
  m->m_ListAB.at("dependence")->m_AssetBundle = dependence;
  EXPECT_FALSE(m->LoadHeroAsset("Knight", "PopupHello"));
  // The hero's name is put in lower case to form the bundle name: "Knight" becomes "knight".
  EXPECT_TRUE(log.Contains("the bundle \"knight\" is not registered"));
  EXPECT_FALSE(m->LoadBossAsset("Boss"));
  EXPECT_TRUE(log.Contains("the bundle \"boss_act_2\" is not registered"));
}

TEST_F(BundleTest, CachesAreClearedPerBundleOrWhole) {
  Publish("ui", Content());
  Publish("images", Content());
  auto* m = Manager();
  m->InitListAssets();
  ASSERT_EQ(Single(m, "ui").successes, 1);
  ASSERT_EQ(Single(m, "images").successes, 1);
  // Clearing one bundle must leave the other's file alone, which is why two are downloaded first.
  m->m_ListAB.at("ui")->ClearCache();
  EXPECT_FALSE(fs::exists(CacheFile("ui")));
  EXPECT_TRUE(fs::exists(CacheFile("images")));
  EXPECT_FALSE(m->m_ListAB.at("ui")->IsCached());
  EXPECT_TRUE(m->m_ListAB.at("images")->IsCached());
  m->ClearCaches();
  // Clearing everything removes the cache folder itself, not just the files in it.
  EXPECT_FALSE(fs::exists(dataDir / "AssetBundles"));
  EXPECT_FALSE(m->m_ListAB.at("images")->IsCached());
}
