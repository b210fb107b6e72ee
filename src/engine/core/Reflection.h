#pragma once
// Run-time type information: the registry of engine types by name with their
// base links, serialized fields (read and written by name) and methods that
// templates and event lists can invoke by name.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Object;
class Component;
class GameObject;
struct LoadContext;
struct CloneContext;
using Json = nlohmann::json;

// An annotation of a field for editor tools (pick lists, titles, layout,
// buttons). The running game neither needs nor reads them.
struct FieldAttribute {
  virtual ~FieldAttribute() = default;
};

struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<void*(void*)> address;                             // the field inside an object
  std::function<void(void*, const Json&, LoadContext&)> read;      // from a template value
  std::function<void(const void*, Json&)> write;                   // to a template value
  std::function<void(const void*, void*, CloneContext&)> clone;    // copy with remapping
  std::vector<std::shared_ptr<const FieldAttribute>> attributes;   // in declaration order

  // The field's first annotation of kind A (null when it has none).
  template <typename A>
  const A* Attribute() const {
    for (auto& a : attributes)
      if (auto* p = dynamic_cast<const A*>(a.get())) return p;
    return nullptr;
  }
};

enum class ArgKind { None, Int, Float, String, Bool, Object };
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void*, const MethodArg&)> invoke;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  int executionOrder = 0;
  // Adjusts an engine object to this type's address (null for plain records).
  std::function<void*(Object*)> fromObject;
  bool isComponent = false;
  bool isScript = false;
  // Makes a detached instance of a component type (null for abstract types).
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // This type, or one derived from `other`.
  bool IsA(const TypeInfo& other) const;
  // The same by the other type's name.
  bool IsA(const std::string& otherName) const;
  // Own fields then the bases' (nearest first).
  const FieldInfo* FindField(const std::string& fieldName) const;
  // A bound method by name, own methods then the bases' (null when none).
  const MethodInfo* FindMethod(const std::string& methodName) const;
  // Every field, base types' first, in declaration order.
  std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
 public:
  // Adds a type under its name and C++ type; a second type of the same name is an error and the first stays.
  static void Add(const TypeInfo* info);
  // The type registered under `name` (null when none).
  static const TypeInfo* Find(const std::string& name);
  // The type registered for a C++ type (null when none).
  static const TypeInfo* Find(std::type_index type);
  // "Is the type named `name` this type or derived from `baseName`".
  static bool IsA(const std::string& name, const std::string& baseName);
  // Every registered type, by name.
  static std::vector<const TypeInfo*> All();
};

// Field access by name on a registered object. Typed reads answer nullopt
// when the field does not exist or has another type.
template <typename T>
std::optional<T> GetFieldValue(const Object& obj, const std::string& field);
// Writes a field of type T by name; false when it does not exist or has another type.
template <typename T>
bool SetFieldValue(Object& obj, const std::string& field, const T& value);
// The field as a template value (null when absent).
Json GetFieldJson(const Object& obj, const std::string& field);
// Sets a field from a template value; false (and a logged error) on failure.
bool SetFieldJson(Object& obj, const std::string& field, const Json& value);
// Invokes a bound method by name. The argument must match its kind; an
// argument given to a method without one is ignored. False when not found.
bool InvokeMethod(Object& obj, const std::string& method, const MethodArg& arg = {});


namespace detail {
void* FieldAddress(const Object& obj, const std::string& field, std::type_index type);
}

template <typename T>
std::optional<T> GetFieldValue(const Object& obj, const std::string& field) {
  void* p = detail::FieldAddress(obj, field, typeid(T));
  if (!p) return std::nullopt;
  return *static_cast<T*>(p);
}

template <typename T>
bool SetFieldValue(Object& obj, const std::string& field, const T& value) {
  void* p = detail::FieldAddress(obj, field, typeid(T));
  if (!p) return false;
  *static_cast<T*>(p) = value;
  return true;
}

}  // namespace engine
