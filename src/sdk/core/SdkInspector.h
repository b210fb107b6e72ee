#pragma once
// The integration inspector: checks whether what the SDK needs is present in
// this build and shows the verdict in an overlay built in code (green rows
// present, red rows missing, dependent libraries indented under their
// parent), in the log and in a text report in the data folder
// ("sdk-inspector-report.txt").
//
// It checks, in this order: the analytics service's project against the
// project the publisher's backend records for this application; the
// services file and the vendor settings (each key present, never its
// value); then every library of the requirement list packaged with the app
// (assets "Sdk/RequiredLibs.json"). A library names the classes that must
// exist: Java classes of the Android bridge, with their static fields and
// methods, and (in classesName) the SDK's own component types, which exist
// when this build links and registers them.
//
// The entry point is Kernel::ShowSdkInfo.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace engine {
class Image;
class World;
} // namespace engine

namespace sdk::PelvoSdk {

struct ClassMethodRequireData {
  std::string name;            // a static method
  bool requireContext = false; // pass the current activity as the only argument
  bool isBool = false; // the method answers a boolean, which must be true
};

// The typed form of a `fields` element.
struct ClassFieldRequireData {
  std::string name, type;
};

struct ClassRequireData {
  std::string name; // fully qualified Java class name
  // Each element is a field name (a static field that must be non-null) or,
  // when `typed`, a name with a type ("string", "bool", "int" or another).
  struct FieldElement {
    bool typed = false;
    ClassFieldRequireData field;
  };
  std::vector<FieldElement> fields;
  std::string fieldsText; // the `fields` member as written
  std::vector<ClassMethodRequireData> methods;
};

struct LibRequiredData {
  std::string name;
  std::vector<std::string> classesName;    // must all exist
  std::vector<std::string> classesNameXOR; // an alternative set
  std::vector<ClassRequireData> classes; // classes with field and method checks
  std::vector<LibRequiredData> deps;

  // Nullopt, with the reason in `error` (naming `source` and the element),
  // when the text is not a JSON array of libraries of these members.
  static std::optional<std::vector<LibRequiredData>>
  fromJSONArray(const std::string &json, std::string &error,
                const std::string &source = "requirement list");
};

struct LibRequiredDataValidateResult {
  std::string Name;
  bool IsValid = false;
  std::vector<LibRequiredDataValidateResult> deps;
};

// Where a result's row goes in the overlay.
struct InspectorRow {
  std::string name;
  bool valid = false;
  int index = 0; // row from the top
  int depth = 0; // indentation level
};

class PelvoSdkInspector {
public:
  static constexpr const char *kReportFile = "sdk-inspector-report.txt";

  // The publisher backend's base address ("https://host[:port]"; a setting).
  static inline std::string backendUrl;
  // The packaged requirement list's resource path (a setting).
  static inline std::string requirementListPath = "Sdk/RequiredLibs";

  static PelvoSdkInspector &GetInstance();
  // Forgets the instance (tests, a fresh run).
  static void ResetInstance();

  // Null until the requirement list was first read; then kept.
  std::optional<std::vector<LibRequiredData>> requiredData;

  // Validates, then shows the overlay, logs the results and writes the report.
  void ShowInfo();
  // Runs the checks in `world` to their end, stepping it at 1/60 s for at
  // most `maxSeconds` of game time; logs the results, writes the report file
  // and answers its text. Nullopt (logged) when the checks did not end in
  // time. The executable's report option prints it.
  std::optional<std::string> RunReport(engine::World &world,
                                       double maxSeconds = 30);
  // Runs the checks on the routine runner; `done` gets the results, the
  // analytics row first.
  void Validate(
      std::function<void(const std::vector<LibRequiredDataValidateResult> &)>
          done);
  // Validates and logs each result.
  void LogValidate();
  static void ShowLogValidate(const LibRequiredDataValidateResult &result);
  static void LogInfo(const std::string &message);

  // The checks of one library (its dependents are judged on their own).
  static LibRequiredDataValidateResult
  validateRequireLib(const LibRequiredData &lib);
  static bool ClassSetExists(const std::vector<std::string> &names);
  static bool CheckClasses(const std::vector<ClassRequireData> &classes);
  // The service-file and vendor-settings rows.
  static LibRequiredDataValidateResult CheckServicesFile();
  static LibRequiredDataValidateResult CheckVendorSettings();

  // Row placement: each result, then its dependents below it one level in.
  static std::vector<InspectorRow>
  LayoutRows(const std::vector<LibRequiredDataValidateResult> &results);
  // n rows x 80 + 180.
  static float ContentHeight(size_t rowCount) {
    return static_cast<float>(rowCount) * 80.f + 180.f;
  }
  // The report's text: one line per row, indented by depth, with OK or MISSING.
  static std::string
  ReportText(const std::vector<LibRequiredDataValidateResult> &results);
  // Writes the report text to <data folder>/kReportFile; false (logged) when
  // it cannot be written.
  static bool WriteReport(const std::string &text);
  // Builds the overlay ("Canvas" with its rows and close button) in the current
  // world.
  static engine::GameObject *
  BuildOverlay(const std::vector<LibRequiredDataValidateResult> &results);

private:
  static engine::Routine ValidateRoutine(
      PelvoSdkInspector *self,
      std::function<void(const std::vector<LibRequiredDataValidateResult> &)>
          done);
  void LoadRequirementList();
  static std::mutex _sLock;
  static std::unique_ptr<PelvoSdkInspector> _sInstance;
};

// The host on which plain objects run routines; made on first use and kept
// across scenes.
class RoutineRunner : public engine::Script {
  ENGINE_OBJECT(RoutineRunner, engine::Script)
public:
  static RoutineRunner *Instance();
  void OnDestroy() override;
};

// A spinner drawn over everything, without a component of its own.
class LoadingIndicatorWithoutComponent
    : public std::enable_shared_from_this<LoadingIndicatorWithoutComponent> {
public:
  LoadingIndicatorWithoutComponent();
  engine::Ref<engine::GameObject> canvasObject, loadingImageObject;
  engine::Ref<engine::Image> loadingImage;
  float rotationSpeed = 200; // degrees per second of game time
  bool isLoading = false;

  void StartLoading();
  void StopLoading();
};

} // namespace sdk::PelvoSdk
