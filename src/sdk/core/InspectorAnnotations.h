/*
 * Turns enumeration names into pick lists and packs them, with property names, colours and button
 * labels, into small structs that are attached to reflected fields. An annotation's constructor
 * receives an EnumArg, which reduces a type name or a BuiltInEnumType to a string, and
 * EnumArg::List() builds the EnumList from it. That lookup runs while the annotation is being
 * constructed, so the enumeration must be resolvable by then, and a failed lookup yields a list
 * without names instead of an error. Properties to compare against are held by name only, so the
 * values behind them stay with whoever reads the annotation. The project record, date functions
 * and sample component at the end do not depend on the annotations.
 */
#pragma once
// The vocabulary of the SDK's inspector annotations and its editor records.
// Editor drawers read the annotations on fields when a developer edits
// templates and configuration assets; the running game neither makes nor
// reads them, so they carry data only: each one's parameters and stored
// members. EnumList, the enumeration-name lookup most of them build, and the
// small editor helpers are plain functions.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Script.h"

namespace sdk {

// ---- enumeration names ----

// An enumeration the annotations can name: its bare type name and members.
struct EnumTypeInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members; // in declaration order
  // The enumeration of that bare name (in this SDK only RemoteConfigKey), or
  // null.
  static const EnumTypeInfo *Find(const std::string &typeName);
};

// The name list of one enumeration, offering names for integer fields.
class EnumList {
public:
  // Also ends up in the error label: a list without values and with TypeName "Foo" answers
  // "ErrNotFound_Foo" to any value, which shows which lookup failed.
  std::string TypeName;
  // Absent and empty mean different things: absent says the enumeration was not resolved, while an
  // empty vector would be a resolved enumeration without members. Test the optional before reading
  // it.
  std::optional<std::vector<std::string>> Names;
  // Position links the two vectors, so sort, insert or erase in both together. With Names {"A",
  // "B"} and Values {0, 5}, value 5 sits at position 1 and is labelled "B", while value 3 gives
  // "ErrNotFound". If a value occurs twice, the first position wins and the later name can't be
  // reached by value.
  std::optional<std::vector<int>> Values; // parallel to Names
  bool Found = false;

  // Leaves Found false and both vectors absent, the same state as a failed lookup but with an
  // empty TypeName.
  EnumList() = default;
  // Resolves the enumeration by its bare name; not found leaves Names and
  // Values absent.
  explicit EnumList(const std::string &enumTypeName);
  // From a type (null: not found).
  explicit EnumList(const EnumTypeInfo *type);
  // prefix + "0" ... prefix + (take - 1), values 0 ... take - 1.
  EnumList(const std::string &prefix, int take);

  void Reload(const EnumTypeInfo *type);
  // The label of the first position holding `value`; "ErrNotFound" when none
  // does; "ErrNotFound_" + TypeName without values.
  std::string GetName(int value) const;
  // This and GetRawName forward to GetName(int), so all three return the same text, error labels
  // included; neither strips or formats anything. The static GetName is told apart by its extra
  // string argument.
  std::string GetNameString(int value) const { return GetName(value); }
  std::string GetRawName(int value) const { return GetName(value); }
  // True when a value appears twice.
  bool IsNotValid() const;
  // The label of `value` in the enumeration of that name, or "not found".
  static std::string GetName(const std::string &enumTypeName, int value);
};

