/*
 * Holds the registry of type descriptions and uses it to read, write and call members of objects
 * by name. Lookups start at the object's own type and follow the base links upward, so the nearest
 * declaration wins. Before a member is touched, the object's address is converted to the type that
 * declares it. Failures are reported through null or false results, some of them also logged.
 */
#include "engine/core/Reflection.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
struct Registry {
  std::map<std::string, const TypeInfo*> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Built on first use, so types registered during static initialization find it ready whatever the
// order of source files.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

// Compares addresses, so it relies on one TypeInfo per type. A type counts as its own base.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

bool TypeInfo::IsA(const std::string& otherName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == otherName) return true;
  return false;
}

// A field in a derived type hides one of the same name in a base. The result points into the
// type's own list, so it is valid only while that list is unchanged.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == methodName) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered from derived to base; walking it backwards lists the root's fields
  // first. Hidden fields of the same name are not removed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

void TypeRegistry::Add(const TypeInfo* info) {
  auto& r = Reg();
  // Leaves an existing entry alone, so the first registration wins. Adding the same info again is
  // silent; only a different one under the same name is logged.
  auto [it, inserted] = r.byName.emplace(info->name, info);
  if (!inserted && it->second != info)
    Debug::LogError("Type name '" + info->name + "' is registered twice; the first registration is kept");
  r.byType.emplace(info->cppType, info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

bool TypeRegistry::IsA(const std::string& name, const std::string& baseName) {
  const TypeInfo* t = Find(name);
  return t && t->IsA(baseName);
}

// The result is sorted by name, as the map is.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Reg().byName) out.push_back(t);
  return out;
}

// Finds the field and the type that declares it, adjusting the object's
// address to that type.
static const FieldInfo* Locate(const Object& obj, const std::string& field, void** addr) {
  for (const TypeInfo* t = &obj.GetType(); t; t = t->base) {
    for (auto& f : t->fields) {
      if (f.name != field) continue;
      // The address of an Object may differ from that of the declaring type, so the field's
      // accessor must get the converted one.
      void* self = t->fromObject ? t->fromObject(const_cast<Object*>(&obj)) : nullptr;
      if (!self) return nullptr;
      *addr = f.address(self);
      return &f;
    }
  }
  return nullptr;
}

void* detail::FieldAddress(const Object& obj, const std::string& field, std::type_index type) {
  void* addr = nullptr;
  const FieldInfo* f = Locate(obj, field, &addr);
  // The type must match exactly: asking for a float on an int field gives null, as the caller will
  // use the address as that type.
  if (!f || f->type != type) return nullptr;
  return addr;
}

// An unknown field gives a JSON null, without a log entry.
Json GetFieldJson(const Object& obj, const std::string& field) {
  for (const TypeInfo* t = &obj.GetType(); t; t = t->base) {
    for (auto& f : t->fields) {
      if (f.name != field) continue;
      Json out;
      f.write(t->fromObject(const_cast<Object*>(&obj)), out);
      return out;
    }
  }
  return nullptr;
}

// Only the first field with this name is tried. Both an unknown name and a value that is refused
// are logged and return false.
bool SetFieldJson(Object& obj, const std::string& field, const Json& value) {
  for (const TypeInfo* t = &obj.GetType(); t; t = t->base) {
    for (auto& f : t->fields) {
      if (f.name != field) continue;
      // Collects work that reading the value puts off; it must run before returning, since the
      // list is local.
      std::vector<std::function<void()>> deferred;
      LoadContext ctx;
      ctx.file = "<code>";
      ctx.objectPath = obj.GetName();
      ctx.field = field;
      ctx.deferred = &deferred;
      // The context gets the top object of the hierarchy that holds the target; for other kinds of
      // object, root is left as it was.
      if (auto* c = dynamic_cast<Component*>(&obj)) ctx.root = c->gameObject()->transform()->root()->gameObject();
      else if (auto* g = dynamic_cast<GameObject*>(&obj)) ctx.root = g->transform()->root()->gameObject();
      try {
        f.read(t->fromObject(&obj), value, ctx);
        // Run inside the try block, so a TemplateError from this work is also logged and turned
        // into false.
        for (auto& d : deferred) d();
        return true;
      } catch (const TemplateError& e) {
        Debug::LogError(e.what());
        return false;
      }
    }
  }
  Debug::LogError("No field '" + field + "' on " + obj.GetType().name + " of '" + obj.GetName() + "'");
  return false;
}

static bool ArgMatches(ArgKind k, const MethodArg& a) {
  switch (k) {
    case ArgKind::None: return true;
    case ArgKind::Int: return std::holds_alternative<int>(a);
    case ArgKind::Float: return std::holds_alternative<float>(a);
    case ArgKind::String: return std::holds_alternative<std::string>(a);
    case ArgKind::Bool: return std::holds_alternative<bool>(a);
    // An absent argument passes for an object parameter and stands for null.
    case ArgKind::Object: return std::holds_alternative<Object*>(a) || std::holds_alternative<std::monostate>(a);
  }
  return false;
}

// The first method with the name decides: on a wrong argument the search ends and no base version
// is tried. An unknown method returns false without a log, unlike SetFieldJson.
bool InvokeMethod(Object& obj, const std::string& method, const MethodArg& arg) {
  for (const TypeInfo* t = &obj.GetType(); t; t = t->base) {
    for (auto& m : t->methods) {
      if (m.name != method) continue;
      MethodArg a = arg;
      // Turns an absent argument into a typed null, so the invoker finds an Object pointer in the
      // variant.
      if (m.arg == ArgKind::Object && std::holds_alternative<std::monostate>(a)) a = static_cast<Object*>(nullptr);
      // An int is widened for a float parameter, 3 becoming 3.0; a float given for an int
      // parameter is refused.
      if (m.arg == ArgKind::Float && std::holds_alternative<int>(a)) a = static_cast<float>(std::get<int>(a));
      if (!ArgMatches(m.arg, a)) {
        Debug::LogError("Method " + t->name + "." + method + " of '" + obj.GetName() + "' called with the wrong argument");
        return false;
      }
      m.invoke(t->fromObject(&obj), a);
      return true;
    }
  }
  return false;
}

// ---- engine types of the core ----
const TypeInfo& Object::StaticType() {
  // The lambda runs on the first call only, so Object is built and registered once, and later
  // calls return the same address, as IsA needs.
  static const TypeInfo* info = [] {
    auto* i = detail::BuildObjectType<Object>("Object");
    TypeRegistry::Add(i);
    return i;
  }();
  return *info;
}
const TypeInfo& Object::GetType() const { return StaticType(); }

ENGINE_REGISTER(Script)

}  // namespace engine
