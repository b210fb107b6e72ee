#pragma once
// Android-bridge and device stand-in. Java classes are looked up by name in a
// small registry of the classes the game reaches (OS version, the engine's
// player class with its current activity, secure settings, the studio's
// memory plugin, the analytics library's options); each has static fields
// and methods, and the objects they hand out have methods of their own.
// An unknown class, field or method throws AndroidJavaException, as the real
// bridge does. Device answers come from the services file and /proc/meminfo.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Application.h"

namespace platform {

struct AndroidJavaException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JavaObjectData;

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // a null reference
  explicit AndroidJavaObject(std::shared_ptr<JavaObjectData> data) : m_Data(std::move(data)) {}
  bool IsNull() const { return !m_Data; }
  const std::string& ClassName() const;

  template <typename T = void, typename... A>
  T Call(const std::string& method, A&&... args) const;
  template <typename T>
  T Get(const std::string& field) const;

 protected:
  std::shared_ptr<JavaObjectData> m_Data;
};

using JavaValue = std::variant<std::monostate, bool, int, int64_t, float, double, std::string, AndroidJavaObject>;
using JavaMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

struct JavaObjectData {
  std::string className;
  std::map<std::string, JavaValue> fields;
  std::map<std::string, JavaMethod> methods;
  JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) const;
  const JavaValue& Field(const std::string& field) const;
};

// Converts a Java value to T (void, bool, int, int64_t, float, double,
// std::string or AndroidJavaObject); throws on a mismatch.
template <typename T>
T JavaCast(const JavaValue& v, const std::string& what);

class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(const std::string& className);
  template <typename T>
  T GetStatic(const std::string& field) const {
    return Get<T>(field);
  }
  template <typename T = void, typename... A>
  T CallStatic(const std::string& method, A&&... args) const {
    return Call<T>(method, std::forward<A>(args)...);
  }
};

class AndroidBridge {
 public:
  static constexpr const char* PlayerClass = "engine.android.Player";  // static "currentActivity"
  static constexpr const char* MemoryPluginClass = "com.qv.utility.AndroidMemoryCheck";
  using ClassFactory = std::function<std::shared_ptr<JavaObjectData>()>;
  // Adds or replaces a class; the factory builds its static side at each look-up.
  static void RegisterClass(const std::string& name, ClassFactory factory);
  static bool HasClass(const std::string& name);
  static void Reset();
};

struct PermissionCallbacks {
  std::function<void(const std::string&)> PermissionGranted;
  std::function<void(const std::string&)> PermissionDenied;
  std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

class Permission {
 public:
  static constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";
  static bool HasUserAuthorizedPermission(const std::string& permission);
  // The answer is the services file's; it arrives on the main thread after the latency.
  static void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks);
  static int RequestCount();
  static void Reset();
};

class Device {
 public:
  static long long TotalMemoryMB();  // MemTotal of /proc/meminfo
  static long long FreeMemoryMB();   // MemAvailable of /proc/meminfo
  static float BatteryLevel();       // 0..1
  static void SetBatteryLevel(float level);
  static int SdkInt();
  static engine::NetworkReachability Reachability();
  static void SetReachability(engine::NetworkReachability r);
  static void SetClipboard(const std::string& text);
  static std::string Clipboard();
  static void OpenURL(const std::string& url);
  static std::string SecureId();  // the secure-settings device id
  // Answers (id, tracking enabled, error text) on the main thread after the latency.
  static bool RequestAdvertisingIdentifierAsync(
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)> done);
  static void Reset();
};

// ---- templates ----

template <typename T>
T JavaCast(const JavaValue& v, const std::string& what) {
  if constexpr (std::is_void_v<T>) {
    return;
  } else if constexpr (std::is_same_v<T, AndroidJavaObject>) {
    if (std::holds_alternative<std::monostate>(v)) return AndroidJavaObject();
    if (auto* o = std::get_if<AndroidJavaObject>(&v)) return *o;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (std::holds_alternative<std::monostate>(v)) return std::string();
    if (auto* s = std::get_if<std::string>(&v)) return *s;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
  } else {
    T out{};
    bool ok = std::visit(
        [&](auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_arithmetic_v<X> && !std::is_same_v<X, bool>) {
            out = static_cast<T>(x);
            return true;
          }
          return false;
        },
        v);
    if (ok) return out;
  }
  throw AndroidJavaException(what + " has another type");
}

template <typename T, typename... A>
T AndroidJavaObject::Call(const std::string& method, A&&... args) const {
  if (!m_Data) throw AndroidJavaException("call of " + method + " on a null object");
  std::vector<JavaValue> list{JavaValue(std::forward<A>(args))...};
  return JavaCast<T>(m_Data->Invoke(method, list), ClassName() + "." + method);
}

template <typename T>
T AndroidJavaObject::Get(const std::string& field) const {
  if (!m_Data) throw AndroidJavaException("field " + field + " of a null object");
  return JavaCast<T>(m_Data->Field(field), ClassName() + "." + field);
}

}  // namespace platform