// Single source for the enumeration families: each row pairs an enumerator with its number. The
// numbers feed ToUniversalKey, so renumbering a row changes every key derived from it, and two
// rows sharing a number would share keys. New rows need an unused number. The macro stays defined
// after this header, so other code can expand the same rows with its own X.
#define SDK_BUILT_IN_ENUM_TYPES(X)                                             \
  X(Quantity, -3)                                                              \
  X(GameMainEvent, -2)                                                         \
  X(GameActionEvent, -1)                                                       \
  X(NONE, 0)                                                                   \
  X(EffectEnum, 1)                                                             \
  X(ShopItemKey, 2)                                                            \
  X(MiscEnum, 3)                                                               \
  X(QuestEnum, 4)                                                              \
  X(AchievementEnum, 5)                                                        \
  X(AdsItemKey, 6)                                                             \
  X(RewardEnum, 7)                                                             \
  X(SortingEnum, 8)                                                            \
  X(SubscriptionKey, 9)                                                        \
  X(ProductSystemAction, 10)                                                   \
  X(ProductGameAction, 11)                                                     \
  X(ItemTypeEnum, 12)                                                          \
  X(InScreenPopupEnum, 13)                                                     \
  X(CustomGameCondition, 14)                                                   \
  X(ToggleEventEnum, 15)                                                       \
  X(SoundEnum, 16)                                                             \
  X(MusicEnum, 17)                                                             \
  X(GameRootButtonEnum, 18)                                                    \
  X(GameState, 19)                                                             \
  X(MiniPopEnum, 20)                                                           \
  X(NavigationEnum, 21)                                                        \
  X(NavigateDialogEnum, 22)                                                    \
  X(ToggleLink, 23)                                                            \
  X(ScreenEnum, 24)                                                            \
  X(PoolItemEnum, 25)                                                          \
  X(TextUpdateKey, 26)                                                         \
  X(DifficultyLevel, 27)                                                       \
  X(GameCheckerEnum, 28)                                                       \
  X(GlobalCallBackEnum, 29)                                                    \
  X(ParameterGameActionEnum, 30)                                               \
  X(CustomPlayerDataProperty, 31)                                              \
  X(CustomDailyDataProperty, 32)                                               \
  X(CustomWeeklyDataProperty, 33)                                              \
  X(CustomSessionDataProperty, 34)                                             \
  X(CustomWaveDataProperty, 35)                                                \
  X(GlobalError, 36)                                                           \
  X(SkillEnum, 37)                                                             \
  X(GameSaveKey, 38)                                                           \
  X(TutorialActionEnum, 39)                                                    \
  X(TutorialActionParam, 40)                                                   \
  X(TutorialEnableFlag, 41)                                                    \
  X(TutorialMiniAction, 42)                                                    \
  X(LogPlacement, 43)                                                          \
  X(LogItemType, 44)                                                           \
  X(RewardTypeFlag, 45)                                                        \
  X(RemoteConfigKey, 46)                                                       \
  X(TutorialSkipType, 47)                                                      \
  X(Shortcut, 48)                                                              \
  X(AnimationTriggerEnum, 49)                                                  \
  X(AnimationSequenceEnum, 50)                                                 \
  X(CustomProductEnum, 51)                                                     \
  X(CustomTimeSettingEnum, 52)                                                 \
  X(QuestTabEnum, 53)                                                          \
  X(UpgradeTabEnum, 54)                                                        \
  X(ShopTabEnum, 55)                                                           \
  X(TutorialButtonEnum, 56)                                                    \
  X(EventEnum, 57)                                                             \
  X(LocationEnum, 58)                                                          \
  X(GameLocationEnum, 59)                                                      \
  X(PlayMode, 60)                                                              \
  X(RandomItem, 61)                                                            \
  X(UnlockConditionEnum, 62)                                                   \
  X(AnimationSpriteSheetEnum, 63)                                              \
  X(CurveEnum, 64)                                                             \
  X(CustomTimeTick, 65)                                                        \
  X(UnlockEquipDataEnum, 66)                                                   \
  X(CongratulationEnum, 67)                                                    \
  X(ProductIndexEventEnum, 68)                                                 \
  X(CoolDownKey, 69)                                                           \
  X(GcCheckerEnum, 70)                                                         \
  X(CustomPlayerArrayIntProperty, 71)                                          \
  X(CustomDailyArrayIntProperty, 72)                                           \
  X(CustomWeeklyArrayIntProperty, 73)                                          \
  X(CustomSessionArrayIntProperty, 74)                                         \
  X(CustomWaveArrayIntProperty, 75)                                            \
  X(GameSaveArrayIntKey, 76)                                                   \
  X(InformEnum, 77)                                                            \
  X(SpriteListEnum, 78)                                                        \
  X(TutorialPopupKey, 79)                                                      \
  X(FrameworkSharedData, 80)                                                   \
  X(PlayerPrefEnum, 81)                                                        \
  X(GameSettingSharedData, 82)                                                 \
  X(FrameworkSharedObject, 83)                                                 \
  X(BuiltInAction, 84)                                                         \
  X(ActionLink, 85)                                                            \
  X(GameConditionMode, 86)                                                     \
  X(PlayerDataStock, 87)                                                       \
  X(CustomQuantity, 88)                                                        \
  X(SessionSharedString, 89)                                                   \
  X(RegisterAction, 90)                                                        \
  X(CustomDataEnumShortcut, 91)                                                \
  X(RandomLevelType, 92)                                                       \
  X(BuiltInValidEnum, 93)                                                      \
  X(ButtonPointAction, 94)                                                     \
  X(IntroduceEnum, 95)

