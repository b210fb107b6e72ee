/*
 * Links step outcomes to conditional actions in two independent ways. CheckTweenCondition pushes:
 * Start hands each assigned source a callback, and m_Valid then holds the last outcome any of them
 * reported. ConditionTween pulls: Awake resolves a component and a field by name, and each
 * PlayAction reads that field afresh, compares it with the configured value and starts one of two
 * action lists. When the field cannot be resolved or the comparison does not suit its type, the
 * stored m_Condition decides instead.
 */
#include "sequence/CheckTweenCondition.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/OnClickRunTween.h"
#include "sequence/OnClickWithCondition.h"
#include "sequence/OneTimeTween.h"
#include "sequence/OptionalAdsNoTween.h"

namespace game {

ENGINE_ENUM(ConditionType, {ConditionType::Bool, "Bool"}, {ConditionType::Int, "Int"}, {ConditionType::String, "String"})
ENGINE_ENUM(ComparisonType, {ComparisonType::Equals, "Equals"}, {ComparisonType::NotEquals, "NotEquals"},
            {ComparisonType::GreaterThan, "GreaterThan"}, {ComparisonType::LessThan, "LessThan"},
            {ComparisonType::GreaterOrEqual, "GreaterOrEqual"}, {ComparisonType::LessOrEqual, "LessOrEqual"},
            {ComparisonType::Contains, "Contains"}, {ComparisonType::StartsWith, "StartsWith"},
            {ComparisonType::EndsWith, "EndsWith"})

void CheckTweenCondition::Start() {
  // The callbacks outlive this call, so they capture a Ref and test it before use; a report
  // arriving after the gate is gone is then ignored.
  engine::Ref<CheckTweenCondition> gate = this;
  auto install = [gate](ConditionSource* source) {
    source->AssignConditionReport([gate](bool v) {
      if (gate) gate->SetCondition(v);
    });
  };
  if (m_OnClickCondition) install(m_OnClickCondition.get());
  if (m_OnClickRunTween) install(m_OnClickRunTween.get());
  if (m_DragObject) {
    // m_DragObject is declared as a plain InteractiveItem, so whether it can report an outcome is
    // only known at run time; one that cannot is logged and leaves the gate without that source.
    auto* source = dynamic_cast<ConditionSource*>(m_DragObject.get());
    if (source) {
      engine::Ref<CheckTweenCondition> self = this;
      source->AssignConditionReport([self](bool v) {
        if (self) self->SetCondition(v);
      });
    } else {
      SimpleLog::LogError("CheckTweenCondition on '" + GetName() + "': field m_DragObject names a " +
                          m_DragObject->GetType().name + ", which reports no outcome");
    }
  }
  if (m_OneTimeTween) install(m_OneTimeTween.get());
  if (m_OptionalAds) install(m_OptionalAds.get());
}

void CheckTweenCondition::Reflect(engine::TypeBuilder<CheckTweenCondition>& t) {
  t.Field("m_Valid", &CheckTweenCondition::m_Valid)
      .Field("m_ExecuteTween", &CheckTweenCondition::m_ExecuteTween)
      .Field("m_DragObject", &CheckTweenCondition::m_DragObject)
      .Field("m_OnClickCondition", &CheckTweenCondition::m_OnClickCondition)
      .Field("m_OnClickRunTween", &CheckTweenCondition::m_OnClickRunTween)
      .Field("m_OneTimeTween", &CheckTweenCondition::m_OneTimeTween)
      .Field("m_OptionalAds", &CheckTweenCondition::m_OptionalAds)
      .Field("count", &CheckTweenCondition::count)
      .Method("SetCondition", &CheckTweenCondition::SetCondition)
      .Method("SetCondition2", &CheckTweenCondition::SetCondition2);
}

// Resolves in stages, returning at the first one that fails. m_UseRuntimeValue turns true only at
// the very end, so it implies that both the component and the field were found; any earlier return
// leaves m_Condition in charge.
void ConditionTween::Awake() {
  m_ListTweenOnTrue.clear();
  m_ListTweenOnFalse.clear();
  for (auto* a : HolderActions(m_TrueCondition.get())) m_ListTweenOnTrue.emplace_back(a);
  for (auto* a : HolderActions(m_FalseCondition.get())) m_ListTweenOnFalse.emplace_back(a);
  m_UseRuntimeValue = false;
  m_RuntimeComponent = nullptr;
  m_RuntimeField.clear();
  if (!conditionSource || componentName.empty() || fieldName.empty()) return;
  const engine::TypeInfo* type = engine::TypeRegistry::Find(componentName);
  // The type must be registered as a component type before it can be used for the lookup on the
  // source object.
  engine::Component* c = type && type->isComponent ? conditionSource->GetComponent(*type) : nullptr;
  if (!c) return;
  m_RuntimeComponent = c;
  // Searches the component's actual type, not the type found by componentName.
  if (!c->GetType().FindField(fieldName)) return;
  m_RuntimeField = fieldName;
  m_UseRuntimeValue = true;
}

namespace {
// Compares two values with the six ordering operators. `applies` tells a real false from an
// operator that has no meaning here: 3 GreaterThan 5 returns false with applies true, while
// Contains returns false with applies false, and the caller then falls back.
template <typename T>
bool Ordered(ComparisonType c, const T& v, const T& w, bool& applies) {
  applies = true;
  switch (c) {
    case ComparisonType::Equals: return v == w;
    case ComparisonType::NotEquals: return v != w;
    case ComparisonType::GreaterThan: return v > w;
    case ComparisonType::LessThan: return v < w;
    case ComparisonType::GreaterOrEqual: return v >= w;
    case ComparisonType::LessOrEqual: return v <= w;
    default: applies = false; return false;
  }
}
}  // namespace

// Tries the live field first and m_Condition last. The configured conditionType must match the
// field's C++ type exactly: an Int condition on a float field, for example, matches no branch and
// yields m_Condition.
bool ConditionTween::GetConditionValue() const {
  engine::Component* c = m_RuntimeComponent.get();
  // Looked up again on every call, so a component that has gone since Awake leads to the fallback
  // and not to a read through a null pointer.
  const engine::FieldInfo* field = c ? c->GetType().FindField(m_RuntimeField) : nullptr;
  if (!m_UseRuntimeValue || !field) return m_Condition;
  if (engine::GetFieldJson(*c, m_RuntimeField).is_null()) return false;  // an empty reference
  bool applies = false;
  bool result = false;
  if (conditionType == ConditionType::Bool && field->type == typeid(bool)) {
    bool v = *engine::GetFieldValue<bool>(*c, m_RuntimeField);
    // Any comparison other than Equals is treated as NotEquals for a bool, so this branch never
    // reaches the fallback.
    return comparisonType == ComparisonType::Equals ? v == boolValue : v != boolValue;
  }
  if (conditionType == ConditionType::Int && field->type == typeid(int)) {
    int v = *engine::GetFieldValue<int>(*c, m_RuntimeField);
    result = Ordered(comparisonType, v, intValue, applies);
    if (applies) return result;
  } else if (conditionType == ConditionType::String && field->type == typeid(std::string)) {
    std::string v = *engine::GetFieldValue<std::string>(*c, m_RuntimeField);
    // Text supports equality and substring tests only; the ordering operators leave the switch and
    // end at m_Condition. An empty stringValue makes Contains, StartsWith and EndsWith true for
    // any text.
    switch (comparisonType) {
      case ComparisonType::Equals: return v == stringValue;
      case ComparisonType::NotEquals: return v != stringValue;
      case ComparisonType::Contains: return v.find(stringValue) != std::string::npos;
      case ComparisonType::StartsWith: return v.starts_with(stringValue);
      case ComparisonType::EndsWith: return v.ends_with(stringValue);
      default: break;
    }
  }
  return m_Condition;
}

void ConditionTween::PlayAction() {
  // Both holders are required even though only one list is started, so a one-sided condition still
  // needs a second holder, which may have no actions.
  if (!m_TrueCondition || !m_FalseCondition) {
    SimpleLog::LogError("ConditionTween: m_TrueCondition or m_FalseCondition is null (on '" + GetName() + "')");
    return;
  }
  StartActions(GetConditionValue() ? m_ListTweenOnTrue : m_ListTweenOnFalse);
}

void ConditionTween::Reflect(engine::TypeBuilder<ConditionTween>& t) {
  t.Field("m_TrueCondition", &ConditionTween::m_TrueCondition)
      .Field("m_FalseCondition", &ConditionTween::m_FalseCondition)
      .Field("conditionSource", &ConditionTween::conditionSource)
      .Field("componentName", &ConditionTween::componentName)
      .Field("fieldName", &ConditionTween::fieldName)
      .Field("conditionType", &ConditionTween::conditionType)
      .Field("comparisonType", &ConditionTween::comparisonType)
      .Field("boolValue", &ConditionTween::boolValue)
      .Field("intValue", &ConditionTween::intValue)
      .Field("stringValue", &ConditionTween::stringValue)
      .Field("m_Condition", &ConditionTween::m_Condition);
}

ENGINE_REGISTER(CheckTweenCondition)
ENGINE_REGISTER(ConditionTween)

}  // namespace game
