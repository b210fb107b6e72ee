/*
 * Checks at run time whether the libraries, services file and vendor settings an app needs are in
 * place, and reports the outcome as log lines, a text file and an on-screen overlay. Validate
 * starts ValidateRoutine on the RoutineRunner component; the coroutine may wait for one HTTP
 * answer, then gathers a tree of results and hands it to a callback. ShowInfo, LogValidate and
 * RunReport differ in what that callback does. The requirement list is a JSON asset that the Read
 * helpers turn into nested LibRequiredData, kept for later runs once loaded. Class checks go
 * through the Java bridge, where an exception counts as a failed check. The runner and the overlay
 * are objects in the engine's world, so a world must exist first.
 */
#include "sdk/core/SdkInspector.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Android.h"
#include "platform/Services.h"
#include "platform/VendorSettings.h"
#include "sdk/core/LevelDataBundle.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextAnchor.h"

namespace sdk::PelvoSdk {

namespace fs = std::filesystem;
using Result = LibRequiredDataValidateResult;

// Guards creating and resetting _sInstance only; the reference GetInstance returns is used after
// the lock is released.
std::mutex PelvoSdkInspector::_sLock;
std::unique_ptr<PelvoSdkInspector> PelvoSdkInspector::_sInstance;

namespace {
const char *TrueFalse(bool b) { return b ? "True" : "False"; }


// Constructing the proxy is the whole test, as it throws for a class that does not resolve.
bool JavaClassExists(const std::string &name) {
  try {
    platform::AndroidJavaClass c(name);
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// Failure gives a default-constructed object instead of an exception, which leaves the verdict to
// the method call that receives it.
platform::AndroidJavaObject CurrentActivity() {
  try {
    platform::AndroidJavaClass player(platform::AndroidBridge::PlayerClass);
    return player.GetStatic<platform::AndroidJavaObject>("currentActivity");
  } catch (const std::exception &) {
    return {};
  }
}

// ---- the requirement list's JSON ----

std::vector<std::string> ReadNames(const nlohmann::json &j, const char *member,
                                   const std::string &where) {
  std::vector<std::string> out;
  // An absent or null member counts as an empty list, while a wrong type throws. The contains test
  // has to come first, because operator[] on a const json object is undefined for a missing key.
  if (!j.contains(member) || j[member].is_null())
    return out;
  if (!j[member].is_array())
    throw std::runtime_error(where + ": member \"" + member +
                             "\" must be a list of names");
  for (auto &e : j[member]) {
    if (!e.is_string())
      throw std::runtime_error(where + ": member \"" + member +
                               "\" must be a list of names");
    out.push_back(e.get<std::string>());
  }
  return out;
}

// Absent or null reads as empty text, so a library or class without a name is accepted at this
// stage.
std::string ReadText(const nlohmann::json &j, const char *member,
                     const std::string &where) {
  if (!j.contains(member) || j[member].is_null())
    return "";
  if (!j[member].is_string())
    throw std::runtime_error(where + ": member \"" + member +
                             "\" must be text");
  return j[member].get<std::string>();
}

bool ReadBool(const nlohmann::json &j, const char *member,
              const std::string &where) {
  if (!j.contains(member) || j[member].is_null())
    return false;
  if (!j[member].is_boolean())
    throw std::runtime_error(where + ": member \"" + member +
                             "\" must be true or false");
  return j[member].get<bool>();
}

// The result refers into j or to the static empty array, so j must outlive its use.
const nlohmann::json &ReadList(const nlohmann::json &j, const char *member,
                               const std::string &where) {
  static const nlohmann::json empty = nlohmann::json::array();
  if (!j.contains(member) || j[member].is_null())
    return empty;
  if (!j[member].is_array())
    throw std::runtime_error(where + ": member \"" + member +
                             "\" must be a list");
  return j[member];
}

ClassRequireData ReadClass(const nlohmann::json &j, const std::string &where) {
  if (!j.is_object())
    throw std::runtime_error(where + " must be an object");
  ClassRequireData c;
  c.name = ReadText(j, "name", where);
  const nlohmann::json &fields = ReadList(j, "fields", where);
  // The raw JSON of the fields is kept for CheckClasses to log; a null member is logged as the
  // text null.
  c.fieldsText = j.contains("fields") ? j["fields"].dump() : "";
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto &f = fields[i];
    ClassRequireData::FieldElement e;
    std::string at = where + ".fields[" + std::to_string(i) + "]";
    // A plain string leaves typed false, so CheckClasses reads that field as an object and wants
    // it non-null. The object form can choose the string, bool or int test through its type.
    if (f.is_string()) {
      e.field.name = f.get<std::string>();
    } else if (f.is_object()) {
      e.typed = true;
      e.field.name = ReadText(f, "name", at);
      e.field.type = ReadText(f, "type", at);
    } else {
      throw std::runtime_error(
          at + " must be a field name or {\"name\": ..., \"type\": ...}");
    }
    c.fields.push_back(e);
  }
  const nlohmann::json &methods = ReadList(j, "methods", where);
  for (size_t i = 0; i < methods.size(); ++i) {
    std::string at = where + ".methods[" + std::to_string(i) + "]";
    if (!methods[i].is_object())
      throw std::runtime_error(at + " must be an object");
    // The two flags are passed by position and have the same type, so swapping them would still
    // compile.
    c.methods.push_back({ReadText(methods[i], "name", at),
                         ReadBool(methods[i], "requireContext", at),
                         ReadBool(methods[i], "isBool", at)});
  }
  return c;
}

// Recurses through deps and extends where at each level, so a message pinpoints the entry: with
// source "list.json" it can read "list.json[2].deps[0].classes[1] must be an object".
LibRequiredData ReadLib(const nlohmann::json &j, const std::string &where) {
  if (!j.is_object())
    throw std::runtime_error(where + " must be an object");
  LibRequiredData lib;
  lib.name = ReadText(j, "name", where);
  lib.classesName = ReadNames(j, "classesName", where);
  lib.classesNameXOR = ReadNames(j, "classesNameXOR", where);
  const nlohmann::json &classes = ReadList(j, "classes", where);
  for (size_t i = 0; i < classes.size(); ++i)
    lib.classes.push_back(
        ReadClass(classes[i], where + ".classes[" + std::to_string(i) + "]"));
  const nlohmann::json &deps = ReadList(j, "deps", where);
  for (size_t i = 0; i < deps.size(); ++i)
    lib.deps.push_back(
        ReadLib(deps[i], where + ".deps[" + std::to_string(i) + "]"));
  return lib;
}

// Writes r and its descendants parent first; below returns the number of descendants, which shifts
// the next sibling down. For A at index 0 with deps B and D, where B has dep C, the rows are A 0,
// B 1, C 2, D 3, and below ends as 3.
void Layout(const Result &r, int index, int depth,
            std::vector<InspectorRow> &out, int &below) {
  out.push_back({r.Name, r.IsValid, index, depth});
  below = 0;
  for (auto &d : r.deps) {
    int childBelow = 0;
    Layout(d, index + 1 + below, depth + 1, out, childBelow);
    below += 1 + childBelow;
  }
}

// Prints each node's own verdict, indented two spaces per depth. An OK parent can stand above a
// MISSING dependency, as validateRequireLib does not pass failures upward.
void ReportLines(const Result &r, int depth, std::string &out) {
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + r.Name + ": " +
         (r.IsValid ? "OK" : "MISSING") + "\n";
  for (auto &d : r.deps)
    ReportLines(d, depth + 1, out);
}

engine::GameObject *Child(const std::string &name, engine::GameObject *parent) {
  return engine::GameObject::CreateUI(name, parent->transform());
}
// Anchors on opposite corners of the parent with zero offset and zero size delta make the
// rectangle fill the parent.
void Stretch(engine::RectTransform *rt) {
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 0});
}
// Shared by the result overlay and the loading indicator, so both get the same sorting order and
// pixel units.
engine::GameObject *OverlayCanvas(const std::string &name) {
  engine::GameObject *go = engine::GameObject::CreateUI(name);
  auto *canvas = go->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 32000; // over the game's own interface
  auto *scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  // Canvas units are screen pixels: the rows are laid out in pixels.
  scaler->referenceResolution = {static_cast<float>(engine::Screen::width),
                                 static_cast<float>(engine::Screen::height)};
  // Lets the canvas receive pointer input, which the close button depends on.
  go->AddComponent<engine::GraphicRaycaster>();
  return go;
}
} // namespace

