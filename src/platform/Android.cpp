/*
 * Models a small set of Java classes, and the device state behind them, in C++. AndroidJavaClass
 * looks a name up in a locked table of factories and builds an object whose methods and fields are
 * maps filled with lambdas and values. Permissions, battery level and clipboard live in g, with
 * defaults read from the Services configuration. Answers that take time go through Later, which
 * drops those queued before the last Device::Reset. AndroidBridge::Reset restores only the class
 * table, and Permission::Reset only the permission part of g.
 */
#include "platform/Android.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Services.h"

namespace platform {
namespace {

using engine::Debug;

// Each call makes a new object without methods or fields, which the caller fills in. Shared
// ownership lets a lambda keep an object alive after the function that made it returns.
std::shared_ptr<JavaObjectData> MakeObject(std::string className) {
  auto d = std::make_shared<JavaObjectData>();
  d->className = std::move(className);
  return d;
}

// Reads the kB figure of one line and cuts it to whole megabytes: "MemTotal: 2097152 kB" gives
// 2048. Answers -1 when the file cannot be read or has no such line.
long long MemInfoMB(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    // Searching backwards from position 0 tests the line's start only, and the colon keeps a key
    // from matching a longer name that begins with it.
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream ss(line.substr(key.size() + 1));
    long long kb = 0;
    ss >> kb;
    return kb / 1024;
  }
  return -1;
}

// The resolver and the package manager are made once per activity and captured, so repeated calls
// on one activity share them. Package info is built at each call and so shows the current
// identifier and version.
AndroidJavaObject Activity() {
  auto resolver = MakeObject("android.content.ContentResolver");
  auto activity = MakeObject("android.app.Activity");
  activity->methods["getContentResolver"] = [resolver](const std::vector<JavaValue>&) -> JavaValue {
    return AndroidJavaObject(resolver);
  };
  activity->methods["getPackageName"] = [](const std::vector<JavaValue>&) -> JavaValue {
    return engine::Application::identifier;
  };
  // The package manager knows this application only: its version name is the
  // application's version, its version code major*10000 + minor*100 + patch.
  auto manager = MakeObject("android.content.pm.PackageManager");
  manager->methods["getPackageInfo"] = [](const std::vector<JavaValue>& args) -> JavaValue {
    if (args.size() != 2) throw AndroidJavaException("PackageManager.getPackageInfo takes (packageName, flags)");
    std::string name = JavaCast<std::string>(args[0], "packageName");
    if (name != engine::Application::identifier) throw AndroidJavaException("NameNotFoundException: " + name);
    auto info = MakeObject("android.content.pm.PackageInfo");
    int parts[3] = {0, 0, 0};
    std::istringstream ss(engine::Application::version);
    std::string piece;
    for (int i = 0; i < 3 && std::getline(ss, piece, '.'); ++i) parts[i] = std::atoi(piece.c_str());
    info->fields["versionCode"] = parts[0] * 10000 + parts[1] * 100 + parts[2];
    info->fields["versionName"] = engine::Application::version;
    info->fields["packageName"] = name;
    return AndroidJavaObject(info);
  };
  activity->methods["getPackageManager"] = [manager](const std::vector<JavaValue>&) -> JavaValue {
    return AndroidJavaObject(manager);
  };
  return AndroidJavaObject(activity);
}

// The table holds factories, not objects, so configured values such as SDK_INT are read when a
// class is constructed and not when the table is built at static initialisation.
std::map<std::string, AndroidBridge::ClassFactory> BuiltInClasses() {
  std::map<std::string, AndroidBridge::ClassFactory> classes;
  classes["android.os.Build$VERSION"] = [] {
    auto c = MakeObject("android.os.Build$VERSION");
    c->fields["SDK_INT"] = Device::SdkInt();
    c->fields["RELEASE"] = Services::Get()->device.release;
    return c;
  };
  classes[AndroidBridge::PlayerClass] = [] {
    auto c = MakeObject(AndroidBridge::PlayerClass);
    c->fields["currentActivity"] = Activity();
    return c;
  };
  classes["android.provider.Settings$Secure"] = [] {
    auto c = MakeObject("android.provider.Settings$Secure");
    c->fields["ANDROID_ID"] = std::string("android_id");
    c->methods["getString"] = [](const std::vector<JavaValue>& args) -> JavaValue {
      if (args.size() != 2) throw AndroidJavaException("Settings$Secure.getString takes (resolver, name)");
      if (JavaCast<std::string>(args[1], "name") == "android_id") return Device::SecureId();
      // An unknown setting name answers the empty value instead of throwing.
      return std::monostate{};
    };
    return c;
  };
  classes[AndroidBridge::MemoryPluginClass] = [] {
    auto c = MakeObject(AndroidBridge::MemoryPluginClass);
    c->methods["instance"] = [](const std::vector<JavaValue>&) -> JavaValue {
      // A new plugin object at each call of instance, so nothing stored on one shows up on the
      // next.
      auto plugin = MakeObject(AndroidBridge::MemoryPluginClass);
      // Remaining memory in megabytes, from the machine's MemAvailable.
      plugin->methods["GetAndroidRemainMemory"] = [](const std::vector<JavaValue>& args) -> JavaValue {
        if (args.size() != 1 || JavaCast<AndroidJavaObject>(args[0], "activity").IsNull())
          throw AndroidJavaException("GetAndroidRemainMemory takes the current activity");
        // Passes on the -1 of an unreadable figure.
        return static_cast<int>(Device::FreeMemoryMB());
      };
      return AndroidJavaObject(plugin);
    };
    return c;
  };
  classes["com.google.firebase.FirebaseApp"] = [] {
    auto c = MakeObject("com.google.firebase.FirebaseApp");
    c->methods["getInstance"] = [](const std::vector<JavaValue>&) -> JavaValue {
      auto options = MakeObject("com.google.firebase.FirebaseOptions");
      options->methods["getProjectId"] = [](const std::vector<JavaValue>&) -> JavaValue {
        // Read when getProjectId is called, not when the app object was made.
        return Services::Get()->analytics.projectId;
      };
      auto app = MakeObject("com.google.firebase.FirebaseApp");
      app->methods["getOptions"] = [options](const std::vector<JavaValue>&) -> JavaValue {
        return AndroidJavaObject(options);
      };
      return AndroidJavaObject(app);
    };
    return c;
  };
  return classes;
}

// Guards g_Classes. The mutex is not recursive, so no factory may run while it is held: one that
// constructs another AndroidJavaClass would lock it again.
std::mutex g_ClassMutex;
std::map<std::string, AndroidBridge::ClassFactory> g_Classes = BuiltInClasses();

// The changeable state of the device. Device::Reset replaces it whole, so a new field needs a
// default that means "untouched".
struct DeviceState {
  // Empty until SetBatteryLevel is called; the configured level applies meanwhile.
  std::optional<float> battery;
  std::string clipboard;
  std::set<std::string> granted;
  // Permissions refused for good: later requests get the same refusal whatever the configuration
  // then says.
  std::set<std::string> neverAsk;
  bool permissionsRead = false;
  int requests = 0;
  // Counts the Device::Reset calls; Later compares it to recognise outdated callbacks.
  uint64_t epoch = 0;
};
DeviceState g;

// Posts fn to run on the main thread after the delay, unless Device::Reset comes first. A call
// queued at epoch 0 finds epoch 1 after a reset and does nothing.
void Later(double seconds, std::function<void()> fn) {
  uint64_t epoch = g.epoch;
  engine::MainThread::PostDelayed(seconds, [epoch, fn = std::move(fn)] {
    if (epoch == g.epoch) fn();
  });
}

// Copies the configured notification grant into g.granted on first use. A later change of that
// setting goes unnoticed until Permission::Reset or Device::Reset clears the flag.
void ReadPermissions() {
  if (g.permissionsRead) return;
  g.permissionsRead = true;
  if (Services::Get()->device.notificationPermissionGranted) g.granted.insert(Permission::PostNotifications);
}

}  // namespace

