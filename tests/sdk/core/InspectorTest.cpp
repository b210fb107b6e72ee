// The integration inspector: the library checks against the Android bridge
// and the registered types, the row layout, the project check against a
// loopback backend, and what a tester sees on a build with missing files.
#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackHttp.h"
#include "SdkFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/FileIO.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/ui/Text.h"
#include "platform/Android.h"
#include "sdk/core/SdkInspector.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/input/InputInjector.h"

namespace {

namespace fs = std::filesystem;
using platform::AndroidBridge;
using platform::JavaObjectData;
using platform::JavaValue;
using sdk::PelvoSdk::LibRequiredData;
using sdk::PelvoSdk::PelvoSdkInspector;
using Result = sdk::PelvoSdk::LibRequiredDataValidateResult;

// Fixture for the inspector tests. The inspector, the bridge, the screen, the input and the debug
// log all keep static state, so SetUp and TearDown put each of them back and no test sees what
// another left. Two fake Java classes stand ready, so that a library check can pass or fail
// without a device.
class InspectorTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    // The inspector keeps the requirement list after its first successful read, so an instance
    // left over from another test would answer with that test's list.
    PelvoSdkInspector::ResetInstance();
    PelvoSdkInspector::backendUrl.clear();
    sdk::UIDebugLog::Clear();
    // The overlay test presses the close button at (320, 245), a point that is tied to this 400 by
    // 300 screen.
    engine::Screen::SetResolution(400, 300);
    engine::Input::ResetState();
    // The requirement list is read from the assets, so this folder decides which library rows
    // follow the three fixed ones.
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    // Java classes of a test library: fields of each kind and methods.
    AndroidBridge::RegisterClass("test.A", [] {
      auto c = std::make_shared<JavaObjectData>();
      c->className = "test.A";
      c->fields["ZERO"] = 0;
      c->fields["ONE"] = 1;
      c->fields["NAME"] = std::string("a");
      c->fields["EMPTY"] = std::string();
      c->fields["ON"] = true;
      c->fields["OFF"] = false;
      // std::monostate plays the Java null. The field exists but holds nothing, which is a
      // different case from asking for a field that the class does not have.
      c->fields["NULL"] = std::monostate{};
      // An object without any content of its own. Not being null is enough for the ObjectSet row.
      c->fields["SELF"] =
          platform::AndroidJavaObject(std::make_shared<JavaObjectData>());
      c->methods["yes"] = [](const std::vector<JavaValue> &) -> JavaValue {
        return true;
      };
      c->methods["no"] = [](const std::vector<JavaValue> &) -> JavaValue {
        return false;
      };
      // Answers true only for exactly one argument that is a non-null object. The size test comes
      // first, because args[0] must not be read from an empty list. Asked with and without
      // requireContext, it shows whether the activity was handed over.
      c->methods["hasActivity"] =
          [](const std::vector<JavaValue> &args) -> JavaValue {
        return args.size() == 1 &&
               !platform::JavaCast<platform::AndroidJavaObject>(args[0],
                                                                "activity")
                    .IsNull();
      };
      c->methods["nothing"] = [](const std::vector<JavaValue> &) -> JavaValue {
        return std::monostate{};
      };
      // The exception has to be caught inside the library check: the MethodThrows row expects an
      // invalid result, and its text is looked for in the log.
      c->methods["fails"] = [](const std::vector<JavaValue> &) -> JavaValue {
        throw platform::AndroidJavaException("boom");
      };
      return c;
    });
    // A class without fields or methods, for rows where the existence of the name alone decides.
    AndroidBridge::RegisterClass("test.B", [] {
      auto c = std::make_shared<JavaObjectData>();
      c->className = "test.B";
      return c;
    });
  }
  void TearDown() override {
    // Requests are ended before anything is reset, so that no late answer arrives while the state
    // below it is being taken down.
    engine::Http::AbortAllAndWait();
    AndroidBridge::Reset();
    PelvoSdkInspector::ResetInstance();
    PelvoSdkInspector::backendUrl.clear();
    engine::Screen::Reset();
    SdkTest::TearDown();
  }
  // Parses a single requirement by wrapping it in brackets, since the parser accepts only an
  // array. A parse error fails the test with the parser's message, and an empty requirement is
  // returned so that an empty list is never dereferenced.
  static LibRequiredData Lib(const std::string &json) {
    std::string error;
    auto list = LibRequiredData::fromJSONArray("[" + json + "]", error);
    EXPECT_TRUE(list) << error;
    return list ? list->front() : LibRequiredData{};
  }
  // Runs the checks to their end.
  std::vector<Result> Validate() {
    // The results come through a callback, so the world is stepped until it has run. The optional
    // tells "no answer yet" apart from an answer with no rows.
    std::optional<std::vector<Result>> out;
    PelvoSdkInspector::GetInstance().Validate(
        [&](const std::vector<Result> &r) { out = r; });
    EXPECT_TRUE(StepUntil(*world, [&] { return out.has_value(); }));
    return out.value_or(std::vector<Result>{});
  }
  // Finds the first top-level row whose name starts with the prefix, because the rest of the name
  // carries the state, as in "Services file: missing". Dependencies are not searched. The pointer
  // goes into the given vector, so it must be fetched again once that vector is assigned anew;
  // null means no such row.
  static const Result *Row(const std::vector<Result> &rows,
                           const std::string &prefix) {
    for (auto &r : rows)
      if (r.Name.rfind(prefix, 0) == 0)
        return &r;
    return nullptr;
  }
  LoopbackHttp server;
};