// All or nothing: the first bad entry throws out of the readers, the entries already read are
// dropped, and the message goes to error. An empty array is valid and gives an empty list, not
// nullopt.
std::optional<std::vector<LibRequiredData>>
LibRequiredData::fromJSONArray(const std::string &json, std::string &error,
                               const std::string &source) {
  nlohmann::json j;
  if (!engine::ParseJsonText(json, source, j, error))
    return std::nullopt;
  if (!j.is_array()) {
    error = source + ": expected a JSON array of libraries";
    return std::nullopt;
  }
  std::vector<LibRequiredData> out;
  try {
    for (size_t i = 0; i < j.size(); ++i)
      out.push_back(ReadLib(j[i], source + "[" + std::to_string(i) + "]"));
  } catch (const std::exception &e) {
    error = e.what();
    return std::nullopt;
  }
  return out;
}

// ---- the inspector ----

PelvoSdkInspector &PelvoSdkInspector::GetInstance() {
  // Creates the inspector on first use; holding the lock keeps two threads from each creating one.
  std::lock_guard lock(_sLock);
  if (!_sInstance)
    _sInstance.reset(new PelvoSdkInspector());
  return *_sInstance;
}

// Destroys the inspector, so references from GetInstance end here. ValidateRoutine keeps a raw
// pointer to the inspector across its wait, so no check may be in progress when this is called.
void PelvoSdkInspector::ResetInstance() {
  std::lock_guard lock(_sLock);
  _sInstance.reset();
}