// The SDK's enumeration families; an annotation taking one uses the member's
// name as the type name.
enum class BuiltInEnumType {
// Turns a row such as Quantity, -3 into the enumerator "Quantity = -3,". The comma left after the
// last row is legal in an enumerator list. The helper is undefined right after use, which keeps
// its name out of the files that include this header.
#define SDK_BUILT_IN_ENUM_MEMBER(n, v) n = v,
  SDK_BUILT_IN_ENUM_TYPES(SDK_BUILT_IN_ENUM_MEMBER)
#undef SDK_BUILT_IN_ENUM_MEMBER
};
// The parameter is an unnamed pointer whose type, not its value, selects the overload, so other
// enumerations can offer a function of the same name.
const std::vector<std::pair<BuiltInEnumType, const char *>> &
EngineEnumNames(BuiltInEnumType *);
// EnumArg builds a std::string directly from this result, so it has to be a valid terminated
// string for any value handed to EnumArg; a null pointer there would be undefined behaviour.
const char *ToString(BuiltInEnumType t);

// Chosen by the caller of IndexByBuiltInEnumAttribute and stored there unchanged.
enum class EnumFindBy { BuiltInEnumType = 0, Name = 1 };

struct BuiltInEnumTypeHelper {
  // index + type x 10000.
  static int ToUniversalKey(BuiltInEnumType builtInEnumType, int index) {
    // EffectEnum is 1, so index 25 gives 10025. Negative families work the same way: Quantity is
    // -3, so index 5 gives -29995. Keys are unique only while the index stays within 0 to 9999;
    // index 10000 of NONE would equal index 0 of EffectEnum. The range is not checked here.
    return index + static_cast<int>(builtInEnumType) * 10000;
  }
};

// ---- annotation bases ----

using AttributeValue =
    std::variant<std::monostate, bool, int, float, std::string>;

// The engine side's field annotation: attached to a reflected field with
// TypeBuilder::Attribute and read back with FieldInfo::Attribute<T>().
struct PropertyAttribute : engine::FieldAttribute {};

// Adds a label colour to the plain annotation. Derived constructors that don't assign LabelColor
// leave it at -1, which readers must treat as no colour rather than as a colour number.
struct QuernoPropertyAttribute : PropertyAttribute {
  int LabelColor = -1; // -1: none
};

// Common data of the button annotations: which methods to call and what to write on their buttons.
// The methods are plain names, so renaming a method in the annotated class does not update the
// annotation, and the compiler will not notice.
struct BaseButtonAttribute : PropertyAttribute {
  // A label belongs to the method at the same position. The constructor taking both lists stores
  // them as given without comparing lengths, so callers should pass equally long ones. The
  // declaration order matters too: the one-list constructor copies into MethodNames first and only
  // then moves the same argument into ButtonNames.
  std::vector<std::string> MethodNames, ButtonNames;
  BaseButtonAttribute(std::vector<std::string> methodNames,
                      std::vector<std::string> buttonNames)
      : MethodNames(std::move(methodNames)),
        ButtonNames(std::move(buttonNames)) {}
  // Labels default to the method names. The copy must happen before the move; members are
  // initialised in declaration order, so swapping the two fields would leave MethodNames copying
  // from a vector that has already been emptied.
  explicit BaseButtonAttribute(std::vector<std::string> methodNames)
      : MethodNames(methodNames), ButtonNames(std::move(methodNames)) {}
  // Wraps the name in a one-element vector and delegates, so "Open" gives MethodNames {"Open"} and
  // ButtonNames {"Open"}.
  explicit BaseButtonAttribute(const std::string &m1)
      : BaseButtonAttribute(std::vector<std::string>{m1}) {}
  // Two strings mean two methods, not a method and its label: "Save", "Load" makes two buttons,
  // each labelled with its own method name. Custom labels need the form with two vectors.
  BaseButtonAttribute(const std::string &m1, const std::string &m2)
      : BaseButtonAttribute(std::vector<std::string>{m1, m2}) {}
  BaseButtonAttribute(const std::string &m1, const std::string &m2,
                      const std::string &m3)
      : BaseButtonAttribute(std::vector<std::string>{m1, m2, m3}) {}
};

