/*
 * Exercises values kept in the player's preference store under text keys: their defaults, which
 * writes raise a change event, how lists travel as comma-separated text, and when a fetched remote
 * value replaces the local one. The tests also write PlayerPrefs directly, beside the wrapper
 * objects, to show that a wrapper reads the store afresh instead of a remembered value. The text
 * tests need only a log capture. The remote-backed tests first run a kernel through a successful
 * fetch and only then force the fetch status they want to examine.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "sdk/core/SavedValues.h"

namespace {

using engine::PlayerPrefs;
using sdk::ConfigFetchStatus;

TEST_F(SdkTest, PlainSavedValuesDefaultingAndChangeEvents) {
  sdk::PlayerPrefInt a("k", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 5);
  sdk::PlayerPrefInt again("k", 9);  // an existing key is not overwritten
  EXPECT_EQ(again.Value(), 5);
  sdk::PlayerPrefInt bound("absent");  // binding alone writes nothing
  EXPECT_FALSE(bound.HasKey());
  EXPECT_EQ(bound.Value(), 0);
  EXPECT_EQ(sdk::PlayerPrefInt(sdk::PlayerPrefEnum::played).name(), "extra_played");

  std::vector<int> changes;
  a.OnChanged.Add([&](int v) { changes.push_back(v); });
  a.SetValue(5);  // equal: nothing
  a.SetValue(6);
  // This write goes past the wrapper and raises no event, yet the next SetBoolValue is compared
  // with the 7 it left. The recorded list therefore holds 6 and 0 but no 7.
  PlayerPrefs::SetInt("k", 7);
  a.SetBoolValue(true);  // 7 is already true: nothing
  a.SetBoolValue(false);
  a.SetBoolValue(false);
  EXPECT_EQ(changes, (std::vector<int>{6, 0}));
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);

  // The value is kept as text because 9000000000 does not fit in a 32-bit integer.
  PlayerPrefs::SetString("long", "9000000000");
  sdk::PlayerPrefLong l("long");
  EXPECT_EQ(l.Value(), 9000000000LL);
  std::vector<int64_t> longChanges;
  l.OnChanged.Add([&](int64_t v) { longChanges.push_back(v); });
  l.SetValue(9000000000LL);
  l.SetValue(-1);
  EXPECT_EQ(longChanges, (std::vector<int64_t>{-1}));
  EXPECT_EQ(PlayerPrefs::GetString("long"), "-1");
  // Trailing characters void the whole number: the reading is 0, not 12, and one error names the
  // key.
  PlayerPrefs::SetString("bad_long", "12x");
  EXPECT_EQ(sdk::PlayerPrefLong("bad_long").Value(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error, "\"bad_long\" is not a number"), 1);

  sdk::PlayerPrefString s("s", "def");
  EXPECT_EQ(s.Value(), "def");
  // A string default stays in the wrapper, unlike the integer default above, which the constructor
  // stored.
  EXPECT_FALSE(PlayerPrefs::HasKey("s"));
  s.SetValue("def");  // equal to the default reading: not written
  EXPECT_FALSE(s.Exist());
  s.SetValue("x");
  EXPECT_TRUE(s.Exist());
  s.Clear();
  EXPECT_EQ(s.Value(), "def");

  sdk::PlayerPrefListInt list("list", {1, 4, 8});
  EXPECT_EQ(list.Current(), (std::vector<int>{1, 4, 8}));
  EXPECT_FALSE(PlayerPrefs::HasKey("list"));
  EXPECT_TRUE(list.AddDistinct(2));
  EXPECT_FALSE(list.AddDistinct(2));
  list.Add(4);
  // RemoveAll has to take both the 4 from the defaults and the one just added, and keep the order
  // of the rest.
  list.RemoveAll(4);
  EXPECT_EQ(PlayerPrefs::GetString("list"), "1,8,2");
  EXPECT_EQ(sdk::PlayerPrefListInt("list", {}).Current(), (std::vector<int>{1, 8, 2}));
}

TEST(SavedValueText, ListsAsText) {
  engine::LogCapture log;
  EXPECT_EQ(sdk::QuernoSerializationExtensions::ToString(std::vector<int>{1, 4, 8}), "1,4,8");
  EXPECT_TRUE(sdk::QuernoSerializationExtensions::ListIntFromString("").empty());
  EXPECT_EQ(log.Count(engine::LogType::Error, "Parse err"), 0);
  // One bad element voids the whole list, so 1 and 2 are not kept, and the error is logged once.
  EXPECT_TRUE(sdk::QuernoSerializationExtensions::ListIntFromString("1,2,x").empty());
  EXPECT_EQ(log.Count(engine::LogType::Error, "Parse err"), 1);
  EXPECT_EQ(sdk::QuernoSerializationExtensions::ListIntFromString("-3,0,7"), (std::vector<int>{-3, 0, 7}));
}

TEST(SavedValueText, ListsTypedWithBlanksReadAsTheirNumbers) {
  struct Case {
    const char* text;
    std::vector<int> ints;
    bool parses;
  } cases[] = {
      {"1, 4, 8", {1, 4, 8}, true},
      {" 2 ,3\t", {2, 3}, true},
      {"7", {7}, true},
      {"1, x, 8", {}, false},
      {"1,,2", {}, false},
      {"1 2", {}, false},  // a blank inside a number is not a separator
      {" ", {}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture per case keeps the errors of earlier cases out of this count.
    engine::LogCapture log;
    EXPECT_EQ(sdk::QuernoSerializationExtensions::ListIntFromString(c.text), c.ints);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Parse err"), c.parses ? 0 : 1);
  }
  engine::LogCapture log;
  EXPECT_EQ(sdk::QuernoSerializationExtensions::ListFloatFromString("0.5, 2"), (std::vector<float>{0.5f, 2.f}));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SdkTest, ASavedListThatDoesNotReadGivesTheDefaultsWithOneError) {
  PlayerPrefs::SetString("arr_key", "3, 5");
  sdk::PlayerPrefRemoteArrayInt arr("arr_key", {9});
  EXPECT_EQ(arr.SavedData(), (std::vector<int>{3, 5}));
  PlayerPrefs::SetString("arr_key", "3;5");
  EXPECT_EQ(arr.SavedData(), (std::vector<int>{9}));
  EXPECT_EQ(arr.Value(), (std::vector<int>{9}));
  // SavedData and Value have both read the bad text by now, yet it is reported once, in a message
  // that names the key.
  EXPECT_EQ(log.Count(engine::LogType::Error, "saved value of arr_key \"3;5\""), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Parse err"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("arr_key"), "3;5");  // nothing saved is overwritten
}

// Remote-backed values after one real fetch, under each fetch status.
struct RemoteBackedCase {
  const char* name;
  ConfigFetchStatus status;
  int wantInt;
  std::vector<int> wantArray;
  float wantSmallStep, wantBigStep;
  // Also tells whether the clamped integer, the bool and the text below are expected to show their
  // remote values.
  bool wantIntWritten;
};

// GoogleTest finds this overload by its argument type and prints the case name in failure
// messages.
void PrintTo(const RemoteBackedCase& c, std::ostream* os) { *os << c.name; }

class RemoteBackedTest : public SdkTest, public ::testing::WithParamInterface<RemoteBackedCase> {};

TEST_P(RemoteBackedTest, CopyInRule) {
  const auto& c = GetParam();
  // Starting from the current settings keeps the fixture's latencies; the new remote values must
  // be set before the kernel starts fetching.
  auto cfg = *platform::Services::Get();
  cfg.remoteConfig.values = {{"rb_int", "12"}, {"rb_big", "9000000000"}, {"rb_arr", "1,2,3"},
                             {"rb_small", "1.0004"}, {"rb_step", "1.002"}, {"rb_bool", "true"}, {"rb_text", "remote"}};
  platform::Services::Set(cfg);
  MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  ASSERT_EQ(sdk::SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  // The fetch has to succeed first so that remote values exist. Overwriting the status before the
  // wrappers are built then shows the effect of the status alone.
  sdk::SharedRemoteConfigController::FetchStatus = c.status;
  // Both floats start at 1.0. The remote 1.0004 is too close to be copied, while 1.002 is copied,
  // so the tolerance lies between 0.0004 and 0.002.
  PlayerPrefs::SetFloat("rb_small", 1.0f);
  PlayerPrefs::SetFloat("rb_step", 1.0f);

  sdk::PlayerPrefRemoteInt i("rb_int", 3);
  EXPECT_EQ(i.Value(), c.wantInt);
  EXPECT_EQ(PlayerPrefs::HasKey("rb_int"), c.wantIntWritten);
  sdk::PlayerPrefRemoteInt big("rb_big", 0);
  EXPECT_EQ(big.Value(), c.wantIntWritten ? 2147483647 : 0);  // clamped, not wrapped
  sdk::PlayerPrefRemoteArrayInt arr("rb_arr", {9});
  EXPECT_EQ(arr.Value(), c.wantArray);
  EXPECT_FLOAT_EQ(sdk::PlayerPrefRemoteFloat("rb_small", 0).Value(), c.wantSmallStep);
  EXPECT_FLOAT_EQ(sdk::PlayerPrefRemoteFloat("rb_step", 0).Value(), c.wantBigStep);
  EXPECT_EQ(sdk::PlayerPrefRemoteBool("rb_bool", false).Value(), c.wantIntWritten);
  EXPECT_EQ(sdk::PlayerPrefRemoteString("rb_text", "local").Value(), c.wantIntWritten ? "remote" : "local");
  // No remote value: the stored value or the default, nothing written.
  sdk::PlayerPrefRemoteString none("rb_none", "d");
  EXPECT_EQ(none.Value(), "d");
  EXPECT_EQ(none.DefaultValueWhenEmpty(), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("rb_none"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteBackedTest,
    ::testing::Values(RemoteBackedCase{"Fetched", ConfigFetchStatus::Fetched, 12, {1, 2, 3}, 1.0f, 1.002f, true},
                      RemoteBackedCase{"FetchedFailCopiesAllButArrays", ConfigFetchStatus::FetchedFail, 12, {9}, 1.0f,
                                       1.002f, true},
                      RemoteBackedCase{"NotFetchedWritesNothing", ConfigFetchStatus::Fetching, 3, {9}, 1.0f, 1.0f,
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
