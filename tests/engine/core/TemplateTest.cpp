/*
 * Writes small JSON templates, scenes and text assets to the test's data folder, loads them
 * through the engine and checks the objects, references and log lines that come out. A typical
 * test goes from WriteAsset through Resources::Load and Instantiate to queries on the finished
 * tree. Refused input has to yield nothing, log one error and leave the object and script counts
 * as they were. The world, the log and the data folder come from the WorldTest base. Later tests
 * cover event calls, cloning, reflection, the resource cache and asynchronous scene loading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Probes.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "support/TestWorld.h"

using namespace engine;
using probes::Probe;

namespace {

class TemplateTest : public testsupport::WorldTest {
 protected:
  // Takes the path without its extension: the file is written with ".json" added, then loaded by
  // the bare path. Returns null when the prefab does not load, so callers assert on the result
  // before using it.
  GameObject* Load(const std::string& path, const std::string& json) {
    WriteAsset(path + ".json", json);
    auto p = Resources::Load<Prefab>(path);
    return p ? Instantiate(p) : nullptr;
  }
};

// A ref is a path below the template's root, and an empty one means the root itself. Without
// "type" it yields the object, with it that object's component. The root's probe points at
// children of its own template, so references can resolve only once those children exist.
TEST_F(TemplateTest, BuildsTreeWithFieldsTransformAndReferences) {
  GameObject* root = Load("Prefabs/Level", R"({
    "name": "Level1", "tag": "Level", "layer": 3,
    "components": [{"type": "Probe", "m_Label": "root", "m_Value": 7,
                    "m_Other": {"ref": "Stage/Bowl"},
                    "m_OtherProbe": {"ref": "Stage/Bowl", "type": "Probe"},
                    "m_List": [{"ref": "Stage", "type": "Transform"}, {"ref": ""}]}],
    "children": [{"name": "Stage", "active": false, "children": [
      {"name": "Bowl", "transform": {"position": [1.5, -2, 0], "rotation": 90, "scale": 2},
       "components": [{"type": "Probe", "m_Label": "bowl"}]}]}]})");
  ASSERT_TRUE(root);
  auto* p = root->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(root->tag, "Level");
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(p->m_Value, 7);
  // Finds Bowl although its parent Stage is inactive; the lookup by Transform does not filter on
  // activity.
  GameObject* bowl = root->transform()->Find("Stage/Bowl")->gameObject();
  EXPECT_EQ(p->m_Other.get(), bowl);
  EXPECT_EQ(p->m_OtherProbe.get(), bowl->GetComponent<Probe>());
  ASSERT_EQ(p->m_List.size(), 2u);
  EXPECT_EQ(p->m_List[0]->gameObject()->name(), "Stage");
  // The empty ref asks for a Transform, so it gives the root's own.
  EXPECT_EQ(p->m_List[1].get(), root->transform());
  // Bowl is not marked inactive itself; it inherits that from Stage.
  EXPECT_FALSE(bowl->activeInHierarchy());
  EXPECT_FALSE(bowl->GetComponent<Probe>()->IsAwake()) << "inactive parts do not wake";
  EXPECT_EQ(bowl->transform()->localPosition(), (Vector3{1.5f, -2, 0}));
  // A single number for rotation is an angle in degrees about z.
  EXPECT_FLOAT_EQ(bowl->transform()->localEulerAngles().z, 90);
  // A single number for scale applies to all three axes.
  EXPECT_EQ(bowl->transform()->localScale(), (Vector3{2, 2, 2}));
}

// Overrides change the nested copy and keep what they do not mention: the name goes from
// TutorialHand to Hand and m_Value from 1 to 5, while the child Finger stays. Component overrides
// are keyed by type name.
TEST_F(TemplateTest, NestedTemplateWithOverrides) {
  WriteAsset("Prefabs/Common/Hand.json", R"({"name": "TutorialHand", "components": [{"type": "Probe", "m_Value": 1}],
     "children": [{"name": "Finger"}]})");
  GameObject* root = Load("Prefabs/Holder", R"({"name": "Holder", "children": [
     {"template": "Prefabs/Common/Hand", "overrides": {"name": "Hand", "active": false,
        "components": {"Probe": {"m_Value": 5}}}}]})");
  ASSERT_TRUE(root);
  Transform* hand = root->transform()->Find("Hand");
  ASSERT_TRUE(hand);
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_EQ(hand->GetComponent<Probe>()->m_Value, 5);
  EXPECT_TRUE(hand->Find("Finger"));
}

// One refused input: json becomes Prefabs/Bad.json, and name labels the failure output. A case
// that nests nothing leaves inner out and gets null.
struct BadTemplate {
  const char* name;
  const char* json;
  std::vector<std::string> mustMention;  // in the one error line
  const char* inner = nullptr;           // Prefabs/Inner, for nodes that nest it
};

// Each case breaks one rule of the format. The checks are EXPECTs, so one failing case does not
// hide the ones after it.
TEST_F(TemplateTest, BadTemplatesAreRefusedWithOneErrorNamingFileObjectAndField) {
  // Object paths in the messages leave out the root: a Bowl under Stage under X is 'Stage/Bowl'. A
  // name that is not a string is printed as it stands, giving 'Stage/7'. A nested template node
  // goes by its overriding name, 'Stage/Hand', or else by the name in its template, 'In'. An error
  // inside the nested file names that file and counts the path from its root, hence Inner.json and
  // 'K'.
  std::vector<BadTemplate> cases = {
      {"does not parse", R"({"name": "X", )", {"Bad.json", "does not parse"}},
      {"unknown component", R"({"name": "X", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]})",
       {"Bad.json", "'Kid'", "components[0]", "Nope"}},
      {"unknown field", R"({"name": "X", "components": [{"type": "Probe", "m_Nope": 1}]})",
       {"Bad.json", "Probe.m_Nope", "unknown field"}},
      {"wrong field type", R"({"name": "X", "components": [{"type": "Probe", "m_Value": "seven"}]})",
       {"Probe.m_Value", "expected a number"}},
      {"reference does not resolve",
       R"({"name": "X", "children": [{"name": "A", "components": [{"type": "Probe", "m_Other": {"ref": "Missing/Path"}}]}]})",
       {"Bad.json", "'A'", "Probe.m_Other", "Missing/Path"}},
      {"reference to a missing component",
       R"({"name": "X", "components": [{"type": "Probe", "m_OtherProbe": {"ref": "B", "type": "Probe"}}], "children": [{"name": "B"}]})",
       {"m_OtherProbe", "'B' has no Probe"}},
      {"unknown node key", R"({"name": "X", "colour": "red"})", {"colour", "unknown key"}},
      {"event call to a missing method",
       R"({"name": "X", "components": [{"type": "Probe", "m_OnDone": [{"target": "", "type": "Probe", "method": "Nope"}]}]})",
       {"Probe.m_OnDone[0]", "Nope"}},
      {"event call with the wrong argument",
       R"({"name": "X", "components": [{"type": "Probe", "m_OnDone": [{"target": "", "type": "Probe", "method": "Bump", "arg": "x"}]}]})",
       {"m_OnDone[0]", "integer"}},
      {"unknown key on a nested object",
       R"({"name": "X", "children": [{"name": "Stage", "children": [{"name": "Bowl", "colour": "red"}]}]})",
       {"object 'Stage/Bowl'", "field 'colour'", "unknown key"}},
      {"name that is not a string on a nested object",
       R"({"name": "X", "children": [{"name": "Stage", "children": [{"name": 7}]}]})",
       {"object 'Stage/7'", "field 'name'", "expected a string"}},
      {"unknown key on a nested template node",
       R"({"name": "X", "children": [{"name": "Stage", "children": [
           {"template": "Prefabs/Inner", "overrides": {"name": "Hand"}, "colour": 1}]}]})",
       {"Bad.json", "object 'Stage/Hand'", "field 'colour'"}, R"({"name": "In"})"},
      {"unknown override on a nested template node named by the template",
       R"({"name": "X", "children": [{"template": "Prefabs/Inner", "overrides": {"colour": 1}}]})",
       {"Bad.json", "object 'In'", "overrides.colour"}, R"({"name": "In"})"},
      {"a root that is a nested template failing inside",
       R"({"template": "Prefabs/Inner", "overrides": {"name": "Outer"}})",
       {"Inner.json", "object 'K'", "Nope"},
       R"({"name": "In", "components": [{"type": "Probe"}],
           "children": [{"name": "K", "components": [{"type": "Probe"}, {"type": "Nope"}]}]})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reuses the same two paths, so each load must see the text just written and not
    // that of the case before.
    if (c.inner) WriteAsset("Prefabs/Inner.json", c.inner);
    log.Clear();
    // Counted before the load, because parts of the tree may already exist when the error is found
    // and must be gone again afterwards.
    size_t before = world->ObjectCount();
    size_t scriptsBefore = world->ScriptCount();
    GameObject* go = Load("Prefabs/Bad", c.json);
    EXPECT_FALSE(go);
    EXPECT_EQ(world->ObjectCount(), before) << "a refused template leaves nothing behind";
    EXPECT_EQ(world->ScriptCount(), scriptsBefore) << "nor any of its scripts";
    auto lines = log.lines();
    int errors = 0;
    std::string line;
    for (auto& l : lines)
      if (l.type == LogType::Error) {
        ++errors;
        // Keeps the last error, which is the only one when the count below holds. With no error
        // the line stays empty and every mention fails too.
        line = l.message;
      }
    EXPECT_EQ(errors, 1);
    for (auto& m : c.mustMention) EXPECT_NE(line.find(m), std::string::npos) << line << " lacks " << m;
  }
}

// The first root is valid and the fault sits in a child of the second, so refusing the scene has
// to undo a root that had nothing wrong with it.
TEST_F(TemplateTest, ASceneRefusedInItsSecondRootLeavesNeitherRoot) {
  WriteAsset("Scenes/Broken.json", R"({"objects": [{"name": "First", "components": [{"type": "Probe"}]},
     {"name": "Second", "components": [{"type": "Probe"}], "children": [{"name": "Kid", "colour": 1}]}]})");
  size_t before = world->ObjectCount();
  size_t scriptsBefore = world->ScriptCount();
  world->LoadScene("Broken");
  // LoadScene only queues the work; the error is logged during this Step.
  world->Step();
  EXPECT_EQ(log.Count(LogType::Error, "Broken.json: object 'Kid', field 'colour'"), 1);
  EXPECT_EQ(world->ObjectCount(), before);
  EXPECT_EQ(world->ScriptCount(), scriptsBefore);
}

// Calls run in the listed order on one target: Bump adds 3 and then 4, giving 7, with SetLabel in
// between. A listener added in code runs in the same Invoke.
TEST_F(TemplateTest, EventListCallsBoundMethodsByName) {
  GameObject* root = Load("Prefabs/Ev", R"({"name": "Root", "components": [{"type": "Probe", "m_Label": "root", "m_OnDone": [
     {"target": "Target", "type": "Probe", "method": "Bump", "arg": 3},
     {"target": "Target", "type": "Probe", "method": "SetLabel", "arg": "done"},
     {"target": "Target", "type": "Probe", "method": "Bump", "arg": 4}]}],
     "children": [{"name": "Target", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(root);
  auto* holder = root->GetComponent<Probe>();
  auto* probe = root->transform()->Find("Target")->GetComponent<Probe>();
  int listener = 0;
  holder->m_OnDone.AddListener([&] { ++listener; });
  holder->m_OnDone.Invoke();
  EXPECT_EQ(probe->m_Value, 7);
  EXPECT_EQ(probe->m_Label, "done");
  EXPECT_EQ(listener, 1);
  // A destroyed target is skipped quietly; listeners still run.
  Object::DestroyImmediate(probe->gameObject());
  // probe dangles from here on, so only the listener count is checked: 1 + 1 = 2.
  holder->m_OnDone.Invoke();
  EXPECT_EQ(listener, 2);
}

TEST_F(TemplateTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  GameObject* outside = world->CreateGameObject("Outside");
  GameObject* root = Load("Prefabs/C", R"({"name": "Root", "components": [{"type": "Probe", "m_Other": {"ref": "Kid"},
     "m_OtherProbe": {"ref": "Kid", "type": "Probe"}}], "children": [{"name": "Kid", "components": [{"type": "Probe", "m_Value": 9}]}]})");
  ASSERT_TRUE(root);
  auto* kidProbe = root->transform()->Find("Kid")->GetComponent<Probe>();
  // Set on the live object after loading, so the copy can have it only if cloning reads the
  // current state and not the template.
  kidProbe->m_Other = outside;
  GameObject* copy = world->Instantiate(*root);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, root);
  auto* cp = copy->GetComponent<Probe>();
  GameObject* copyKid = copy->transform()->Find("Kid")->gameObject();
  EXPECT_EQ(cp->m_Other.get(), copyKid) << "inside reference points into the copy";
  EXPECT_EQ(cp->m_OtherProbe.get(), copyKid->GetComponent<Probe>());
  EXPECT_EQ(copyKid->GetComponent<Probe>()->m_Value, 9);
  EXPECT_EQ(copyKid->GetComponent<Probe>()->m_Other.get(), outside) << "outside reference stays";
  // No Step has run, so the copy was already awake when Instantiate returned.
  EXPECT_TRUE(cp->IsAwake());
}

// The order is depth first: a node's own components as listed, then each child's whole subtree, so
// "a1" comes before "b" and "c". Passing false leaves out inactive objects, here B.
TEST_F(TemplateTest, ComponentQueriesInHierarchyOrder) {
  GameObject* root = Load("Prefabs/Q", R"({"name": "R", "components": [{"type": "Probe", "m_Label": "r1"}, {"type": "Probe", "m_Label": "r2"}],
    "children": [
      {"name": "A", "components": [{"type": "Probe", "m_Label": "a"}], "children": [{"name": "A1", "components": [{"type": "Probe", "m_Label": "a1"}]}]},
      {"name": "B", "active": false, "components": [{"type": "Probe", "m_Label": "b"}]},
      {"name": "C", "components": [{"type": "Probe", "m_Label": "c"}]}]})");
  ASSERT_TRUE(root);
  auto labels = [](const std::vector<Probe*>& v) {
    std::vector<std::string> out;
    for (auto* p : v) out.push_back(p->m_Label);
    return out;
  };
  EXPECT_EQ(labels(root->GetComponentsInChildren<Probe>(false)), (std::vector<std::string>{"r1", "r2", "a", "a1", "c"}));
  EXPECT_EQ(labels(root->GetComponentsInChildren<Probe>(true)), (std::vector<std::string>{"r1", "r2", "a", "a1", "b", "c"}));
  // The filter applies to the starting object as well: B is inactive, so its own probe is not
  // returned.
  EXPECT_EQ(root->transform()->Find("B")->GetComponentInChildren<Probe>(false), nullptr);
  EXPECT_EQ(root->transform()->Find("B")->GetComponentInChildren<Probe>(true)->m_Label, "b");
  EXPECT_EQ(world->FindObjectOfType<Probe>()->m_Label, "r1");
  // The search upwards begins at the object itself, so A1's own probe is found before A's.
  EXPECT_EQ(root->transform()->Find("A/A1")->GetComponentInParent<Probe>()->m_Label, "a1");
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "Find sees active objects only";
  // This path starts with the root's name, unlike Transform's Find, whose paths start below the
  // transform.
  EXPECT_EQ(GameObject::Find("R/A/A1")->name(), "A1");
}

// Fields, methods and types are reached by string, and a wrong name comes back as an empty or
// false result. The value runs 4 by SetFieldValue, then plus 2 by Bump, giving 6.
TEST_F(TemplateTest, ReflectionReadsWritesAndInvokesByName) {
  auto* p = world->CreateGameObject("p")->AddComponent<Probe>();
  EXPECT_TRUE(SetFieldValue<int>(*p, "m_Value", 4));
  EXPECT_EQ(GetFieldValue<int>(*p, "m_Value"), 4);
  // The field exists but holds an int; a typed read does not convert, it returns nothing.
  EXPECT_FALSE(GetFieldValue<float>(*p, "m_Value")) << "typed read of the wrong type";
  EXPECT_FALSE(GetFieldValue<int>(*p, "m_Missing"));
  EXPECT_TRUE(InvokeMethod(*p, "Bump", 2));
  EXPECT_EQ(p->m_Value, 6);
  EXPECT_FALSE(InvokeMethod(*p, "Nope"));
  // IsA follows base types upwards, over more than one level, and does not hold in reverse.
  EXPECT_TRUE(TypeRegistry::IsA("EarlyProbe", "Probe"));
  EXPECT_TRUE(TypeRegistry::IsA("EarlyProbe", "Script"));
  EXPECT_FALSE(TypeRegistry::IsA("Probe", "EarlyProbe"));
  EXPECT_EQ(TypeRegistry::Find("EarlyProbe")->executionOrder, -100);
}

TEST_F(TemplateTest, ResourcesCacheAndUnloadWhatNothingHolds) {
  WriteAsset("Data/Info.txt", "hello");
  auto a = Resources::Load<TextAsset>("Data/Info");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "hello");
  // The same pointer comes back, so the second Load was answered from the cache.
  EXPECT_EQ(Resources::Load<TextAsset>("Data/Info"), a);
  // Drops the test's own handle; while it was held, the asset would count as in use and survive
  // the unload.
  a.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::cachedCount(), 0u);
  EXPECT_FALSE(Resources::Load<TextAsset>("Data/Missing"));
  EXPECT_EQ(log.Count(LogType::Error, "Data/Missing"), 1);
}

// A resource path names a file under the assets folder: one with ".." or an
// absolute one is refused with one error line naming it, whatever exists
// where it points.
TEST_F(TemplateTest, ResourcePathsLeavingTheAssetsFolderAreRefused) {
  WriteAsset("Data/Info.txt", "inside");
  { std::ofstream(dataDir / "outside.txt") << "outside"; }
  // No extension, as with other resource paths. The file written above really exists there, so a
  // null result cannot be put down to a missing file.
  std::string absolute = (dataDir / "outside").string();
  // finds tells whether a call produced anything for the path; each case expects false, whichever
  // entry point it uses.
  struct Case {
    const char* name;
    std::string path;
    std::function<bool(const std::string&)> finds;
  };
  auto load = [](const std::string& p) { return Resources::Load<TextAsset>(p) != nullptr; };
  const Case cases[] = {
      {"Load with ..", "../outside", load},
      {"Load with .. after a folder", "Data/../../outside", load},
      {"Load of an absolute path", absolute, load},
      {"TryLoad with ..", "../outside", [](const std::string& p) { return Resources::TryLoad<TextAsset>(p) != nullptr; }},
      {"Exists with ..", "../outside", [](const std::string& p) { return Resources::Exists(p); }},
      {"FileFor of an absolute path", absolute,
       [](const std::string& p) { return !Resources::FileFor(typeid(TextAsset), p).empty(); }},
      {"LoadAll of ..", "..", [](const std::string& p) { return !Resources::LoadAll<TextAsset>(p).empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_FALSE(c.finds(c.path));
    // The first count wants the quoted path in one error; the second allows no further error of
    // any kind, such as an extra "not found" line.
    EXPECT_EQ(log.Count(LogType::Error, "\"" + c.path + "\""), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  log.Clear();
  EXPECT_EQ(Resources::Load<TextAsset>("Data/Info")->text, "inside") << "paths inside still load";
  EXPECT_EQ(log.Count(LogType::Error, ""), 0);
}

TEST_F(TemplateTest, AsyncSceneLoadReportsProgressAndActivation) {
  WriteAsset("Scenes/Home.json", R"({"objects": [{"name": "HomeRoot", "components": [{"type": "Probe"}]}]})");
  int loaded = 0;
  // Counts only Home, so a notification for another scene would not disturb the checks.
  world->sceneLoaded.Add([&](Scene& s, LoadSceneMode) {
    if (s.name() == "Home") ++loaded;
  });
  AsyncOperation* op = world->LoadSceneAsync("Home");
  // Holds the finished load back. Progress then stops at 0.9 and isDone stays false, however many
  // frames pass.
  op->allowSceneActivation = false;
  // Below any real progress, so the first comparison passes; after that each frame checks that
  // progress never falls.
  float last = -1;
  for (int i = 0; i < 10; ++i) {
    world->Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(loaded, 0);
  op->allowSceneActivation = true;
  // One frame after the release is enough: the operation finishes, the event fires once and Home
  // becomes active.
  world->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(world->ActiveScene().name(), "Home");
  EXPECT_TRUE(GameObject::Find("HomeRoot"));
}

}  // namespace

namespace {
// An empty asset type that exists to have its own loader and suffixes.
class Marker : public engine::Asset {};

TEST_F(TemplateTest, LoadAllMatchesTheLongestRegisteredSuffix) {
  // The loader ignores its arguments and sets no path, yet the checks below expect one on each
  // asset, so it has to be filled in outside the loader.
  Resources::RegisterLoader<Marker>({".mark.json", ".mark"}, [](const std::string&, const std::string&) {
    return std::make_shared<Marker>();
  });
  WriteAsset("Things/a.mark.json", "{}");
  WriteAsset("Things/b.mark", "");
  WriteAsset("Things/c.json", "{}");
  auto all = Resources::LoadAll<Marker>("Things");
  // a.mark.json loses its whole ".mark.json" and b.mark its ".mark", giving Things/a and Things/b.
  // c.json ends in neither suffix and is left out.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->path, "Things/a");
  EXPECT_EQ(all[1]->path, "Things/b");
}
}  // namespace

namespace {
// A listed call with "arg" keeps its fixed value, one without takes the value given to Invoke, and
// a method that needs none, like Poke, simply runs.
TEST_F(TemplateTest, CallsWithoutAnArgumentReceiveTheEventsValue) {
  GameObject* root = Load("Prefabs/Dyn", R"({"name": "Root", "components": [{"type": "Probe", "m_OnDone": [
     {"target": "T", "type": "Probe", "method": "Bump"},
     {"target": "T", "type": "Probe", "method": "Bump", "arg": 100},
     {"target": "T", "type": "Probe", "method": "Poke"}]}],
     "children": [{"name": "T", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(root);
  auto* holder = root->GetComponent<Probe>();
  auto* target = root->transform()->Find("T")->GetComponent<Probe>();
  // Loading the template may already have logged hooks such as Awake, which would spoil the exact
  // comparison below.
  probes::Journal().clear();
  holder->m_OnDone.Invoke(MethodArg(5));
  EXPECT_EQ(target->m_Value, 105) << "the dynamic call gets 5, the fixed one its 100";
  EXPECT_EQ(probes::Journal(), (std::vector<std::string>{"T.Poke"}));
  log.Clear();
  // Only the fixed call adds to the value now, 105 + 100 = 205, and the skipped one leaves a
  // single warning naming its method.
  holder->m_OnDone.Invoke();
  EXPECT_EQ(target->m_Value, 205) << "without a value the dynamic call is skipped";
  EXPECT_EQ(log.Count(LogType::Warning, "Probe.Bump"), 1);
}
}  // namespace