// Shared storage for the annotations that pick one of several lists by comparing a property with
// given values.
struct IndexAsEnumConditionBaseAttribute : QuernoPropertyAttribute {
  std::string PropertyToCheck;
  // Entries may mix types. A default-constructed entry holds std::monostate, the variant's first
  // alternative, and so compares equal to no bool, number or string.
  std::vector<AttributeValue> CompareValues;
  // The member has the same name as its type and hides it inside the struct, so the type must be
  // written sdk::EnumList here; the structs below that name a member EnumList need the same
  // qualification. Each slot is optional, so a position can stay without a list and the later ones
  // keep their index.
  std::vector<std::optional<sdk::EnumList>> EnumList;
};

// An enumeration argument: a type name or a built-in family.
struct EnumArg {
  // Looked up as it stands when List() is called; nothing here checks that such an enumeration
  // exists.
  std::string name;
  // A null pointer becomes an empty name, because constructing a std::string from null is
  // undefined. The conversion is implicit so that an annotation can be given a bare literal.
  EnumArg(const char *n) : name(n ? n : "") {}   // NOLINT: implicit by design
  EnumArg(std::string n) : name(std::move(n)) {} // NOLINT
  // Stores the text of the enumerator, so BuiltInEnumType::CurveEnum and the string "CurveEnum"
  // lead to the same lookup.
  EnumArg(BuiltInEnumType t) : name(ToString(t)) {} // NOLINT
  // Resolves the name anew on each call and returns an independent list. An unknown name still
  // gives an EnumList, only one without Names and Values.
  sdk::EnumList List() const { return sdk::EnumList(name); }
};

// ---- the IndexAsEnum family ----

// An integer field shown as a pick list of enumeration names.
struct IndexAsEnumAttribute : QuernoPropertyAttribute {
  // Positions follow the constructor's entries: {EffectEnum, NONE, CurveEnum} leaves slot 1 empty
  // and keeps CurveEnum at slot 2. An empty slot is not the same as a failed lookup, which fills
  // the slot with a list whose Names are absent, so readers have to check both levels.
  std::vector<std::optional<sdk::EnumList>> EnumList;
  // Only the constructor with three arguments takes this flag, and it has no default colour.
  // Passing just a type and true selects the two-argument form instead, where true converts to
  // colour 1, so always give the colour as well.
  bool Disable = false;
  IndexAsEnumAttribute(const EnumArg &type, int color = -1);
  // One list per entry; NONE leaves its slot empty.
  IndexAsEnumAttribute(const std::vector<BuiltInEnumType> &types,
                       int color = -1);
  // One list per entry; an empty name leaves its slot empty.
  IndexAsEnumAttribute(const std::vector<std::string> &typeNames,
                       int color = -1);
  // Shown but not editable when `disable`.
  IndexAsEnumAttribute(const EnumArg &type, bool disable, int color);
};

// Adds no data and inherits the constructors; being a type of its own, it can be requested
// separately through FieldInfo::Attribute<T>().
struct IndexAsEnumPelvoSdkAttribute : IndexAsEnumAttribute {
  using IndexAsEnumAttribute::IndexAsEnumAttribute;
};

struct ArrayElementTitlePelvoSdkAttribute : PropertyAttribute {
  std::string varName;
  explicit ArrayElementTitlePelvoSdkAttribute(std::string v)
      : varName(std::move(v)) {}
};

// The list is resolved once, in the constructor, and then kept by value inside the annotation.
struct ArrayElementIndexTitleAttribute2 : PropertyAttribute {
  sdk::EnumList enumList;
  explicit ArrayElementIndexTitleAttribute2(const EnumArg &type)
      : enumList(type.List()) {}
};

// A member path: one name or names joined with ".".
struct MemberPath {
  // Joined form of the path, so the parts {"data", "key"} are stored as "data.key". A consumer has
  // to split at the dots again to walk the members.
  std::string path;
  // Null becomes an empty path, for the same reason as in EnumArg.
  MemberPath(const char *n) : path(n ? n : "") {}    // NOLINT
  MemberPath(std::string n) : path(std::move(n)) {}  // NOLINT
  MemberPath(const std::vector<std::string> &parts); // NOLINT
};