struct LibCase {
  const char *name;
  const char *json;
  // The expected verdict on the library itself; dependencies have a test of their own.
  bool wantValid;
};

// Pins the rules of validateRequireLib. A list of classes wins over classesName, and every name in
// classesName must exist. With classesNameXOR exactly one of the two sides may be present: both or
// neither is invalid. A library that names nothing to check is invalid too.
TEST_F(InspectorTest, ALibraryIsPresentWhenItsClassesFieldsAndMethodsAre) {
  // A field or method must not only exist but also yield something: 0, an empty string, false and
  // null all count as absent. ONE holds 1 and passes as an int, while ZERO holds 0 and fails.
  // Names may also be met by registered component types: Kernel is not among the Java classes of
  // SetUp, yet its row is valid.
  const LibCase rows[] = {
      {"ClassesWinOverClassNames",
       R"({"name": "L", "classes": [{"name": "test.A"}], "classesName": ["no.Such"]})",
       true},
      {"AllNamesMustExist",
       R"({"name": "L", "classesName": ["test.A", "no.Such"]})", false},
      {"RegisteredComponentTypesCount",
       R"({"name": "L", "classesName": ["Kernel", "test.B"]})", true},
      {"XorBothPresent",
       R"({"name": "L", "classesName": ["test.A"], "classesNameXOR": ["test.B"]})",
       false},
      {"XorOnlyTheAlternative",
       R"({"name": "L", "classesName": ["no.Such"], "classesNameXOR": ["test.B"]})",
       true},
      {"XorNeither",
       R"({"name": "L", "classesName": ["no.Such"], "classesNameXOR": ["no.Other"]})",
       false},
      {"NothingToCheck", R"({"name": "L"})", false},
      {"MissingClass", R"({"name": "L", "classes": [{"name": "no.Such"}]})",
       false},
      {"IntNonZero",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "ONE", "type": "int"}]}]})",
       true},
      {"IntZero",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "ZERO", "type": "int"}]}]})",
       false},
      {"StringSet",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "NAME", "type": "string"}]}]})",
       true},
      {"StringEmpty",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "EMPTY", "type": "string"}]}]})",
       false},
      {"BoolTrue",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "ON", "type": "bool"}]}]})",
       true},
      {"BoolFalse",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "OFF", "type": "bool"}]}]})",
       false},
      {"ObjectSet",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": ["SELF"]}]})",
       true},
      {"ObjectNull",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": ["NULL"]}]})",
       false},
      {"OtherTypeNull",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": [{"name": "NULL", "type": "X"}]}]})",
       false},
      {"FieldMissing",
       R"({"name": "L", "classes": [{"name": "test.A", "fields": ["NOPE"]}]})",
       false},
      {"BoolMethodTrue",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "yes", "isBool": true}]}]})",
       true},
      {"BoolMethodFalse",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "no", "isBool": true}]}]})",
       false},
      {"MethodGetsTheActivity",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "hasActivity", "isBool": true, "requireContext": true}]}]})",
       true},
      {"MethodWithoutTheActivity",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "hasActivity", "isBool": true}]}]})",
       false},
      {"ObjectMethodNull",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "nothing"}]}]})",
       false},
      {"MethodThrows",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "fails", "isBool": true}]}]})",
       false},
      {"MethodMissing",
       R"({"name": "L", "classes": [{"name": "test.A", "methods": [{"name": "absent"}]}]})",
       false},
  };
  for (auto &r : rows) {
    // This check is static and answers at once, so no world step is needed between the rows.
    auto result = PelvoSdkInspector::validateRequireLib(Lib(r.json));
    EXPECT_EQ(result.IsValid, r.wantValid) << r.name;
    EXPECT_EQ(result.Name, "L");
  }
  // The text thrown by the "fails" method reaches the log, which shows that the exception was
  // caught and reported, not swallowed.
  EXPECT_GE(log.Count(engine::LogType::Log,
                      "PelvoSdkInspector: IsClassesExistedMethods err: boom"),
            1);
  // A rejected field is logged with its class, name and type, so a tester can tell which part of a
  // requirement failed.
  EXPECT_GE(log.Count(engine::LogType::Log,
                      "PelvoSdkInspector: IsClassesExistedFields: test.A, "
                      "name: ZERO, type: int"),
            1);
}