void PelvoSdkInspector::LogInfo(const std::string &message) {
  engine::Debug::Log("PelvoSdkInspector: " + message);
}

// Logs a node before its deps and without indentation, so only the order of the lines reflects the
// nesting.
void PelvoSdkInspector::ShowLogValidate(const Result &result) {
  std::string line =
      "ShowLogValidate " + result.Name + ": " + TrueFalse(result.IsValid);
  LogInfo(line);
  // Kept in the SDK log, so the on-screen SDK console shows it too.
  UIDebugLog::Log(line, true);
  for (auto &d : result.deps)
    ShowLogValidate(d);
}

// True when each name resolves as a Java class or as a type in the engine's registry. An empty
// list is also true, which is why validateRequireLib tests for empty lists before it calls this.
bool PelvoSdkInspector::ClassSetExists(const std::vector<std::string> &names) {
  for (auto &n : names)
    if (!JavaClassExists(n) && !engine::TypeRegistry::Find(n))
      return false;
  return true;
}

// Stops at the first class, field or method that fails. Each is logged before it is tested, so the
// last lines in the log show where the check ended.
bool PelvoSdkInspector::CheckClasses(
    const std::vector<ClassRequireData> &classes) {
  try {
    for (auto &c : classes) {
      LogInfo("IsClassesExistedFields: " + c.name + " , " + c.fieldsText);
      platform::AndroidJavaClass java(
          c.name); // throws when the class does not resolve
      for (auto &e : c.fields) {
        const std::string &f = e.field.name;
        const std::string &type = e.field.type;
        bool ok = false;
        if (e.typed)
          LogInfo("IsClassesExistedFields: " + c.name + ", name: " + f +
                  ", type: " + type);
        // A typed field passes on its value, not on being there: an empty string, false or 0 fails
        // the whole class.
        if (e.typed && type == "string") {
          ok = !java.GetStatic<std::string>(f).empty();
        } else if (e.typed && type == "bool") {
          ok = java.GetStatic<bool>(f);
        } else if (e.typed && type == "int") {
          ok = java.GetStatic<int>(f) != 0;
        } else {
          // Untyped fields, and types other than string, bool and int, are read as objects and
          // pass when not null. The flag logged below is the reverse of the verdict: True there
          // means the field was null.
          ok = !java.GetStatic<platform::AndroidJavaObject>(f).IsNull();
          if (!e.typed || type.empty())
            LogInfo("IsClassesExistedFields: " + c.name + " , " + f + " , " +
                    TrueFalse(!ok));
        }
        if (!ok)
          return false;
      }
      for (auto &m : c.methods) {
        LogInfo("IsClassesExistedMethods: " + c.name + " , " + m.name + " , " +
                TrueFalse(m.requireContext) + " , " + TrueFalse(m.isBool));
        bool ok = false;
        // A throwing call is caught here, not by the outer handler, so the outcome line with the
        // method's name is still logged before the class fails.
        try {
          // The check really calls the static method, with whatever effects it has. A bool method
          // must return true to pass; others must return a non-null object.
          if (m.requireContext) {
            platform::AndroidJavaObject activity = CurrentActivity();
            ok = m.isBool ? java.CallStatic<bool>(m.name, activity)
                          : !java.CallStatic<platform::AndroidJavaObject>(
                                     m.name, activity)
                                 .IsNull();
          } else {
            ok = m.isBool
                     ? java.CallStatic<bool>(m.name)
                     : !java.CallStatic<platform::AndroidJavaObject>(m.name)
                            .IsNull();
          }
        } catch (const std::exception &e) {
          LogInfo(std::string("IsClassesExistedMethods err: ") + e.what());
          ok = false;
        }
        LogInfo("IsClassesExistedMethods: " + c.name + " , " + m.name + " , " +
                TrueFalse(m.requireContext) + " , " + TrueFalse(ok));
        if (!ok)
          return false;
      }
    }
  } catch (const std::exception &e) {
    LogInfo(std::string("IsClassesExistedMethods err: ") + e.what());
    return false;
  }
  return true;
}