struct ArrayElementIndexTitleAttribute : PropertyAttribute {
  std::string KeyVarName;
  sdk::EnumList EnumList;
  // Absent when no index member was given, which keeps that case distinct from an index path that
  // is an empty string.
  std::optional<std::string> IndexVarName;
  ArrayElementIndexTitleAttribute(
      const MemberPath &key, const EnumArg &type,
      const std::optional<MemberPath> &index = std::nullopt)
      : KeyVarName(key.path), EnumList(type.List()) {
    // Only the joined text is kept, so the annotation holds no reference to the caller's
    // MemberPath.
    if (index)
      IndexVarName = index->path;
  }
};

struct ArrayElementTitleByNameAttribute : PropertyAttribute {
  std::string KeyVarName;
  explicit ArrayElementTitleByNameAttribute(std::string k)
      : KeyVarName(std::move(k)) {}
};

// Has no colour argument, so LabelColor keeps its default.
struct IndexParam : QuernoPropertyAttribute {
  std::string IndexPropertyName;
  explicit IndexParam(std::string n) : IndexPropertyName(std::move(n)) {}
};

// The colour argument of the next four is not kept (LabelColor stays -1).
struct IndexAsEnumMultipleAttribute : IndexAsEnumConditionBaseAttribute {
  // The compare values come first and the property name last, while IndexAsEnumConditionAttribute
  // takes the property first. Mind this when changing a field from one annotation to the other.
  IndexAsEnumMultipleAttribute(std::vector<AttributeValue> compareValues,
                               const std::vector<std::string> &enumTypeNames,
                               std::string propertyToCheck, int color = -1);
};

struct IndexAsEnumMultipleNameAttribute : IndexAsEnumConditionBaseAttribute {
  // Prefixes and takes are the two arguments of the EnumList(prefix, take) constructor, supplied
  // as parallel lists: prefix "Item" with take 3 describes the names Item0, Item1 and Item2 for
  // the values 0, 1 and 2.
  IndexAsEnumMultipleNameAttribute(std::vector<AttributeValue> compareValues,
                                   const std::vector<std::string> &prefixes,
                                   const std::vector<int> &takes,
                                   std::string propertyToCheck, int color = -1);
};

// Does not derive from IndexAsEnumConditionBaseAttribute although it holds similar data, so code
// that handles the base type will not receive this one.
struct IndexAsEnumConditionAttribute : QuernoPropertyAttribute {
  std::string PropertyToCheck;
  std::vector<AttributeValue> CompareValues;
  // Plain lists rather than optional ones: a position can't be left empty, and an unresolved name
  // shows only in the list's own Found, Names and Values.
  std::vector<sdk::EnumList> EnumLists;
  IndexAsEnumConditionAttribute(std::string propertyToCheck,
                                std::vector<AttributeValue> compareValues,
                                const std::vector<std::string> &enumTypeNames,
                                int color = -1);
};

// Like IndexAsEnumConditionAttribute it stands apart from the shared condition base and uses plain
// lists, but its constructor takes the property name last.
struct IndexAsEnumFlagConditionAttribute : QuernoPropertyAttribute {
  std::vector<AttributeValue> CompareValues;
  std::vector<sdk::EnumList> EnumList;
  std::string PropertyToCheck;
  IndexAsEnumFlagConditionAttribute(
      std::vector<AttributeValue> compareValues,
      const std::vector<std::string> &enumTypeNames,
      std::string propertyToCheck, int color = -1);
};

// The integer is edited as a set of flags.
struct IndexAsEnumFlagAttribute : QuernoPropertyAttribute {
  sdk::EnumList EnumList;
  IndexAsEnumFlagAttribute(const EnumArg &type, int color = -1)
      : EnumList(type.List()) {
    // LabelColor belongs to a base class that offers no constructor for it, and an initialiser
    // list can't name a base's member, so it is assigned in the body.
    LabelColor = color;
  }
};
// As IndexAsEnumFlagAttribute, for an observable integer.
struct IntRxAsEnumFlagAttribute : IndexAsEnumFlagAttribute {
  using IndexAsEnumFlagAttribute::IndexAsEnumFlagAttribute;
};
// Derives directly from QuernoPropertyAttribute and not from the flag variants, so a search for
// IndexAsEnumFlagAttribute does not match it.
struct IntRxAsEnumAttribute : QuernoPropertyAttribute {
  sdk::EnumList EnumList;
  IntRxAsEnumAttribute(const EnumArg &type, int color = -1)
      : EnumList(type.List()) {
    LabelColor = color;
  }
};