const std::string& AndroidJavaObject::ClassName() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none = "null";
  return m_Data ? m_Data->className : none;
}

// Passes the arguments on unchecked, so each registered method has to test their number and types
// itself. An unknown name throws.
JavaValue JavaObjectData::Invoke(const std::string& method, const std::vector<JavaValue>& args) const {
  auto it = methods.find(method);
  if (it == methods.end()) throw AndroidJavaException("java.lang.NoSuchMethodError: " + className + "." + method);
  return it->second(args);
}

// The reference points into the object's own map, so it must not be kept longer than the object.
const JavaValue& JavaObjectData::Field(const std::string& field) const {
  auto it = fields.find(field);
  if (it == fields.end()) throw AndroidJavaException("java.lang.NoSuchFieldError: " + className + "." + field);
  return it->second;
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) {
  AndroidBridge::ClassFactory factory;
  {
    std::lock_guard lock(g_ClassMutex);
    auto it = g_Classes.find(className);
    if (it == g_Classes.end()) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
    // Copied under the lock and called after it is released, so a factory may itself look up or
    // register classes.
    factory = it->second;
  }
  m_Data = factory();
}

// Replaces an entry of the same name, built-in ones included; objects made earlier keep their
// data.
void AndroidBridge::RegisterClass(const std::string& name, ClassFactory factory) {
  std::lock_guard lock(g_ClassMutex);
  g_Classes[name] = std::move(factory);
}