Result PelvoSdkInspector::validateRequireLib(const LibRequiredData &lib) {
  Result r{lib.name, false, {}};
  // The detailed classes list takes precedence: when it is filled, classesName and classesNameXOR
  // are ignored. A library that has neither classes nor classesName stays invalid.
  if (!lib.classes.empty()) {
    r.IsValid = CheckClasses(lib.classes);
  } else if (!lib.classesName.empty()) {
    // Exactly one of the two sets must be complete. With A and B present and C absent, names {A,
    // B} against XOR {C} give true != false, valid; once C is present too, true != true is
    // invalid. A partly present set counts as absent.
    if (!lib.classesNameXOR.empty())
      r.IsValid =
          ClassSetExists(lib.classesName) != ClassSetExists(lib.classesNameXOR);
    else
      r.IsValid = ClassSetExists(lib.classesName);
  }
  // Dependencies are checked even when the library itself failed, and their verdicts leave
  // r.IsValid as it is.
  for (auto &d : lib.deps)
    r.deps.push_back(validateRequireLib(d));
  return r;
}

// Rows name the file only (object names are paths of their own); the log has
// the full path.
Result PelvoSdkInspector::CheckServicesFile() {
  std::string path = platform::Services::Path();
  std::string file = fs::path(path).filename().string();
  std::error_code ec;
  std::string state;
  bool ok = false;
  std::string text, why;
  // The error_code overload reports through ec instead of throwing, so a path that cannot be
  // examined ends up as "missing".
  if (!fs::is_regular_file(path, ec)) {
    state = "missing";
  } else if (!engine::ReadFile(path, text, &why)) {
    state = "unreadable: " + why;
  } else {
    try {
      // Called only for the exception it throws on bad text; the parsed result is dropped.
      platform::Services::Parse(text);
      ok = true;
    } catch (const std::exception &e) {
      state = std::string("malformed: ") + e.what();
    }
  }
  LogInfo("services file " + path + (ok ? ": present" : ": " + state));
  return {ok ? "Services file: " + file
             : "Services file: " + state + " (" + file + ")",
          ok,
          {}};
}