TEST_F(InspectorTest, ADependencyIsJudgedOnItsOwn) {
  // The parent's class exists and the child's does not. The parent must stay valid: a missing
  // dependency is shown on its own row and does not change the verdict above it.
  auto r = PelvoSdkInspector::validateRequireLib(Lib(
      R"({"name": "Parent", "classesName": ["test.A"], "deps": [{"name": "Child", "classesName": ["no.Such"]}]})"));
  EXPECT_TRUE(r.IsValid);
  ASSERT_EQ(r.deps.size(), 1u);
  EXPECT_EQ(r.deps[0].Name, "Child");
  EXPECT_FALSE(r.deps[0].IsValid);
  // LayoutRows flattens the tree, so one library with one dependency becomes two rows, the parent
  // first.
  auto rows = PelvoSdkInspector::LayoutRows({r});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].valid);
  EXPECT_EQ(rows[1].depth, 1); // indented
  EXPECT_FALSE(rows[1].valid);
}

TEST_F(InspectorTest, RowsFollowEachOtherWithoutGaps) {
  // Nested three levels deep to fix the order: a row's children come before its next sibling. G,
  // the child of D1, therefore takes index 3 and pushes D2 to 4, and the index runs on across the
  // levels while depth goes 1, 2, 1.
  Result lib{
      "Lib",
      true,
      {{"D1", true, {{"G", true, {}}}}, {"D2", true, {}}, {"D3", false, {}}}};
  auto rows = PelvoSdkInspector::LayoutRows(
      {{"Firebase Google Service", false, {}}, lib});
  struct Want {
    const char *name;
    int index, depth;
  } want[] = {{"Firebase Google Service", 0, 0},
              {"Lib", 1, 0},
              {"D1", 2, 1},
              {"G", 3, 2},
              {"D2", 4, 1},
              {"D3", 5, 1}};
  // An assertion and not an expectation, because the loop below indexes want by the number of rows
  // and would read past its end if there were more.
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, want[i].name);
    EXPECT_EQ(rows[i].index, want[i].index) << want[i].name;
    EXPECT_EQ(rows[i].depth, want[i].depth) << want[i].name;
  }
  // Six rows of 80 plus a fixed 180 give 660. The same 80 is the distance between neighbouring
  // items on the overlay.
  EXPECT_FLOAT_EQ(PelvoSdkInspector::ContentHeight(6), 6 * 80 + 180);
}