// Carries no EnumList: the enumeration is not known when the annotation is built, only the name of
// the property that determines it.
struct IndexAsEnumFromPropertyAttribute : QuernoPropertyAttribute {
  std::string PropertyToCheck;
  explicit IndexAsEnumFromPropertyAttribute(std::string p)
      : PropertyToCheck(std::move(p)) {}
};

struct EditEnumPointAttribute : QuernoPropertyAttribute {
  int ValueIndex = 0;
  std::string PointPropertyName;
  EditEnumPointAttribute(int valueIndex, std::string pointPropertyName)
      : ValueIndex(valueIndex),
        PointPropertyName(std::move(pointPropertyName)) {}
};

struct IndexByBuiltInEnumAttribute : QuernoPropertyAttribute {
  std::string PropertyToCheck;
  // The type is qualified because the member hides it. The constructor requires a findBy argument
  // and overwrites this default.
  sdk::EnumFindBy EnumFindBy = sdk::EnumFindBy::BuiltInEnumType;
  IndexByBuiltInEnumAttribute(std::string propertyToCheck,
                              sdk::EnumFindBy findBy, int color = -1)
      : PropertyToCheck(std::move(propertyToCheck)), EnumFindBy(findBy) {
    LabelColor = color;
  }
};

// This and the next two are markers: they add no fields to the inherited LabelColor, so their
// presence on a field is the whole message.
struct IntStringAsEnumKeyAttribute : QuernoPropertyAttribute {};
struct DisplayStringAsLabelAttribute : QuernoPropertyAttribute {};
struct DisplayAsDisableAttribute : QuernoPropertyAttribute {};

// ---- layout and labels ----

struct InLineAttribute : PropertyAttribute {
  // Holds one to three names in argument order, depending on the constructor used. A trailing
  // number is the width: "x", "y", 40 gives the names {"x", "y"} and FirstElementWidth 40.
  std::vector<std::string> RelativePropertyNames;
  float FirstElementWidth = 0;
  explicit InLineAttribute(std::string a, float firstElementWidth = 0)
      : RelativePropertyNames{std::move(a)},
        FirstElementWidth(firstElementWidth) {}
  InLineAttribute(std::string a, std::string b, float firstElementWidth = 0)
      : RelativePropertyNames{std::move(a), std::move(b)},
        FirstElementWidth(firstElementWidth) {}
  InLineAttribute(std::string a, std::string b, std::string c,
                  float firstElementWidth = 0)
      : RelativePropertyNames{std::move(a), std::move(b), std::move(c)},
        FirstElementWidth(firstElementWidth) {}
};

struct LabelColorAttribute : PropertyAttribute {
  // Stored exactly as passed, without clamping. The constructor demands all three components,
  // unlike LabelHeaderAttribute, where each one left out falls back to 1.
  float R = 1, G = 1, B = 1;
  std::string AddName;
  LabelColorAttribute(float r, float g, float b, std::string addName = "")
      : R(r), G(g), B(b), AddName(std::move(addName)) {}
};

struct LabelHeaderAttribute : PropertyAttribute {
  std::string text;
  float R = 1, G = 1, B = 1;
  LabelHeaderAttribute(std::string t, float r = 1, float g = 1, float b = 1)
      : text(std::move(t)), R(r), G(g), B(b) {}
};

struct SplitHeaderAttribute : PropertyAttribute {};
struct ExposedScriptableObjectAttribute : PropertyAttribute {};

struct ConditionLabelAttribute : PropertyAttribute {
  std::string PropertyToCheck;
  std::vector<AttributeValue> Conditions;
  // Only the position in the two lists ties a label to a condition, and the constructor does not
  // compare their lengths.
  std::vector<std::string> Labels;
  ConditionLabelAttribute(std::string p, std::vector<AttributeValue> conditions,
                          std::vector<std::string> labels)
      : PropertyToCheck(std::move(p)), Conditions(std::move(conditions)),
        Labels(std::move(labels)) {}
};

// ---- buttons (they differ in the argument the drawer passes) ----

struct MyButtonAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
// Like its siblings it has no field for the argument itself, so the type alone distinguishes it.
// The inherited constructors keep their meaning: a second string is another method, never the
// value to pass.
struct MyButtonStringAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
struct MyButtonObjectAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
struct MyButtonVector3Attribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
struct MyButtonToggleAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
struct MyButtonFloatAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
// Stores no limits for the slider; an annotation that needs explicit bounds is
// MyButtonRangeAttribute, with From and To.
struct MyButtonFloatSliderAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};
struct MyButtonVector2IntAttribute : BaseButtonAttribute {
  using BaseButtonAttribute::BaseButtonAttribute;
};

