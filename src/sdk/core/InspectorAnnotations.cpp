/*
 * Builds the lookup data behind the inspector annotations: lists pairing enum names with values,
 * and the attributes that hold such lists for labels, conditions and button presets. An
 * attribute's constructor turns type names, built-in types or prefixes into EnumList objects,
 * which find their members through EnumTypeInfo::Find, so the lists are fixed from then on. An
 * unknown type is not an error here; its list just stays marked as not found. The rest saves the
 * project settings, looks up reflected types by namespace and class, and supplies small date,
 * duplicate and text helpers.
 */
#include "sdk/core/InspectorAnnotations.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "sdk/core/RemoteConfigKey.h"

namespace sdk {

// ---- EnumTypeInfo, EnumList ----

const EnumTypeInfo *EnumTypeInfo::Find(const std::string &typeName) {
  // Built once on the first call and kept until the program ends, so callers may hold the returned
  // pointer. RemoteConfigKey is the one type known by name; any other name gives null.
  static const EnumTypeInfo remoteConfigKey = [] {
    EnumTypeInfo e;
    e.name = "RemoteConfigKey";
    for (auto &[key, name] : engine::EnumNames<RemoteConfigKey>())
      e.members.emplace_back(name, static_cast<int>(key));
    return e;
  }();
  if (typeName == remoteConfigKey.name)
    return &remoteConfigKey;
  return nullptr;
}

EnumList::EnumList(const std::string &enumTypeName) : TypeName(enumTypeName) {
  Reload(EnumTypeInfo::Find(enumTypeName));
}

EnumList::EnumList(const EnumTypeInfo *type) {
  if (type)
    TypeName = type->name;
  Reload(type);
}

// Makes a list without a real enum: prefix "Slot" with take 3 gives Slot0, Slot1 and Slot2 with
// the values 0, 1 and 2. A take of zero or less gives an empty list that still counts as found.
EnumList::EnumList(const std::string &prefix, int take) : Found(true) {
  Names.emplace();
  Values.emplace();
  for (int i = 0; i < take; ++i) {
    Names->push_back(prefix + std::to_string(i));
    Values->push_back(i);
  }
}

// Names and Values are filled together, so the same index in both describes one member; GetName
// relies on this. A null type leaves both unset, which is how an unknown type differs from an enum
// without members.
void EnumList::Reload(const EnumTypeInfo *type) {
  if (!type)
    return;
  Found = true;
  Names.emplace();
  Values.emplace();
  for (auto &[name, value] : type->members) {
    Names->push_back(name);
    Values->push_back(value);
  }
}

// The two error texts tell the cases apart: with the type name appended, no list was loaded;
// without it, the list exists but lacks this value. When values repeat, the first member wins.
std::string EnumList::GetName(int value) const {
  if (!Values)
    return "ErrNotFound_" + TypeName;
  for (size_t i = 0; i < Values->size(); ++i)
    if ((*Values)[i] == value && Names && i < Names->size())
      return (*Names)[i];
  return "ErrNotFound";
}

// Two members sharing a value make the list invalid, since a value could then no longer be turned
// back into one certain name. A list that was never loaded isn't reported here.
bool EnumList::IsNotValid() const {
  return Values && SdkExtenstions::HasDuplicate(*Values);
}

std::string EnumList::GetName(const std::string &enumTypeName, int value) {
  sdk::EnumList list(enumTypeName);
  return list.Found ? list.GetName(value) : "not found";
}

// ---- BuiltInEnumType ----

const std::vector<std::pair<BuiltInEnumType, const char *>> &
EngineEnumNames(BuiltInEnumType *) {
  // The names are generated from the same macro list as the enumerators, so a type added there
  // gets its name without a second edit.
  static const std::vector<std::pair<BuiltInEnumType, const char *>> names{
#define SDK_BUILT_IN_ENUM_NAME(n, v) {BuiltInEnumType::n, #n},
      SDK_BUILT_IN_ENUM_TYPES(SDK_BUILT_IN_ENUM_NAME)
#undef SDK_BUILT_IN_ENUM_NAME
  };
  return names;
}

const char *ToString(BuiltInEnumType t) {
  // The null pointer only selects the EngineEnumNames overload for this enum and is never
  // dereferenced.
  for (auto &[v, n] : EngineEnumNames(static_cast<BuiltInEnumType *>(nullptr)))
    if (v == t)
      return n;
  return "";
}

// ---- annotations ----

MemberPath::MemberPath(const std::vector<std::string> &parts) {
  // The dot goes before each part except the first: {"a", "b", "c"} gives "a.b.c", and an empty
  // list gives an empty path.
  for (size_t i = 0; i < parts.size(); ++i)
    path += (i ? "." : "") + parts[i];
}

IndexAsEnumAttribute::IndexAsEnumAttribute(const EnumArg &type, int color) {
  LabelColor = color;
  EnumList.emplace_back(type.List());
}

IndexAsEnumAttribute::IndexAsEnumAttribute(
    const std::vector<BuiltInEnumType> &types, int color) {
  LabelColor = color;
  for (auto t : types) {
    // NONE still takes up a place, as an empty entry, so that later lists keep their positions:
    // {NONE, X} puts the list of X at index 1, not 0.
    if (t == BuiltInEnumType::NONE)
      EnumList.emplace_back(std::nullopt);
    else
      EnumList.emplace_back(EnumArg(t).List());
  }
}

IndexAsEnumAttribute::IndexAsEnumAttribute(
    const std::vector<std::string> &typeNames, int color) {
  LabelColor = color;
  for (auto &n : typeNames) {
    // An empty name plays the part that NONE has in the overload above. A name that is non-empty
    // but unknown gets a list that isn't found, not an empty entry. The sdk:: prefix is needed
    // because the member EnumList hides the type of the same name.
    if (n.empty())
      EnumList.emplace_back(std::nullopt);
    else
      EnumList.emplace_back(sdk::EnumList(n));
  }
}

IndexAsEnumAttribute::IndexAsEnumAttribute(const EnumArg &type, bool disable,
                                           int color)
    : IndexAsEnumAttribute(type, color) {
  Disable = disable;
}

IndexAsEnumMultipleAttribute::IndexAsEnumMultipleAttribute(
    std::vector<AttributeValue> compareValues,
    const std::vector<std::string> &enumTypeNames, std::string propertyToCheck,
    int /*color*/) {
  CompareValues = std::move(compareValues);
  for (auto &n : enumTypeNames)
    EnumList.emplace_back(sdk::EnumList(n));
  PropertyToCheck = std::move(propertyToCheck);
}

IndexAsEnumMultipleNameAttribute::IndexAsEnumMultipleNameAttribute(
    std::vector<AttributeValue> compareValues,
    const std::vector<std::string> &prefixes, const std::vector<int> &takes,
    std::string propertyToCheck, int /*color*/) {
  CompareValues = std::move(compareValues);
  // Prefixes and takes are paired by position and the shorter list sets the end: three prefixes
  // with two takes give two lists.
  for (size_t i = 0; i < prefixes.size() && i < takes.size(); ++i)
    EnumList.emplace_back(sdk::EnumList(prefixes[i], takes[i]));
  PropertyToCheck = std::move(propertyToCheck);
}

IndexAsEnumConditionAttribute::IndexAsEnumConditionAttribute(
    std::string propertyToCheck, std::vector<AttributeValue> compareValues,
    const std::vector<std::string> &enumTypeNames, int /*color*/)
    : PropertyToCheck(std::move(propertyToCheck)),
      CompareValues(std::move(compareValues)) {
  for (auto &n : enumTypeNames)
    EnumLists.emplace_back(n);
}

IndexAsEnumFlagConditionAttribute::IndexAsEnumFlagConditionAttribute(
    std::vector<AttributeValue> compareValues,
    const std::vector<std::string> &enumTypeNames, std::string propertyToCheck,
    int /*color*/)
    : CompareValues(std::move(compareValues)),
      PropertyToCheck(std::move(propertyToCheck)) {
  for (auto &n : enumTypeNames)
    EnumList.emplace_back(n);
}

// Parameter and Names are copied from one list, so entry i of Names labels entry i of Parameter.
// If the type isn't found, neither is assigned.
MyButtonIntParameterPresetAttribute::MyButtonIntParameterPresetAttribute(
    const std::string &method, const EnumArg &type)
    : BaseButtonAttribute(method) {
  sdk::EnumList list = type.List();
  if (list.Values)
    Parameter = *list.Values;
  if (list.Names)
    Names = *list.Names;
}

MyButtonToggleEnumSelfAttribute::MyButtonToggleEnumSelfAttribute(
    const EnumArg &type) {
  sdk::EnumList list = type.List();
  if (list.Values)
    Parameter = *list.Values;
  if (list.Names)
    Names = *list.Names;
}

// ---- TestConditional ----

ENGINE_ENUM(TestConditional::AIState, {TestConditional::AIState::None, "None"},
            {TestConditional::AIState::Idle, "Idle"},
            {TestConditional::AIState::Play, "Play"})

void TestConditional::Reflect(engine::TypeBuilder<TestConditional> &t) {
  // The conditional-field sample: the drawer labels the distance by the
  // wander switch and the idle time by the next state.
  t.Field("WanderAround", &TestConditional::WanderAround)
      .Attribute(LabelHeaderAttribute("Wandering", 0.4f, 0.8f, 1))
      .Field("WanderDistance", &TestConditional::WanderDistance)
      .Attribute(ConditionLabelAttribute("WanderAround", {true, false},
                                         {"Wander distance", "(unused)"}))
      .Field("NextState", &TestConditional::NextState)
      .Field("IdleTime", &TestConditional::IdleTime)
      .Attribute(ConditionLabelAttribute(
          "NextState",
          {static_cast<int>(AIState::Idle), static_cast<int>(AIState::Play)},
          {"Idle time", "Time before play"}));
}

// ---- ProjectSettings ----

void ProjectSettings::Reflect(engine::TypeBuilder<ProjectSettings> &t) {
  // keystorePassword is left out on purpose: a secret is never written to the
  // project file.
  t.Field("projectSku", &ProjectSettings::projectSku)
      .Field("startSceneName", &ProjectSettings::startSceneName)
      .Field("levelEditorSceneName", &ProjectSettings::levelEditorSceneName)
      .Field("nameSpace", &ProjectSettings::nameSpace)
      .Field("folder1", &ProjectSettings::folder1)
      .Field("folder2", &ProjectSettings::folder2);
}

bool ProjectSettings::SaveProjectSettings() const {
  std::string file = engine::Application::persistentDataPath() + "/" + Path;
  // The error code keeps create_directories from throwing. It isn't examined, because a folder
  // that could not be made shows up as a failed write just below, with its reason logged.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(),
                                      ec);
  std::string why;
  if (!engine::WriteFileAtomic(
          file,
          engine::DumpJsonText(
              engine::FieldTraits<ProjectSettings>::Write(*this), 2),
          &why)) {
    engine::Debug::LogError("ProjectSettings: " + file +
                            " could not be written: " + why);
    return false;
  }
  return true;
}

