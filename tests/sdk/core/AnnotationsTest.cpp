// The inspector annotations' enumeration lists, the universal key, the date
// helpers and the project record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"
#include "SdkFixture.h"
#include "engine/core/FileIO.h"
#include "sdk/core/InspectorAnnotations.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigKey.h"

namespace {

using sdk::BuiltInEnumType;
using sdk::EnumList;

// Every row here resolves to one table of key names, reached through the instance form, the static
// form and the built-in family argument.
TEST(EnumListTest, RemoteConfigKeyIsFoundByItsBareName) {
  EnumList list("RemoteConfigKey");
  ASSERT_TRUE(list.Found);
  ASSERT_TRUE(list.Names && list.Values);
  // The expected size is read from the enum's own name table, so adding a key needs no change
  // here.
  EXPECT_EQ(list.Names->size(), engine::EnumNames<sdk::RemoteConfigKey>().size());
  // The argument is the key's numeric value, not its position in the list, so values may have gaps
  // and a gap answers with an error text instead of a neighbour's name.
  EXPECT_EQ(list.GetName(1), "interstitial_time_gap");
  EXPECT_EQ(list.GetName(420), "force_update");
  EXPECT_EQ(list.GetName(16), "ErrNotFound"); // no key has 16
  EXPECT_FALSE(list.IsNotValid());
  EXPECT_EQ(EnumList::GetName("RemoteConfigKey", 324), "remote_level_data");
  // Built-in families are looked up by their names; only RemoteConfigKey
  // resolves.
  EXPECT_TRUE(
      EnumList(sdk::EnumArg(BuiltInEnumType::RemoteConfigKey).List()).Found);
  EXPECT_FALSE(sdk::EnumArg(BuiltInEnumType::PlayerPrefEnum).List().Found);
}

TEST(EnumListTest, AnUnknownNameIsNotFound) {
  EnumList list("NoSuchEnum");
  EXPECT_FALSE(list.Found);
  EXPECT_FALSE(list.Names.has_value());
  // A miss has three texts: plain ErrNotFound when the list exists but the value does not,
  // ErrNotFound_ plus the list name when the list itself is unknown, and "not found" from the
  // static form.
  EXPECT_EQ(list.GetName(0), "ErrNotFound_NoSuchEnum");
  EXPECT_EQ(EnumList::GetName("NoSuchEnum", 0), "not found");
  // IsNotValid does not report an unknown list, so a caller must look at Found for that.
  EXPECT_FALSE(list.IsNotValid());
}

TEST(EnumListTest, PrefixListsAndDuplicates) {
  // A prefix and a count build a list without any enum behind it: 3 gives the numbers 0, 1 and 2
  // appended to the prefix.
  EnumList lv("Lv", 3);
  EXPECT_TRUE(lv.Found);
  EXPECT_EQ(*lv.Names, (std::vector<std::string>{"Lv0", "Lv1", "Lv2"}));
  EXPECT_EQ(lv.GetName(2), "Lv2");
  // Turns the values 0, 1, 2 into 0, 1, 0. A repeated value is what makes the list invalid,
  // because one number would then stand for two names.
  lv.Values->back() = 0;
  EXPECT_TRUE(lv.IsNotValid());
}

TEST(AnnotationTest, BuiltInFamiliesAndTheUniversalKey) {
  // The null pointer is never a value here; its type alone selects the name table of this enum.
  EXPECT_EQ(
      sdk::EngineEnumNames(static_cast<BuiltInEnumType *>(nullptr)).size(),
      99u);
  // The lowest number checked is -3 and the highest 95, which spans 99 values and agrees with the
  // 99 names counted above. Inserting a family in the middle would shift the numbers after it.
  EXPECT_EQ(static_cast<int>(BuiltInEnumType::Quantity), -3);
  EXPECT_EQ(static_cast<int>(BuiltInEnumType::RemoteConfigKey), 46);
  EXPECT_EQ(static_cast<int>(BuiltInEnumType::PlayerPrefEnum), 81);
  EXPECT_EQ(static_cast<int>(BuiltInEnumType::IntroduceEnum), 95);
  EXPECT_STREQ(sdk::ToString(BuiltInEnumType::GameActionEvent),
               "GameActionEvent");
  // The family number and the index are packed into one integer: 46 * 10000 + 7 = 460007.
  EXPECT_EQ(sdk::BuiltInEnumTypeHelper::ToUniversalKey(
                BuiltInEnumType::RemoteConfigKey, 7),
            460007);
}

TEST(AnnotationTest, TheIndexAsEnumFormsKeepTheirSlots) {
  // NONE leaves an empty slot instead of being dropped, so position 1 in the arguments is still
  // position 1 in EnumList.
  sdk::IndexAsEnumAttribute byTypes(
      {BuiltInEnumType::RemoteConfigKey, BuiltInEnumType::NONE}, 3);
  ASSERT_EQ(byTypes.EnumList.size(), 2u);
  EXPECT_TRUE(byTypes.EnumList[0] && byTypes.EnumList[0]->Found);
  EXPECT_FALSE(byTypes.EnumList[1].has_value());
  EXPECT_EQ(byTypes.LabelColor, 3);
  // An empty name plays the part of NONE in the form that takes names.
  sdk::IndexAsEnumAttribute byNames(
      std::vector<std::string>{"", "RemoteConfigKey"});
  EXPECT_FALSE(byNames.EnumList[0].has_value());
  EXPECT_TRUE(byNames.EnumList[1].has_value());
  sdk::IndexAsEnumPelvoSdkAttribute disabled("RemoteConfigKey", true, 2);
  EXPECT_TRUE(disabled.Disable);
  EXPECT_EQ(disabled.LabelColor, 2);
  // These forms take a colour they do not keep.
  sdk::IndexAsEnumMultipleNameAttribute multi({1, std::string("x")}, {"A", "B"},
                                              {2, 1}, "mode", 5);
  EXPECT_EQ(multi.LabelColor, -1);
  ASSERT_EQ(multi.EnumList.size(), 2u);
  EXPECT_EQ(multi.EnumList[1]->GetName(0), "B0");
  // The path parts are joined with dots, and the enum name is not mistaken for an index variable.
  sdk::ArrayElementIndexTitleAttribute title(
      std::vector<std::string>{"data", "key"}, "RemoteConfigKey");
  EXPECT_EQ(title.KeyVarName, "data.key");
  EXPECT_FALSE(title.IndexVarName.has_value());
  // The second argument names an enum, not a text prefix: Prefix stays empty and Parameter gets
  // one entry per key.
  sdk::MyButtonIntParameterPresetAttribute preset("Pick", "RemoteConfigKey");
  EXPECT_EQ(preset.Prefix, "");
  EXPECT_EQ(preset.Parameter.size(), engine::EnumNames<sdk::RemoteConfigKey>().size());
  EXPECT_EQ(preset.MethodNames, std::vector<std::string>{"Pick"});
  sdk::MyButtonAttribute buttons("A", "B");
  EXPECT_EQ(buttons.ButtonNames, (std::vector<std::string>{"A", "B"}));
}

TEST(AnnotationTest, EpochDays) {
  using namespace std::chrono;
  // The vector holds day, month, year in that order, so {2, 1, 1970} is 2 January, one day after
  // the epoch.
  EXPECT_EQ(sdk::SdkExtenstions::GetEpochDate(sdk::Vector3Int{2, 1, 1970}), 1);
  EXPECT_EQ(sdk::SdkExtenstions::GetEpochDate(sys_days{year{1970} / 1 / 2}), 1);
  EXPECT_EQ(
      sdk::SdkExtenstions::GetEpochDate(system_clock::time_point{} - hours{5}),
      0); // truncated toward zero
  // -25 hours is -1.04 days and truncates to -1; rounding down would give -2 here and -1 for the
  // five hours above.
  EXPECT_EQ(
      sdk::SdkExtenstions::GetEpochDate(system_clock::time_point{} - hours{25}),
      -1);
  // 30 years of 365 days are 10950, plus the seven leap days from 1972 to 1996.
  EXPECT_EQ(sdk::SdkExtenstions::GetEpochDate(sdk::Vector3Int{1, 1, 2000}),
            10957);
  EXPECT_TRUE(sdk::SdkExtenstions::HasDuplicate({1, 2, 1}));
  EXPECT_FALSE(sdk::SdkExtenstions::HasDuplicate({1, 2, 3}));
  EXPECT_EQ(sdk::SdkExtenstions::LowercaseFirstLetter("Level"), "level");
  EXPECT_EQ(sdk::SdkExtenstions::LowercaseFirstLetter(""), "");
}

class ProjectSettingsTest : public SdkTest {};

TEST_F(ProjectSettingsTest,
       TheRecordIsSavedUnderTheDataFolderWithoutThePassword) {
  sdk::ProjectSettings settings;
  EXPECT_TRUE(settings.IsNotCurrent());
  settings.projectSku = "com.kravel.bookoflevels";
  EXPECT_FALSE(settings.IsNotCurrent());
  settings.keystorePassword = "hunter2";
  ASSERT_TRUE(settings.SaveProjectSettings());
  std::string text;
  ASSERT_TRUE(
      engine::ReadFile((dataDir / sdk::ProjectSettings::Path).string(), text));
  auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j["projectSku"], "com.kravel.bookoflevels");
  EXPECT_EQ(j["startSceneName"], "Main");
  EXPECT_FALSE(j.contains("keystorePassword"));
  // Searching the raw text also catches the password if it were written under another member name.
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  // The addresses are compared, so the lookup must return the registered type object itself, and
  // both the namespace and the type name have to match.
  EXPECT_EQ(sdk::ProjectSettings::GetType("sdk", "Kernel"),
            &sdk::Kernel::StaticType());
  EXPECT_EQ(sdk::ProjectSettings::GetType("game", "Kernel"), nullptr);
  EXPECT_EQ(sdk::ProjectSettings::GetType("sdk", "NoSuchType"), nullptr);
}

} // namespace