// The project row is valid only when the backend answers with the project id that the app itself
// carries. Any other outcome, from a wrong id to no connection, makes it invalid but still ends
// the check with a result.
TEST_F(InspectorTest, TheAnalyticsProjectMustMatchTheBackendsRecord) {
  struct Row {
    const char *name;
    const char *answer; // nullptr: the backend has no record (404)
    bool reachable;
    bool want;
    // Part of a line that must be in the log, so that a row has to fail for its own reason and not
    // just fail.
    const char *wantLine;
  } rows[] = {
      {"Match", R"({"gcloud_proj_id": "stand-in-project"})", true, true,
       "GetFirebaseOptions projectId : stand-in-project"},
      {"OtherProject", R"({"gcloud_proj_id": "someone-else"})", true, false,
       "GetGCPProjectOfApp url: "},
      {"NoRecord", nullptr, true, false, "GetGCPProjectOfApp Get Error: "},
      {"NotJson", "<html>", true, false, "GetGCPProjectOfApp err: "},
      {"NoMember", R"({"project": "stand-in-project"})", true, false,
       "no text member \"gcloud_proj_id\""},
      {"Unreachable", nullptr, false, false, "GetGCPProjectOfApp Get Error: "},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.name);
    // Each row starts from a new fixture. The calls stay paired, since the framework runs SetUp
    // before the first row and TearDown after the last.
    TearDown();
    SetUp();
    // A server for this row alone, so the request count below starts from zero.
    LoopbackHttp backend;
    if (r.answer)
      backend.Put("/public/gcp/project_id", r.answer);
    // The address is made with Url("/") here and with Url("") in the overlay test; the request
    // must reach the same path from both.
    PelvoSdkInspector::backendUrl =
        r.reachable ? backend.Url("/") : "http://127.0.0.1:1";
    auto results = Validate();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].Name, "Firebase Google Service");
    EXPECT_EQ(results[0].IsValid, r.want);
    EXPECT_GE(log.Count(engine::LogType::Log, r.wantLine), 1);
    // Exactly one request, so a missing record or an unreadable answer is not asked for again. The
    // unreachable row never points at this server and has nothing to count.
    if (r.reachable) {
      EXPECT_EQ(backend.Count("/public/gcp/project_id"), 1);
    }
  }
  EXPECT_GE(log.Count(engine::LogType::Log,
                      "/public/gcp/project_id?app_id=com.kravel.bookoflevels"),
            1);
}