// The registry is searched by the bare class name, so the namespace is checked afterwards against
// the demangled C++ name. "sdk" with "ForceUpdate" must match "sdk::ForceUpdate" in full;
// otherwise the result is null.
const engine::TypeInfo *ProjectSettings::GetType(const std::string &nameSpace,
                                                 const std::string &className) {
  const engine::TypeInfo *t = engine::TypeRegistry::Find(className);
  if (!t)
    return nullptr;
  int status = 0;
  // The demangler allocates its result with malloc, so the text is copied into full before free
  // releases it. On failure the pointer is null, which free accepts.
  char *d = abi::__cxa_demangle(t->cppType.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && d ? d : "";
  std::free(d);
  return full == nameSpace + "::" + className ? t : nullptr;
}

// ---- SdkExtenstions ----

int SdkExtenstions::GetEpochDate() {
  // Takes the calendar date in local time, so the number changes at local midnight, while the
  // time_point overload counts UTC days. At 01:00 on 2 January 1970 in a zone seven hours ahead of
  // UTC, this gives 1 and the other gives 0. tm_mon counts from 0 and tm_year from 1900, hence the
  // two corrections.
  std::time_t now = std::chrono::system_clock::to_time_t(engine::Time::Now());
  std::tm local{};
  localtime_r(&now, &local);
  return GetEpochDate(
      Vector3Int{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900});
}

int SdkExtenstions::GetEpochDate(std::chrono::system_clock::time_point date) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::days>(date.time_since_epoch())
          .count());
}

// The vector holds day, month and year in x, y and z: {1, 2, 1970} is 1 February 1970 and gives
// 31. The month must be 1 to 12, as the conversion to days is unspecified outside that range.
int SdkExtenstions::GetEpochDate(Vector3Int v) {
  using namespace std::chrono;
  sys_days d = year_month_day{year{v.z}, month{static_cast<unsigned>(v.y)},
                              day{static_cast<unsigned>(v.x)}};
  return static_cast<int>(d.time_since_epoch().count());
}

bool SdkExtenstions::HasDuplicate(const std::vector<int> &list) {
  std::set<int> seen;
  // insert reports false when the value is already there, so {3, 5, 3} stops at the second 3.
  // Empty and one-element lists give false.
  for (int v : list)
    if (!seen.insert(v).second)
      return true;
  return false;
}

std::string SdkExtenstions::LowercaseFirstLetter(const std::string &text) {
  if (text.empty())
    return text;
  std::string out = text;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can become. Only the first byte changes: "MaxLevel" becomes "maxLevel".
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

ENGINE_REGISTER(TestConditional)

} // namespace sdk
