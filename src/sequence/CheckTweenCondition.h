#pragma once
// Condition gates: CheckTweenCondition, whose m_Valid follows the outcome
// reports of the steps it is installed on, and ConditionTween, a step action
// that starts one of two holders' actions by a condition read from a
// component field named in the template.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class OnClickWithCondition;
class OnClickRunTween;
class OneTimeTween;
class OptionalAdsNoTween;

// A step whose outcome a gate can follow: the gate assigns the one callback
// (replacing what was there) that the step invokes with its outcome.
class ConditionSource {
 public:
  virtual ~ConditionSource() = default;
  virtual void AssignConditionReport(std::function<void(bool)> report) = 0;
};

class CheckTweenCondition : public engine::Script {
  ENGINE_OBJECT(CheckTweenCondition, engine::Script)
 public:
  bool m_Valid = false;
  engine::Ref<TweenEventModel> m_ExecuteTween;  // not read
  // The drag-onto-target step whose success opens the gate.
  engine::Ref<InteractiveItem> m_DragObject;
  // Further sources: a tap switch, a tap cycle's done report, a one-time
  // action's availability and an optional extra's lock.
  engine::Ref<OnClickWithCondition> m_OnClickCondition;
  engine::Ref<OnClickRunTween> m_OnClickRunTween;
  engine::Ref<OneTimeTween> m_OneTimeTween;
  engine::Ref<OptionalAdsNoTween> m_OptionalAds;
  int count = 0;

  // Installs the gate on its sources.
  void Start() override;
  void SetCondition(bool valid) { m_Valid = valid; }
  void SetCondition2(bool valid) { m_Valid = !valid; }

  static void Reflect(engine::TypeBuilder<CheckTweenCondition>& t);
};

enum class ConditionType { Bool = 0, Int = 1, String = 2 };
enum class ComparisonType {
  Equals = 0, NotEquals = 1, GreaterThan = 2, LessThan = 3, GreaterOrEqual = 4, LessOrEqual = 5,
  Contains = 6, StartsWith = 7, EndsWith = 8
};

class ConditionTween : public TweenEventModel {
  ENGINE_OBJECT(ConditionTween, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_TrueCondition;
  engine::Ref<engine::GameObject> m_FalseCondition;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnTrue;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnFalse;
  engine::Ref<engine::GameObject> conditionSource;
  std::string componentName;
  std::string fieldName;
  ConditionType conditionType = ConditionType::Bool;
  ComparisonType comparisonType = ComparisonType::Equals;
  bool boolValue = false;
  int intValue = 0;
  std::string stringValue;
  engine::Ref<engine::Component> m_RuntimeComponent;
  std::string m_RuntimeField;  // the reflected field read, by name
  bool m_UseRuntimeValue = false;
  bool m_Condition = false;  // the outcome when no field decides

  // Collects both holders' actions and finds the component and its field.
  void Awake() override;
  bool GetConditionValue() const;
  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<ConditionTween>& t);
};

}  // namespace game