// Follows one ShowInfo call from the spinner to the closed overlay. The same verdicts are then
// compared on the screen items, in the log, in the report file and in the debug log store, which
// must all agree.
TEST_F(InspectorTest,
       ABuildWithMissingFilesShowsThemRedOnScreenInTheLogAndInTheReport) {
  server.Put("/public/gcp/project_id",
             R"({"gcloud_proj_id": "stand-in-project"})");
  PelvoSdkInspector::backendUrl = server.Url("");
  // No services file and no vendor settings in the data folder.
  ASSERT_FALSE(fs::exists(platform::Services::Path()));
  ASSERT_FALSE(fs::exists(platform::VendorSettings::DefaultPath()));
  PelvoSdkInspector::GetInstance().ShowInfo();
  ASSERT_NE(engine::GameObject::Find("LoadingCanvas"),
            nullptr); // the spinner while the checks run
  // The checks run over several frames, and the appearance of the canvas is the sign that they are
  // done.
  ASSERT_TRUE(StepUntil(
      *world, [] { return engine::GameObject::Find("Canvas") != nullptr; }));
  // The spinner is looked for one frame after the canvas has come, which leaves it time to go.
  world->Step();
  EXPECT_EQ(engine::GameObject::Find("LoadingCanvas"), nullptr);

  // The row name holds both the state and the file name. It is also part of the item's object name
  // and of its log line, so a change of wording shows up in all of them.
  const std::string servicesRow = "Services file: missing (services.json)";
  const std::string vendorRow =
      "Vendor settings: missing (vendor-settings.json)";
  struct Want {
    std::string name;
    bool valid;
  } want[] = {{"Firebase Google Service", true},
              {servicesRow, false},
              {vendorRow, false},
              {"mediationSdkKey", false},
              {"Firebase Analytics", true},
              {"Analytics service (FireBaseController)", true},
              {"AppsFlyer", true},
              {"AppLovin MAX", true}, // the ad manager and its adapter are linked
              {"Facebook login", true},
              {"Android device", true},
              {"Memory plugin", true},
              {"Remote level data", true}};
  auto *content =
      engine::GameObject::Find("Canvas/ScrollView/Viewport/Content");
  ASSERT_NE(content, nullptr);
  for (auto &w : want) {
    SCOPED_TRACE(w.name);
    // Items are looked up directly under the content, the nested key included: the hierarchy is
    // flat, and depth shows only in the position.
    auto *item = content->transform()->Find("Item " + w.name);
    ASSERT_NE(item, nullptr);
    auto *text = item->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, w.name);
    EXPECT_EQ(text->color,
              w.valid ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
    // Exactly one line per row, so neither a second run of the checks nor a row logged twice would
    // pass.
    EXPECT_EQ(log.Count(engine::LogType::Log,
                        "PelvoSdkInspector: ShowLogValidate " + w.name + ": " +
                            (w.valid ? "True" : "False")),
              1);
  }
  // The vendor keys sit one level in, below their row.
  auto *vendor = content->transform()
                     ->Find("Item " + vendorRow)
                     ->gameObject()
                     ->rectTransform();
  auto *key = content->transform()
                  ->Find("Item mediationSdkKey")
                  ->gameObject()
                  ->rectTransform();
  // One level of depth moves an item 20 to the right, and one row moves it 80 down, so the key is
  // the very next row below its file.
  EXPECT_FLOAT_EQ(key->anchoredPosition().x, vendor->anchoredPosition().x + 20);
  EXPECT_FLOAT_EQ(key->anchoredPosition().y, vendor->anchoredPosition().y - 80);

  std::string report;
  ASSERT_TRUE(engine::ReadFile(
      (dataDir / PelvoSdkInspector::kReportFile).string(), report));
  EXPECT_NE(report.find(servicesRow + ": MISSING\n"), std::string::npos)
      << report;
  // In the report, depth is written as two leading spaces.
  EXPECT_NE(report.find("  mediationSdkKey: MISSING\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("AppLovin MAX: OK\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Firebase Google Service: OK\n"), std::string::npos)
      << report;
  // The log gives the full path of the file that was looked for, while the row on screen has only
  // its name.
  EXPECT_EQ(
      log.Count(engine::LogType::Log,
                "services file " + platform::Services::Path() + ": missing"),
      1);
  // The lines are kept for the on-screen SDK console too.
  bool inStore = false;
  // Compared for equality: the stored line goes without the "PelvoSdkInspector: " tag that the log
  // line has.
  for (auto &l : sdk::UIDebugLog::GetLogs())
    inStore = inStore || l == "ShowLogValidate mediationSdkKey: False";
  EXPECT_TRUE(inStore);

  // The close button (top right) removes the overlay.
  engine::InputInjector::Press({320, 245});
  // Press and release each get a frame of their own, so that the button sees both; the last step
  // leaves time for the overlay to be removed.
  world->Step();
  engine::InputInjector::Release({320, 245});
  world->Step();
  world->Step();
  EXPECT_EQ(engine::GameObject::Find("Canvas"), nullptr);
}

// The vendor file holds two of its keys and leaves the others out. The file and its keys are
// judged apart: the file row is green even though a key is missing.
TEST_F(InspectorTest, PresentFilesAreGreenAndNoKeyIsShown) {
  ASSERT_TRUE(engine::WriteFileAtomic(platform::Services::Path(),
                                      R"({"latency": 0.05})"));
  ASSERT_TRUE(engine::WriteFileAtomic(
      platform::VendorSettings::DefaultPath(),
      R"({"mediationSdkKey": "SECRET-MAX-KEY", "attributionDevKey": "SECRET-AF"})"));
  auto results = Validate();
  auto *services = Row(results, "Services file: ");
  ASSERT_NE(services, nullptr);
  EXPECT_TRUE(services->IsValid);
  auto *vendor = Row(results, "Vendor settings: ");
  ASSERT_NE(vendor, nullptr);
  EXPECT_TRUE(vendor->IsValid);
  // The order of the dependencies is fixed, and the checks below rely on it by index. Keys that
  // the file lacks have a row too.
  ASSERT_EQ(vendor->deps.size(), 5u);
  EXPECT_TRUE(vendor->deps[0].IsValid);  // mediationSdkKey
  EXPECT_FALSE(vendor->deps[1].IsValid); // adUnits
  EXPECT_TRUE(vendor->deps[2].IsValid);  // attributionDevKey
  std::string report = PelvoSdkInspector::ReportText(results);
  // Only the presence of a key may be shown, never its value. Both values written above share one
  // word, so a single search covers them in the report and then in each log line.
  EXPECT_EQ(report.find("SECRET"), std::string::npos);
  for (auto &line : log.lines())
    EXPECT_EQ(line.message.find("SECRET"), std::string::npos) << line.message;

  ASSERT_TRUE(engine::WriteFileAtomic(platform::Services::Path(),
                                      R"({"latency": "slow"})"));
  // A text where a number belongs makes the file malformed, not missing. The row is found by its
  // new name, and the old pointer is replaced because results has been assigned again.
  results = Validate();
  services = Row(results, "Services file: malformed");
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->IsValid);
}

TEST_F(InspectorTest, TheRequirementListIsReadOnceAndRetriedWhenMissing) {
  WriteAsset("Other/placeholder.txt", "x"); // an assets folder without the list
  auto results = Validate();
  // The three fixed rows are the project check, the services file and the vendor settings. They do
  // not depend on the requirement list, so its absence costs only the library rows.
  EXPECT_EQ(results.size(), 3u); // the fixed rows alone
  EXPECT_EQ(log.Count(engine::LogType::Error,
                      "Error: the requirement list \"Sdk/RequiredLibs\" is not "
                      "in the assets"),
            1);
  // Nothing is kept after a failed read, which is what makes the next run try again.
  EXPECT_FALSE(PelvoSdkInspector::GetInstance().requiredData.has_value());

  WriteAsset("Sdk/RequiredLibs.json",
             R"([{"name": "Only", "classesName": ["test.B"]}])");
  results = Validate();
  // Three fixed rows and one from the list, which therefore sits at index 3.
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3].Name, "Only");
  WriteAsset("Sdk/RequiredLibs.json", R"([{"name": "Changed"}])");
  results = Validate(); // kept from the first read
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3].Name, "Only");
}

TEST_F(InspectorTest, AMalformedListNamesTheElement) {
  std::string error;
  // A single object is refused even though its content would be a fine element of the list.
  EXPECT_FALSE(LibRequiredData::fromJSONArray(R"({"name": "x"})", error));
  EXPECT_NE(error.find("expected a JSON array"), std::string::npos);
  EXPECT_FALSE(LibRequiredData::fromJSONArray(
      R"([{"name": "x", "deps": [{"classes": [{"fields": [3]}]}]}])", error));
  // The message gives the way down to the bad element, with an index at each level. Here the
  // number 3 stands where a field is due, inside the first class of the first dependency.
  EXPECT_NE(error.find("requirement list[0].deps[0].classes[0].fields[0]"),
            std::string::npos)
      << error;
  EXPECT_FALSE(LibRequiredData::fromJSONArray(
      R"([{"name": "x", "classesName": "A"}])", error));
  // A single text is not taken as a list with one name.
  EXPECT_NE(error.find("member \"classesName\" must be a list of names"),
            std::string::npos)
      << error;
}

} // namespace
