// Inspector annotations attached to reflected fields: the SDK's own sample
// component carries them in its type registration, and a type builder keeps
// each field's annotations in order, found by kind or by a base kind.
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "sdk/core/InspectorAnnotations.h"

namespace {

// Checks field annotations from two sides: those of a type already in the registry, found by name,
// and those attached by hand to this small struct through a type builder. In both, a field is
// looked up first and then asked for an annotation by kind, which gives a null pointer when it has
// none.
struct Sample {
  int key = 0;
  int other = 0;
};

TEST(FieldAttributesTest, TheConditionalSampleLabelsItsFieldsByTheirSwitches) {
  const engine::TypeInfo *type = engine::TypeRegistry::Find("TestConditional");
  ASSERT_NE(type, nullptr);
  auto *distance = type->FindField("WanderDistance");
  ASSERT_NE(distance, nullptr);
  auto *label = distance->Attribute<sdk::ConditionLabelAttribute>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->PropertyToCheck, "WanderAround");
  EXPECT_EQ(label->Labels,
            (std::vector<std::string>{"Wander distance", "(unused)"}));
  ASSERT_EQ(label->Conditions.size(), 2u);
  // std::get throws if the condition holds another type, so this also checks that a bool was
  // stored.
  EXPECT_EQ(std::get<bool>(label->Conditions[0]), true);
  EXPECT_EQ(distance->Attribute<sdk::LabelHeaderAttribute>(), nullptr);

  auto *header =
      type->FindField("WanderAround")->Attribute<sdk::LabelHeaderAttribute>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text, "Wandering");
  // NextState carries nothing itself: the annotation sits on the dependent field, IdleTime, and
  // refers to its switch by name.
  EXPECT_TRUE(type->FindField("NextState")->attributes.empty());
  auto *idle =
      type->FindField("IdleTime")->Attribute<sdk::ConditionLabelAttribute>();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->PropertyToCheck, "NextState");
  EXPECT_EQ(std::get<int>(idle->Conditions[1]), 2); // AIState::Play
}

TEST(FieldAttributesTest, AnnotationsBelongToTheFieldDeclaredBeforeThem) {
  engine::TypeInfo info;
  info.name = "Sample";
  engine::TypeBuilder<Sample> t(info);
  // No field has been declared yet, so there is nothing to attach to and the builder throws. The
  // same builder must still work afterwards.
  EXPECT_THROW(t.Attribute(sdk::SplitHeaderAttribute{}), std::logic_error);
  // Each Attribute call applies to the latest Field, so key gets three annotations, two of them of
  // the same kind, and other gets none.
  t.Field("key", &Sample::key)
      .Attribute(sdk::LabelColorAttribute(1, 0, 0, "red"))
      .Attribute(sdk::IndexAsEnumAttribute("RemoteConfigKey", 3))
      .Attribute(sdk::IndexAsEnumAttribute("NoSuchEnum"))
      .Field("other", &Sample::other);
  ASSERT_EQ(info.fields.size(), 2u);
  EXPECT_EQ(info.fields[0].attributes.size(), 3u);
  EXPECT_TRUE(info.fields[1].attributes.empty());
  // The first of a kind, also when asked for by its base.
  auto *asEnum = info.fields[0].Attribute<sdk::IndexAsEnumAttribute>();
  ASSERT_NE(asEnum, nullptr);
  ASSERT_EQ(asEnum->EnumList.size(), 1u);
  ASSERT_TRUE(asEnum->EnumList[0]);
  EXPECT_TRUE(asEnum->EnumList[0]->Found);
  EXPECT_EQ(asEnum->EnumList[0]->GetName(7), "show_banner_enable");
  // The colour annotation was added first, yet the lookup by base must return the same object as
  // the lookup by kind. Its LabelColor of 3 comes from the first enum annotation's second
  // argument.
  auto *base = info.fields[0].Attribute<sdk::QuernoPropertyAttribute>();
  EXPECT_EQ(base, asEnum);
  EXPECT_EQ(base->LabelColor, 3);
  EXPECT_EQ(info.fields[1].Attribute<sdk::PropertyAttribute>(), nullptr);
}

} // namespace