Result PelvoSdkInspector::CheckVendorSettings() {
  std::string path = platform::VendorSettings::DefaultPath();
  std::string file = fs::path(path).filename().string();
  std::error_code ec;
  std::string state;
  platform::VendorSettings s;
  std::string text, why;
  nlohmann::json j;
  // The steps run in order and the first failure sets state. Load is reached only once the text
  // has parsed as JSON; otherwise s stays default-constructed and the key rows below are built
  // from that.
  if (!fs::is_regular_file(path, ec))
    state = "missing";
  else if (!engine::ReadFile(path, text, &why))
    state = "unreadable: " + why;
  else if (!engine::ParseJsonText(text, file, j, why))
    state = "malformed: " + why;
  else
    s = platform::VendorSettings::Load(path);
  // Empty state is the mark of success, so a new failing branch must put some text in it.
  bool ok = state.empty();
  LogInfo("vendor settings " + path + (ok ? ": present" : ": " + state));
  Result r{ok ? "Vendor settings: " + file
              : "Vendor settings: " + state + " (" + file + ")",
           ok,
           {}};
  // Which keys are there; their values are never shown.
  bool anyUnit = false;
  // One format with a non-empty unit is enough for the adUnits row to pass.
  for (auto &[format, unit] : s.adUnits)
    anyUnit = anyUnit || !unit.empty();
  // These rows test for non-empty values only. The parent's verdict covers the file alone, so it
  // can be OK while a key below it is missing.
  r.deps = {{"mediationSdkKey", !s.mediationSdkKey.empty(), {}},
            {"adUnits", anyUnit, {}},
            {"attributionDevKey", !s.attributionDevKey.empty(), {}},
            {"attributionAppId", !s.attributionAppId.empty(), {}},
            {"socialAppId", !s.socialAppId.empty(), {}}};
  return r;
}

// On failure requiredData stays unset: the current run then reports no library rows, and the next
// run tries to load the list again.
void PelvoSdkInspector::LoadRequirementList() {
  auto asset = engine::Resources::Load<engine::TextAsset>(requirementListPath);
  if (!asset) {
    engine::Debug::LogError("Error: the requirement list \"" +
                            requirementListPath + "\" is not in the assets");
    return;
  }
  std::string error;
  auto list = LibRequiredData::fromJSONArray(asset->text, error,
                                             requirementListPath + ".json");
  if (!list) {
    engine::Debug::LogError("Error: " + error);
    return;
  }
  requiredData = std::move(*list);
}

// The callback is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by then. self is a plain pointer and must stay valid until the routine
// ends.
engine::Routine PelvoSdkInspector::ValidateRoutine(
    PelvoSdkInspector *self,
    std::function<void(const std::vector<Result> &)> done) {
  std::vector<Result> results;
  Result analytics{"Firebase Google Service", false, {}};
  std::optional<std::string> projectId;
  // If a call in this chain throws, projectId stays unset, the backend is not asked and the
  // Firebase row remains invalid.
  try {
    platform::AndroidJavaClass app("com.google.firebase.FirebaseApp");
    projectId = app.CallStatic<platform::AndroidJavaObject>("getInstance")
                    .Call<platform::AndroidJavaObject>("getOptions")
                    .Call<std::string>("getProjectId");
    LogInfo("GetFirebaseOptions projectId : " + *projectId);
  } catch (const std::exception &e) {
    LogInfo(std::string("GetFirebaseOptions err: ") + e.what());
  }
  if (projectId) {
    std::string base = backendUrl;
    // Strips all trailing slashes, so the path appended next is joined by exactly one.
    while (!base.empty() && base.back() == '/')
      base.pop_back();
    std::string url = base + "/public/gcp/project_id?app_id=" +
                      engine::Http::QueryEscape(engine::Application::identifier);
    LogInfo("GetGCPProjectOfApp url: " + url);
    // Stays unset when the address is unusable or the request fails, which makes the comparison at
    // the end false.
    std::optional<std::string> recorded;
    if (!IsHttpUrl(base)) {
      LogInfo("GetGCPProjectOfApp Get Error: the backend address is not set to "
              "an http or https address");
    } else {
      engine::HttpRequest request;
      request.url = url;
      // 64 << 10 is 65536 bytes, the size limit set for the answer's body.
      request.maxBytes = 64 << 10;
      engine::HttpHandle h = engine::Http::Send(request);
      // The routine's only wait. When it is not reached, because there is no project id or no
      // usable address, the routine runs to its end at once and done is called before Validate
      // returns.
      co_await h;
      const engine::HttpResponse &resp = h.response();
      if (!resp.ok()) {
        LogInfo("GetGCPProjectOfApp Get Error: " + resp.error);
      } else {
        nlohmann::json j;
        std::string error;
        // An answer has arrived, so recorded is set from here on. If the body cannot be used it
        // stays empty, and the comparison below fails because it also requires a non-empty
        // projectId.
        recorded = "";
        if (!engine::ParseJsonText(resp.body, url, j, error))
          LogInfo("GetGCPProjectOfApp err: " + error);
        else if (!j.is_object() || !j.contains("gcloud_proj_id") ||
                 !j["gcloud_proj_id"].is_string())
          LogInfo("GetGCPProjectOfApp err: the answer has no text member "
                  "\"gcloud_proj_id\"");
        else
          recorded = j["gcloud_proj_id"].get<std::string>();
      }
    }
    // Two empty ids are no match: an unknown project is not a verified one.
    analytics.IsValid =
        recorded && !projectId->empty() && *recorded == *projectId;
  }
  // The order of these pushes is the order of rows in the overlay and the report: Firebase,
  // services file, vendor settings, then the libraries as listed.
  results.push_back(analytics);
  results.push_back(CheckServicesFile());
  results.push_back(CheckVendorSettings());
  if (!self->requiredData)
    self->LoadRequirementList();
  if (self->requiredData)
    for (auto &lib : *self->requiredData)
      results.push_back(validateRequireLib(lib));
  // results lives in the coroutine frame, so a callback must copy what it wants to keep.
  if (done)
    done(results);
}