struct MyButtonIntAttribute : BaseButtonAttribute {
  // Absent when the annotation was made through one of the inherited constructors, so check it
  // before use. When present it may still be an unresolved list.
  std::optional<sdk::EnumList> enumList;
  using BaseButtonAttribute::BaseButtonAttribute;
  // Pass a BuiltInEnumType or an explicit EnumArg to reach this form. A std::string as second
  // argument matches the inherited two-method constructor exactly, and a string literal converts
  // equally well to either parameter, which the compiler rejects as ambiguous.
  MyButtonIntAttribute(const std::string &method, const EnumArg &type)
      : BaseButtonAttribute(method), enumList(type.List()) {}
};

struct MyButtonIntParameterPresetAttribute : BaseButtonAttribute {
  std::string Prefix;
  // Preset values and Names are parallel in the enumeration form, one pair per member. The
  // explicit form stores what it is given without checking the lengths.
  std::vector<int> Parameter;
  std::vector<std::string> Names;
  MyButtonIntParameterPresetAttribute(const std::string &method,
                                      std::string prefix,
                                      std::vector<int> parameters,
                                      std::vector<std::string> names)
      : BaseButtonAttribute(method), Prefix(std::move(prefix)),
        Parameter(std::move(parameters)), Names(std::move(names)) {}
  // The enumeration's values and names.
  MyButtonIntParameterPresetAttribute(const std::string &method,
                                      const EnumArg &type);
};

struct MyButtonIntPageSelectAttribute : BaseButtonAttribute {
  // Names a member of the annotated object and is not resolved here. It is the last argument in
  // each constructor.
  std::string NameOfListOrCountProperty;
  MyButtonIntPageSelectAttribute(const std::string &method,
                                 std::string listOrCount)
      : BaseButtonAttribute(method),
        NameOfListOrCountProperty(std::move(listOrCount)) {}
  // The third string is the list or count property, whereas three strings given to
  // BaseButtonAttribute would be three methods.
  MyButtonIntPageSelectAttribute(const std::string &m1, const std::string &m2,
                                 std::string listOrCount)
      : BaseButtonAttribute(m1, m2),
        NameOfListOrCountProperty(std::move(listOrCount)) {}
  MyButtonIntPageSelectAttribute(std::vector<std::string> methods,
                                 std::string listOrCount)
      : BaseButtonAttribute(std::move(methods)),
        NameOfListOrCountProperty(std::move(listOrCount)) {}
  // Use this form for labels that differ from the method names; the other three reuse the method
  // names as labels.
  MyButtonIntPageSelectAttribute(std::vector<std::string> methods,
                                 std::vector<std::string> buttons,
                                 std::string listOrCount)
      : BaseButtonAttribute(std::move(methods), std::move(buttons)),
        NameOfListOrCountProperty(std::move(listOrCount)) {}
};

// Not a BaseButtonAttribute: it names no method, only two strings, with the one for the on state
// first.
struct MyButtonToggleSelfAttribute : PropertyAttribute {
  std::string WhenOn, WhenOff;
  MyButtonToggleSelfAttribute(std::string on, std::string off)
      : WhenOn(std::move(on)), WhenOff(std::move(off)) {}
};

// Has the same three fields as MyButtonIntParameterPresetAttribute but no method to call, and can
// be built only from an enumeration.
struct MyButtonToggleEnumSelfAttribute : PropertyAttribute {
  std::string Prefix;
  std::vector<int> Parameter;
  std::vector<std::string> Names;
  explicit MyButtonToggleEnumSelfAttribute(const EnumArg &type);
};

struct MyButtonRangeAttribute : BaseButtonAttribute {
  // Both ends are stored as passed, without ordering them.
  int From = 0, To = 0;
  std::vector<std::string> Names;
  std::string Prefix, Label;
  // Empty when the argument is omitted, so readers must not index it without checking the size.
  std::vector<int> Colors;
  // One method serves the whole range, so the base lists hold a single entry each, both equal to
  // the method name; texts for the individual values belong in Names.
  MyButtonRangeAttribute(int from, int to, const std::string &method,
                         std::vector<std::string> names, std::string prefix,
                         std::string label, std::vector<int> colors = {})
      : BaseButtonAttribute(method), From(from), To(to),
        Names(std::move(names)), Prefix(std::move(prefix)),
        Label(std::move(label)), Colors(std::move(colors)) {}
};