bool AndroidBridge::HasClass(const std::string& name) {
  std::lock_guard lock(g_ClassMutex);
  return g_Classes.count(name) > 0;
}

void AndroidBridge::Reset() {
  std::lock_guard lock(g_ClassMutex);
  g_Classes = BuiltInClasses();
}

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
  ReadPermissions();
  return g.granted.count(permission) > 0;
}

// The answer is settled now and delivered after the configured latency. An earlier grant wins,
// then an earlier refusal for good, then the configured answer. So after a DeniedAndDontAskAgain
// has been delivered, changing the configuration to Granted still yields a refusal.
void Permission::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
  ReadPermissions();
  ++g.requests;
  auto cfg = Services::Get();
  PermissionAnswer answer = cfg->device.permissionAnswer;
  if (g.granted.count(permission)) answer = PermissionAnswer::Granted;
  else if (g.neverAsk.count(permission)) answer = PermissionAnswer::DeniedAndDontAskAgain;
  Debug::Log("Permission: asking for " + permission);
  Later(cfg->latency, [permission, answer, callbacks = std::move(callbacks)] {
    switch (answer) {
      case PermissionAnswer::Granted:
        // Recorded before the callback, so a receiver that checks the permission at once finds it
        // granted.
        g.granted.insert(permission);
        if (callbacks.PermissionGranted) callbacks.PermissionGranted(permission);
        break;
      case PermissionAnswer::Denied:
        if (callbacks.PermissionDenied) callbacks.PermissionDenied(permission);
        break;
      case PermissionAnswer::DeniedAndDontAskAgain:
        g.neverAsk.insert(permission);
        if (callbacks.PermissionDeniedAndDontAskAgain) callbacks.PermissionDeniedAndDontAskAgain(permission);
        else if (callbacks.PermissionDenied) callbacks.PermissionDenied(permission);
        break;
    }
  });
}

int Permission::RequestCount() { return g.requests; }

void Permission::Reset() {
  g.granted.clear();
  g.neverAsk.clear();
  // Makes the next check or request read the configured grant again.
  g.permissionsRead = false;
  g.requests = 0;
}

long long Device::TotalMemoryMB() { return MemInfoMB("MemTotal"); }
long long Device::FreeMemoryMB() { return MemInfoMB("MemAvailable"); }
float Device::BatteryLevel() { return g.battery ? *g.battery : Services::Get()->device.batteryLevel; }
void Device::SetBatteryLevel(float level) { g.battery = level; }
int Device::SdkInt() { return Services::Get()->device.sdkInt; }
engine::NetworkReachability Device::Reachability() { return engine::Application::internetReachability(); }
void Device::SetReachability(engine::NetworkReachability r) { engine::Application::SetInternetReachability(r); }
void Device::SetClipboard(const std::string& text) { g.clipboard = text; }
std::string Device::Clipboard() { return g.clipboard; }
void Device::OpenURL(const std::string& url) { engine::Application::OpenURL(url); }

// The configured id wins; an empty one falls back to the install id kept under its own name.
std::string Device::SecureId() {
  std::string id = Services::Get()->device.secureId;
  return id.empty() ? InstallId("secure_id", 16) : id;
}

// Answers true at once; the id arrives later through done, with an empty third argument, and not
// at all if Device::Reset comes first.
bool Device::RequestAdvertisingIdentifierAsync(
    std::function<void(const std::string&, bool, const std::string&)> done) {
  auto cfg = Services::Get();
  std::string id = cfg->device.advertisingId;
  if (id.empty()) {
    std::string hex = InstallId("advertising_id", 32);
    // Cuts 32 characters into groups of 8-4-4-4-12. substr throws when its start lies past the
    // end, so at least 20 characters are needed.
    id = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
  }
  bool tracking = !cfg->device.limitAdTracking;
  Debug::Log("Device: advertising id " + Mask(id) + (tracking ? "" : " (tracking limited)"));
  Later(cfg->latency, [id, tracking, done = std::move(done)] {
    if (done) done(id, tracking, "");
  });
  return true;
}

void Device::Reset() {
  // Carried over the replacement below: a fresh DeviceState starts at epoch 0, which would let
  // callbacks queued at epoch 0 run after the reset.
  uint64_t epoch = g.epoch + 1;
  g = DeviceState{};
  g.epoch = epoch;
}

}  // namespace platform