// Without a world the callback is never called. Callers that depend on an answer test for this
// beforehand, as ShowInfo and RunReport do.
void PelvoSdkInspector::Validate(
    std::function<void(const std::vector<Result> &)> done) {
  RoutineRunner *runner = RoutineRunner::Instance();
  if (!runner) {
    engine::Debug::LogError("PelvoSdkInspector: no world to run the checks in");
    return;
  }
  runner->StartCoroutine(ValidateRoutine(this, std::move(done)));
}

void PelvoSdkInspector::LogValidate() {
  Validate([](const std::vector<Result> &results) {
    for (auto &r : results)
      ShowLogValidate(r);
  });
}

std::vector<InspectorRow>
PelvoSdkInspector::LayoutRows(const std::vector<Result> &results) {
  // A top-level result starts after the whole subtree of the one before it. Firebase takes row 0,
  // the services file 1, vendor settings 2 with its five keys on 3 to 7, so the first library
  // lands on row 8.
  std::vector<InspectorRow> rows;
  int n = 0;
  for (auto &r : results) {
    int below = 0;
    Layout(r, n, 0, rows, below);
    n += 1 + below;
  }
  return rows;
}

std::string PelvoSdkInspector::ReportText(const std::vector<Result> &results) {
  std::string out =
      "SDK integration report: " + engine::Application::identifier + " " +
      engine::Application::version + "\n";
  for (auto &r : results)
    ReportLines(r, 0, out);
  return out;
}

