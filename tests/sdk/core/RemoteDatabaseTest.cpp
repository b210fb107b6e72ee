// Remote overrides of editor databases through the kernel: which copy
// Kernel::GetDatabase answers and what stays saved, by remote state.
#include <gtest/gtest.h>

#include <optional>

#include "SdkFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "sdk/core/RemoteDatabase.h"

namespace {

using engine::PlayerPrefs;

// The packaged asset to override. The names given in Reflect are the member names that the JSON
// texts below use.
struct ShopDatabase : engine::Asset {
  int price = 10;
  std::string title = "packaged";
  std::vector<int> tiers{1, 2};
  static void Reflect(engine::TypeBuilder<ShopDatabase> &t) {
    t.Field("price", &ShopDatabase::price)
        .Field("title", &ShopDatabase::title)
        .Field("tiers", &ShopDatabase::tiers);
  }
};
// An asset of an unrelated type, used to show that an override refuses an origin that is not its
// own kind.
struct OtherDatabase : engine::Asset {};

// Counts the calls of ResolveDatabase and leaves the work to the base class, so a test can tell
// whether a value was read again.
class ShopRemoteDatabase : public sdk::BaseRemoteDatabase<ShopDatabase> {
  ENGINE_OBJECT(ShopRemoteDatabase, sdk::BaseRemoteDatabaseScript)
public:
  int resolves = 0;
  void ResolveDatabase() override {
    ++resolves;
    BaseRemoteDatabase<ShopDatabase>::ResolveDatabase();
  }
  static void Reflect(engine::TypeBuilder<ShopRemoteDatabase> &t) {
    ReflectFields(t);
  }
};
ENGINE_REGISTER_IN_PROGRAM(ShopRemoteDatabase)

constexpr const char *kKey = "shop_database";

// One start of the game: what the server and the store hold beforehand, and what the kernel
// answers and keeps afterwards.
struct OverrideCase {
  const char *name;
  bool fetchSucceeds; // remote configuration becomes ready
  std::optional<std::string>
      remote; // the remote value (nullopt: the key is not on the server)
  std::optional<std::string> saved; // saved by an earlier run
  // What Kernel::GetDatabase answers: nullopt = the packaged asset itself.
  std::optional<std::pair<int, std::string>> want;
  std::optional<std::string> wantSaved; // nullopt: nothing saved
  int wantErrors = 0;
};
void PrintTo(const OverrideCase &c, std::ostream *os) { *os << c.name; }

class RemoteOverrideFixture : public SdkTest {
protected:
  // A kernel with the packaged shop database and its remote override.
  void StartKernel(const OverrideCase &c) {
    auto cfg = *platform::Services::Get();
    // Leaves this case's key as the only possible remote value.
    cfg.remoteConfig.values.clear();
    if (c.remote)
      cfg.remoteConfig.values[kKey] = *c.remote;
    if (!c.fetchSucceeds)
      cfg.remoteConfig.fetchFailure = "error";
    platform::Services::Set(cfg);
    // Written before the kernel is activated, as a text left by an earlier run would be.
    if (c.saved)
      PlayerPrefs::SetString(kKey, *c.saved);
    auto *go = world->CreateGameObject("Kernel");
    // Kept inactive until the components are wired to each other, so none of them starts with a
    // missing reference.
    go->SetActive(false);
    auto *rc = go->AddComponent<sdk::RemoteConfigController>();
    auto *fb = go->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    remote = go->AddComponent<ShopRemoteDatabase>();
    remote->remoteKey = sdk::RemoteConfigDatabaseKey::shop_database;
    auto *k = go->AddComponent<sdk::Kernel>();
    // The kernel gets the same shared object that the fixture holds, which lets tests compare by
    // pointer whether the packaged asset itself is answered.
    k->databases = {packaged};
    k->remoteDatabases = {remote};
    go->SetActive(true);
  }
  std::shared_ptr<ShopDatabase> packaged = std::make_shared<ShopDatabase>();
  ShopRemoteDatabase *remote = nullptr;
};

class RemoteOverrideTest : public RemoteOverrideFixture,
                           public ::testing::WithParamInterface<OverrideCase> {
};

TEST_P(RemoteOverrideTest, TheKernelAnswersTheMergedCopyOrThePackagedDatabase) {
  const auto &c = GetParam();
  StartKernel(c);
  world->StepSeconds(2, 0.05f);
  // Makes sure the intended remote state was reached before the database is judged.
  ASSERT_EQ(sdk::FireBaseController::FireBaseRemoteReady, c.fetchSucceeds);

  auto got = sdk::Kernel::GetDatabase<ShopDatabase>();
  ASSERT_NE(got, nullptr);
  if (!c.want) {
    EXPECT_EQ(got, packaged);
  } else {
    // With an override text the answer is a separate object, even where a bad text leaves its
    // values equal to the packaged ones.
    EXPECT_NE(got, packaged);
    EXPECT_EQ(got->price, c.want->first);
    EXPECT_EQ(got->title, c.want->second);
    EXPECT_EQ(got->tiers,
              (std::vector<int>{
                  1, 2})); // fields not in the text keep the packaged values
  }
  // The packaged database itself is never changed.
  EXPECT_EQ(packaged->price, 10);
  EXPECT_EQ(packaged->title, "packaged");
  // The saved text is compared as raw text: an unreadable value such as "{price: 9" is saved too,
  // although nothing of it is applied.
  EXPECT_EQ(PlayerPrefs::HasKey(kKey), c.wantSaved.has_value());
  if (c.wantSaved) {
    EXPECT_EQ(PlayerPrefs::GetString(kKey), *c.wantSaved);
  }
  EXPECT_EQ(
      log.Count(engine::LogType::Error, "Remote database ShopRemoteDatabase"),
      c.wantErrors);
}

// Sets only the price, so a title of "packaged" in the result shows that missing members keep
// their packaged values.
const std::string kSaved = R"({"price": 7})";
const std::string kRemote = R"({"price": 9, "title": "remote"})";

// Offline, the saved text decides: price 7 is merged and the server's 9 is not seen. After a
// successful fetch the server decides: its text replaces the save, and a key gone from the server
// removes the save and brings back the packaged asset. In WrongKindAppliesNothing the price 9 is
// readable, but the number given as title makes the whole text fail, so the price stays 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteOverrideTest,
    ::testing::Values(
        OverrideCase{"OfflineNothingSaved", false, std::nullopt, std::nullopt,
                     std::nullopt, std::nullopt},
        OverrideCase{"OfflineStartAppliesTheSavedOverride", false, kRemote,
                     kSaved, std::pair{7, "packaged"}, kSaved},
        OverrideCase{"FetchedValueIsSavedAndMerged", true, kRemote,
                     std::nullopt, std::pair{9, "remote"}, kRemote},
        OverrideCase{"FetchedValueReplacesAnOlderSave", true, kRemote, kSaved,
                     std::pair{9, "remote"}, kRemote},
        OverrideCase{"FetchedValueEqualToTheSave", true, kSaved, kSaved,
                     std::pair{7, "packaged"}, kSaved},
        OverrideCase{"KeyRemovedOnTheServerDropsTheOverride", true,
                     std::nullopt, kSaved, std::nullopt, std::nullopt},
        OverrideCase{"InvalidJsonKeepsThePackagedValues", true, "{price: 9",
                     std::nullopt, std::pair{10, "packaged"}, "{price: 9", 1},
        // A value of the wrong kind read after a good one ("price" is read
        // first): nothing is applied.
        OverrideCase{"WrongKindAppliesNothing", true,
                     R"({"price": 9, "title": 5})", std::nullopt,
                     std::pair{10, "packaged"}, R"({"price": 9, "title": 5})",
                     1},
        OverrideCase{"UnknownMembersAreSkipped", true,
                     R"({"price": 9, "colour": 3})", std::nullopt,
                     std::pair{9, "packaged"}, R"({"price": 9, "colour": 3})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RemoteOverrideFixture, AnUnchangedRemoteValueIsNotReadAgain) {
  // The name and the expectations stay empty because StartKernel reads only the remote state and
  // the saved text.
  StartKernel({"", true, kRemote, std::nullopt, std::nullopt, std::nullopt});
  world->StepSeconds(2, 0.05f);
  ASSERT_TRUE(sdk::FireBaseController::FireBaseRemoteReady);
  auto first = sdk::Kernel::GetDatabase<ShopDatabase>();
  // Takes the count as it stands after the start, so the check does not depend on how many merges
  // the start needed.
  int resolves = remote->resolves;
  // Loads the same text again: no new merge may run, and the kernel must keep answering the same
  // object.
  remote->LoadRemote();
  EXPECT_EQ(remote->resolves, resolves);
  EXPECT_EQ(sdk::Kernel::GetDatabase<ShopDatabase>(), first);
}

TEST_F(SdkTest, AnOriginOfAnotherTypeIsIgnored) {
  // A readable override is saved, so only the missing origin can be the reason that no database
  // comes out.
  PlayerPrefs::SetString(kKey, kSaved);
  auto *remote =
      world->CreateGameObject("R")->AddComponent<ShopRemoteDatabase>();
  remote->remoteKey = sdk::RemoteConfigDatabaseKey::shop_database;
  // The type does not match, so the origin stays null; LoadRemote then has nothing to merge into,
  // and the error is logged once.
  remote->Register(std::make_shared<OtherDatabase>());
  EXPECT_EQ(remote->originDatabase(), nullptr);
  remote->LoadRemote();
  EXPECT_EQ(remote->GetDatabase(), nullptr);
  EXPECT_EQ(
      log.Count(engine::LogType::Error, "has no packaged database to override"),
      1);
}

} // namespace