// A plain button list with the forms of BaseButtonAttribute.
struct ButtonInspectorList {
  // Declared in this order for the same copy-then-move reason as in BaseButtonAttribute. The
  // struct has no annotation base, so it is an ordinary value and can't stand in for a
  // PropertyAttribute.
  std::vector<std::string> MethodNames, ButtonNames;
  ButtonInspectorList(std::vector<std::string> methodNames,
                      std::vector<std::string> buttonNames)
      : MethodNames(std::move(methodNames)),
        ButtonNames(std::move(buttonNames)) {}
  explicit ButtonInspectorList(std::vector<std::string> methodNames)
      : MethodNames(methodNames), ButtonNames(std::move(methodNames)) {}
  explicit ButtonInspectorList(const std::string &m1)
      : ButtonInspectorList(std::vector<std::string>{m1}) {}
  ButtonInspectorList(const std::string &m1, const std::string &m2)
      : ButtonInspectorList(std::vector<std::string>{m1, m2}) {}
  ButtonInspectorList(const std::string &m1, const std::string &m2,
                      const std::string &m3)
      : ButtonInspectorList(std::vector<std::string>{m1, m2, m3}) {}
};

// ---- editor records ----

// A sample component of the conditional-field drawer.
class TestConditional : public engine::Script {
  ENGINE_OBJECT(TestConditional, engine::Script)
public:
  enum class AIState { None = 0, Idle = 1, Play = 2 };
  bool WanderAround = false;
  float WanderDistance = 5;
  AIState NextState = AIState::None;
  float IdleTime = 5;
  static void Reflect(engine::TypeBuilder<TestConditional> &t);
};

// The editor's project record. The keystore password is never written
// with it (it comes from the build's signing settings); the record is
// written under the data folder.
struct ProjectSettings {
  // Serves both as the default of projectSku and as the value IsNotCurrent() compares with, so
  // changing it changes which records count as not yet set up.
  static constexpr const char *kSampleSku = "com.company.sample";
  static constexpr const char *Path = "Assets/ProjectSettings.json";
  std::string projectSku = kSampleSku;
  std::string startSceneName = "Main";
  std::string levelEditorSceneName = "LevelEditor";
  std::string nameSpace = "Game";
  std::string keystorePassword = "keystore-password";
  std::string folder1 = "Assets/_Game", folder2 = "Assets/_Game";

  // True for a freshly constructed record, and false as soon as projectSku differs in any
  // character, since the comparison is exact and case-sensitive.
  bool IsNotCurrent() const { return projectSku == kSampleSku; }
  // Writes the record as JSON to <data folder>/Path; false (logged) on failure.
  bool SaveProjectSettings() const;
  static std::optional<ProjectSettings> LoadProjectSettings() {
    return std::nullopt;
  }
  static std::string GetKey(const std::string &, const std::string &) {
    return "";
  }
  // The registered type nameSpace::className, or null.
  static const engine::TypeInfo *GetType(const std::string &nameSpace,
                                         const std::string &className);
  static void Reflect(engine::TypeBuilder<ProjectSettings> &t);
};

// Doubles as a date for GetEpochDate, with the day in x and the year in z: {2, 1, 1970} is 2
// January 1970 and therefore day 1. Swapping x and z would give a different date, not an error.
struct Vector3Int {
  int x = 0, y = 0, z = 0;
};

// Stateless helpers. Truncation toward zero means 36 hours after the epoch is day 1 and 36 hours
// before it is day -1, while 12 hours before it is day 0, so day 0 spans almost two days. The form
// without arguments uses the local calendar date and the one with a time point uses the time
// itself, so the two can differ by a day around midnight.
struct SdkExtenstions {
  // Whole days from 1970-01-01 to today's local date.
  static int GetEpochDate();
  // Whole days from 1970-01-01 to the time, truncated toward zero.
  static int GetEpochDate(std::chrono::system_clock::time_point date);
  // The date with year v.z, month v.y and day v.x.
  static int GetEpochDate(Vector3Int v);
  static bool HasDuplicate(const std::vector<int> &list);
  // Takes the text by const reference and returns a new string, so the caller's string stays as it
  // was.
  static std::string LowercaseFirstLetter(const std::string &text);
  static void SetDirty(void *) {}
};

} // namespace sdk