engine::GameObject *
PelvoSdkInspector::BuildOverlay(const std::vector<Result> &results) {
  // Everything below is parented under this canvas, so destroying it, as the close button does,
  // removes the complete overlay.
  engine::GameObject *canvas = OverlayCanvas("Canvas");
  engine::GameObject *scrollView = Child("ScrollView", canvas);
  Stretch(scrollView->rectTransform());
  auto *scroll = scrollView->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;

  engine::GameObject *viewport = Child("Viewport", scrollView);
  Stretch(viewport->rectTransform());
  viewport->rectTransform()->pivot = {0.5f, 0.5f};
  // The mask limits the rows to the viewport, using the Image added next as its shape;
  // showMaskGraphic keeps that grey image visible as the background.
  viewport->AddComponent<engine::Mask>()->showMaskGraphic = true;
  viewport->AddComponent<engine::Image>()->color = {0.5f, 0.5f, 0.5f, 1};
  scroll->viewport = viewport->rectTransform();

  engine::GameObject *content = Child("Content", viewport);
  auto *crt = content->rectTransform();
  // Anchored along the viewport's top edge with the pivot at the top, so the height set after the
  // rows are made extends the content downward.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->SetSizeDelta({0, 0});
  scroll->content = crt;

  std::vector<InspectorRow> rows = LayoutRows(results);
  for (auto &row : rows) {
    engine::GameObject *item = Child("Item " + row.name, content);
    auto *text = item->AddComponent<engine::Text>();
    text->text = row.name;
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->fontSize = 28;
    text->color =
        row.valid ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
    auto *rt = item->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    // The height of 80 equals the vertical step used in the position below, so rows touch without
    // overlapping; change the two together.
    rt->SetSizeDelta({static_cast<float>(engine::Screen::width) - 50.f, 80});
    // Offsets run from the content's top-left corner, with negative y going down. Index 2 at depth
    // 1 gives x = 20 + 20 = 40 and y = -(100 + 160) = -260.
    rt->SetAnchoredPosition({20.f + static_cast<float>(row.depth) * 20.f,
                             -(100.f + 80.f * static_cast<float>(row.index))});
    LogInfo(fmt::format(
        "createItem {} , {} , {} , {} , {} , {} , ({}, {}) , ({}, {})",
        row.name, row.index, row.depth, engine::Screen::width,
        engine::Screen::height, engine::Screen::dpi, rt->anchorMin.x,
        rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y));
  }
  // One more than the highest index, so rows 0 to 7 give 8; without results it stays 0.
  size_t n = 0;
  for (auto &row : rows)
    n = std::max(n, static_cast<size_t>(row.index + 1));
  crt->SetSizeDelta({0, ContentHeight(n)});

  // A child of the canvas and not of the scrolled content, so it keeps its place in the top-right
  // corner while the rows move.
  engine::GameObject *close = Child("CloseButton", canvas);
  auto *brt = close->rectTransform();
  brt->anchorMin = brt->anchorMax = brt->pivot = {1, 1};
  brt->SetSizeDelta({100, 50});
  brt->SetAnchoredPosition({-30, -30});
  close->AddComponent<engine::Image>()->color = {0, 1, 0, 1};
  auto *button = close->AddComponent<engine::Button>();
  // The handler can run long after this function returns, so it holds a Ref and tests it in case
  // the canvas has been destroyed by then.
  engine::Ref<engine::GameObject> canvasRef(canvas);
  button->onClick.AddListener([canvasRef] {
    if (canvasRef)
      engine::Object::Destroy(canvasRef.get());
  });
  engine::GameObject *label = Child("ButtonText", close);
  Stretch(label->rectTransform());
  auto *labelText = label->AddComponent<engine::Text>();
  labelText->text = "Close";
  labelText->fontSize = 28;
  labelText->alignment = engine::TextAnchor::MiddleCenter;
  labelText->color = {0, 0, 0, 1};
  // Keeps the label from taking the click meant for the button beneath it.
  labelText->raycastTarget = false;
  return canvas;
}

void PelvoSdkInspector::ShowInfo() {
  if (!engine::World::CurrentOrNull()) {
    engine::Debug::LogError(
        "PelvoSdkInspector: no world to show the results in");
    return;
  }
  // Has to be owned by a shared_ptr, since StartLoading calls shared_from_this. The callback's
  // copy keeps the indicator alive until the results arrive.
  auto indicator = std::make_shared<LoadingIndicatorWithoutComponent>();
  // Comes before Validate because the checks can finish inside that call, and the callback then
  // stops the indicator there.
  indicator->StartLoading();
  Validate([indicator](const std::vector<Result> &results) {
    BuildOverlay(results);
    for (auto &r : results)
      ShowLogValidate(r);
    WriteReport(ReportText(results));
    indicator->StopLoading();
  });
}

// A failure is logged here as well as returned, so ShowInfo and RunReport ignore the result and
// carry on.
bool PelvoSdkInspector::WriteReport(const std::string &text) {
  std::string file =
      engine::Application::persistentDataPath() + "/" + kReportFile;
  std::string why;
  if (engine::WriteFileAtomic(file, text, &why)) {
    LogInfo("report written to " + file);
    return true;
  }
  engine::Debug::LogError("PelvoSdkInspector: the report " + file +
                          " could not be written: " + why);
  return false;
}

