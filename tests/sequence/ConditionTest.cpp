// Condition gates: the branching action's comparison of a component field
// named in the template, its fallbacks, and the gate's flag.
#include "support/SequenceTestKit.h"
#include "engine/core/Serialize.h"
#include "sequence/CheckTweenCondition.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

namespace {

// A component whose fields a condition reads.
class Fields : public engine::Script {
  ENGINE_OBJECT(Fields, engine::Script)
 public:
  bool flag = false;
  int number = 0;
  std::string text;
  float amount = 0;
  engine::Ref<GameObject> link;
  // The strings registered here are what a case puts into `fieldName`. A member left out would be
  // an unknown name to the condition, like "nothing" in the table below, and m_Condition would
  // decide.
  static void Reflect(engine::TypeBuilder<Fields>& t) {
    t.Field("flag", &Fields::flag)
        .Field("number", &Fields::number)
        .Field("text", &Fields::text)
        .Field("amount", &Fields::amount)
        .Field("link", &Fields::link);
  }
};
ENGINE_REGISTER_IN_PROGRAM(Fields)

class ConditionTest : public SequenceTest {
 protected:
  // A branching action over `fields`, built inactive and woken after setup.
  ConditionTween* Branch(std::function<void(ConditionTween*)> setup) {
    GameObject* go = Obj("Branch");
    go->SetActive(false);
    auto* c = go->AddComponent<ConditionTween>();
    // Both holders hang under the branch's object, so destroying that object at the end of a case
    // removes them and their probes too. They must exist before the next two lines, which add the
    // probes to them.
    c->m_TrueCondition = Obj("OnTrue", go);
    c->m_FalseCondition = Obj("OnFalse", go);
    onTrue = Add<ProbeAction>(c->m_TrueCondition.get(), "TrueAction");
    onFalse = Add<ProbeAction>(c->m_FalseCondition.get(), "FalseAction");
    setup(c);
    go->SetActive(true);
    return c;
  }
  // Both pointers are set by Branch and stay usable until that branch's object is destroyed. A
  // second Branch call overwrites them, so a test can watch one branch at a time.
  ProbeAction* onTrue = nullptr;
  ProbeAction* onFalse = nullptr;
};

// Each row is checked twice: GetConditionValue gives the answer directly, then PlayAction must
// play the probe on the matching side and leave the other alone. The component's field is the left
// operand and the action's own value the right one: 4 in `number` against 3 in intValue makes
// GreaterThan true. "egg_fried" starts with "egg" but does not end with it, so EndsWith gives
// false.
TEST_F(ConditionTest, FieldComparisons) {
  GameObject* source = Obj("Source");
  auto* f = source->AddComponent<Fields>();
  struct Case {
    const char* name;
    const char* field;
    ConditionType type;
    ComparisonType cmp;
    // Runs at the end of the setup, so it can also overwrite m_Condition. Rows that fall back set
    // m_Condition to the result they expect. The empty-reference row sets it to true and expects
    // false, which tells a real false from a fallback.
    std::function<void(Fields*, ConditionTween*)> values;
    bool expected;
  } cases[] = {
      {"Int > 3 with 4", "number", ConditionType::Int, ComparisonType::GreaterThan,
       [](Fields* f, ConditionTween* c) { f->number = 4, c->intValue = 3; }, true},
      {"Int > 3 with 3", "number", ConditionType::Int, ComparisonType::GreaterThan,
       [](Fields* f, ConditionTween* c) { f->number = 3, c->intValue = 3; }, false},
      {"Int <= 3 with 3", "number", ConditionType::Int, ComparisonType::LessOrEqual,
       [](Fields* f, ConditionTween* c) { f->number = 3, c->intValue = 3; }, true},
      {"Int Contains: falls to m_Condition", "number", ConditionType::Int, ComparisonType::Contains,
       [](Fields* f, ConditionTween* c) { f->number = 3, c->intValue = 3, c->m_Condition = false; }, false},
      {"Bool Equals", "flag", ConditionType::Bool, ComparisonType::Equals,
       [](Fields* f, ConditionTween* c) { f->flag = true, c->boolValue = true; }, true},
      {"Bool GreaterThan acts as not-equal", "flag", ConditionType::Bool, ComparisonType::GreaterThan,
       [](Fields* f, ConditionTween* c) { f->flag = true, c->boolValue = false; }, true},
      {"Bool GreaterThan with equal values", "flag", ConditionType::Bool, ComparisonType::GreaterThan,
       [](Fields* f, ConditionTween* c) { f->flag = true, c->boolValue = true; }, false},
      {"String StartsWith", "text", ConditionType::String, ComparisonType::StartsWith,
       [](Fields* f, ConditionTween* c) { f->text = "egg_fried", c->stringValue = "egg"; }, true},
      {"String EndsWith", "text", ConditionType::String, ComparisonType::EndsWith,
       [](Fields* f, ConditionTween* c) { f->text = "egg_fried", c->stringValue = "egg"; }, false},
      {"String Contains", "text", ConditionType::String, ComparisonType::Contains,
       [](Fields* f, ConditionTween* c) { f->text = "egg_fried", c->stringValue = "g_f"; }, true},
      {"String NotEquals", "text", ConditionType::String, ComparisonType::NotEquals,
       [](Fields* f, ConditionTween* c) { f->text = "a", c->stringValue = "a"; }, false},
      {"String LessThan: always m_Condition", "text", ConditionType::String, ComparisonType::LessThan,
       [](Fields* f, ConditionTween* c) { f->text = "a", c->stringValue = "b", c->m_Condition = true; }, true},
      {"an int read as String: m_Condition", "number", ConditionType::String, ComparisonType::Equals,
       [](Fields* f, ConditionTween* c) { f->number = 1, c->stringValue = "1", c->m_Condition = false; }, false},
      {"a float field: m_Condition", "amount", ConditionType::Int, ComparisonType::Equals,
       [](Fields*, ConditionTween* c) { c->m_Condition = true; }, true},
      {"an empty reference: false", "link", ConditionType::Bool, ComparisonType::Equals,
       [](Fields*, ConditionTween* c) { c->m_Condition = true; }, false},
      {"an unknown field: m_Condition", "nothing", ConditionType::Bool, ComparisonType::Equals,
       [](Fields*, ConditionTween* c) { c->m_Condition = true; }, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One Fields component serves the whole table, so values written by one row would leak into
    // the next. `amount` and `link` are not reset because no row writes them.
    f->flag = false, f->number = 0, f->text.clear();
    auto* branch = Branch([&](ConditionTween* b) {
      b->conditionSource = source;
      b->componentName = "Fields";
      b->fieldName = c.field;
      b->conditionType = c.type;
      b->comparisonType = c.cmp;
      c.values(f, b);
    });
    EXPECT_EQ(branch->GetConditionValue(), c.expected);
    branch->PlayAction();
    Frames(3);
    EXPECT_EQ(onTrue->plays, c.expected ? 1 : 0);
    EXPECT_EQ(onFalse->plays, c.expected ? 0 : 1);
    engine::Object::DestroyImmediate(branch->gameObject());
  }
}

// The same branch is asked before and after the field changes, so an answer cached at wake would
// fail. The condition and comparison types keep their defaults, under which `flag` is compared
// with boolValue for equality: false against true, then true against true.
TEST_F(ConditionTest, TheFieldIsReadWhenTheActionPerforms) {
  GameObject* source = Obj("Source");
  auto* f = source->AddComponent<Fields>();
  auto* branch = Branch([&](ConditionTween* b) {
    b->conditionSource = source;
    b->componentName = "Fields";
    b->fieldName = "flag";
    b->boolValue = true;
  });
  EXPECT_FALSE(branch->GetConditionValue());
  f->flag = true;
  EXPECT_TRUE(branch->GetConditionValue());
  engine::Object::DestroyImmediate(source);
  branch->m_Condition = true;
  EXPECT_TRUE(branch->GetConditionValue()) << "the component is gone: m_Condition decides";
}

// m_Condition selects the true side, whose holder is still there, yet its probe must not play: the
// action needs both holders before it starts either. The error is expected once, not once per
// frame.
TEST_F(ConditionTest, AMissingHolderIsReportedAndStartsNothing) {
  auto* branch = Branch([](ConditionTween* b) {
    b->m_Condition = true;
  });
  branch->m_FalseCondition = nullptr;
  branch->PlayAction();
  Frames(3);
  EXPECT_EQ(onTrue->plays, 0);
  EXPECT_EQ(ErrorCount("ConditionTween: m_TrueCondition or m_FalseCondition is null"), 1);
}

// m_Valid follows the latest report, whichever setter made it. SetCondition stores its argument
// and SetCondition2 the opposite, so the calls true, true, false give open, closed, open.
TEST_F(ConditionTest, TheGateFollowsReportsAndTheInvertedOne) {
  auto* gate = Obj("Gate")->AddComponent<CheckTweenCondition>();
  EXPECT_FALSE(gate->m_Valid) << "closed until a source reports";
  gate->SetCondition(true);
  EXPECT_TRUE(gate->m_Valid);
  gate->SetCondition2(true);  // a hold step that finished closes its gate
  EXPECT_FALSE(gate->m_Valid);
  gate->SetCondition2(false);
  EXPECT_TRUE(gate->m_Valid);
}

}  // namespace