// Blocks the caller and steps the world itself until the callback has run or the limit is reached,
// so it must not be called from within a world step.
std::optional<std::string> PelvoSdkInspector::RunReport(engine::World &world,
                                                        double maxSeconds) {
  std::optional<std::string> text;
  bool ended = false;
  if (!RoutineRunner::Instance()) {
    engine::Debug::LogError("PelvoSdkInspector: no world to run the checks in");
    return std::nullopt;
  }
  Validate([&](const std::vector<Result> &results) {
    for (auto &r : results)
      ShowLogValidate(r);
    text = ReportText(results);
    WriteReport(*text);
    ended = true;
  });
  // The routine runs up to its first wait at once; the backend's answer
  // comes in later frames.
  const int frames = static_cast<int>(maxSeconds * 60.0);
  // The limit counts steps of 1/60 second, not clock time: maxSeconds 2.5 allows 150 steps. Below
  // 1/60 there are none, and only checks that end inside Validate succeed.
  for (int i = 0; i < frames && !ended; ++i)
    world.Step(1.f / 60.f);
  // A timeout stops the routines on the shared runner, which includes the spin of a loading
  // indicator started by ShowInfo.
  if (!ended) {
    engine::Debug::LogError(fmt::format(
        "PelvoSdkInspector: the checks did not end within {} seconds",
        maxSeconds));
    // The callback refers to this frame's locals: stop the routine first.
    if (RoutineRunner *runner = RoutineRunner::Instance())
      runner->StopAllCoroutines();
    return std::nullopt;
  }
  return text;
}

// ---- routine runner ----

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of globals in other files.
engine::Ref<RoutineRunner> &LiveRunner() {
  static engine::Ref<RoutineRunner> r;
  return r;
}
} // namespace

// Reuses the live runner or creates one in the current world; null means there is no world. The
// runner is kept across scene loads so that a scene change does not end checks still waiting for
// the backend.
RoutineRunner *RoutineRunner::Instance() {
  if (LiveRunner())
    return LiveRunner().get();
  auto *w = engine::World::CurrentOrNull();
  if (!w)
    return nullptr;
  engine::GameObject *go = w->CreateGameObject("RoutineRunner");
  w->DontDestroyOnLoad(go);
  LiveRunner() = go->AddComponent<RoutineRunner>();
  return LiveRunner().get();
}

// Clears the reference only if it still points to this runner, so an older one destroyed late
// cannot drop its replacement.
void RoutineRunner::OnDestroy() {
  if (LiveRunner().get() == this)
    LiveRunner() = nullptr;
}

// ---- loading indicator ----

LoadingIndicatorWithoutComponent::LoadingIndicatorWithoutComponent() {
  // Without a world the object references stay empty; Spin and StopLoading test them before use.
  if (!engine::World::CurrentOrNull())
    return;
  engine::GameObject *canvas = OverlayCanvas("LoadingCanvas");
  canvasObject = canvas;
  engine::GameObject *image = Child("LoadingImage", canvas);
  loadingImageObject = image;
  auto *rt = image->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->SetSizeDelta({100, 100});
  rt->SetAnchoredPosition({0, 0});
  auto texture = std::make_shared<engine::Texture2D>(
      96, 96, engine::Color32(255, 108, 37, 255));
  auto *img = image->AddComponent<engine::Image>();
  img->sprite =
      engine::Sprite::Create(texture, engine::Rect{0, 0, 96, 96}, {0.5f, 0.5f});
  loadingImage = img;
}

namespace {
// Holding the shared_ptr by value keeps the indicator alive while the routine runs. It ends when
// StopLoading clears the flag or the image is destroyed; scaling by deltaTime keeps the speed
// independent of the frame rate.
engine::Routine Spin(std::shared_ptr<LoadingIndicatorWithoutComponent> self) {
  while (self->isLoading && self->loadingImageObject) {
    self->loadingImageObject->transform()->Rotate(
        {0, 0, self->rotationSpeed * engine::Time::deltaTime});
    co_await engine::NextFrame{};
  }
}
} // namespace

void LoadingIndicatorWithoutComponent::StartLoading() {
  // Set before the routine starts, because Spin tests the flag immediately and would otherwise end
  // at once.
  isLoading = true;
  if (RoutineRunner *runner = RoutineRunner::Instance())
    runner->StartCoroutine(Spin(shared_from_this()));
}

// The cleared flag ends Spin at its next test. The canvas is built only in the constructor, so
// showing the indicator again takes a new object.
void LoadingIndicatorWithoutComponent::StopLoading() {
  isLoading = false;
  if (canvasObject)
    engine::Object::Destroy(canvasObject.get());
}

ENGINE_REGISTER(RoutineRunner)

} // namespace sdk::PelvoSdk
