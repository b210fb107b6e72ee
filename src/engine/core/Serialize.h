#pragma once
// Declaring a type's serialized fields and bound methods, and reading
// template values into them. Include from .cpp files only (pulls in the
// full JSON header).
//
//   class Bowl : public engine::Script {
//     ENGINE_OBJECT(Bowl, engine::Script)
//    public:
//     float m_Time = 1;
//     void OnClickBowl();
//     static void Reflect(engine::TypeBuilder<Bowl>& t) {
//       t.Field("m_Time", &Bowl::m_Time).Method("OnClickBowl", &Bowl::OnClickBowl);
//     }
//   };
//   ENGINE_REGISTER(Bowl)   // in Bowl.cpp, in Bowl's namespace
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace engine {

// While reading one template: where we are (for error lines) and the
// reference resolutions that run once the whole tree exists.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::string field;
  Ref<GameObject> root;  // references are paths from this object
  bool record = false;   // a record file: errors name the file and field only
  std::vector<std::function<void()>>* deferred = nullptr;
  // Throws a TemplateError naming the file, the object path and the field.
  [[noreturn]] void Fail(const std::string& message) const;
  // Runs `fn` once the whole tree exists (at once outside a build).
  void Defer(std::function<void()> fn) const;
};

// While cloning: originals to copies.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  // The copy of an object of the cloned tree; any other object unchanged.
  Object* Remap(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

// Names of an enum's values, found by argument-dependent lookup:
//   ENGINE_ENUM(MyEnum, {MyEnum::A, "A"}, {MyEnum::B, "B"})
#define ENGINE_ENUM(E, ...)                                                   \
  inline const std::vector<std::pair<E, const char*>>& EngineEnumNames(E*) { \
    static const std::vector<std::pair<E, const char*>> names{__VA_ARGS__};  \
    return names;                                                             \
  }

template <typename T>
concept ReflectedEnum = std::is_enum_v<T> && requires(T* p) { EngineEnumNames(p); };

template <typename T>
class TypeBuilder;

template <typename T>
concept Record = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using type = T;
};

template <typename T, typename = void>
struct FieldTraits;  // specialised below; a missing one is a compile error

namespace detail {
const TypeInfo& BuildRecordType(const char* name, std::type_index t, void (*reflect)(void*));
std::string JsonKind(const Json& j);
// Resolves a template reference {"ref": path, "type": name} to an object
// that is a `want` (GameObject, Transform or a component type).
Object* ResolveRef(const LoadContext& ctx, const Json& value, const TypeInfo* want, bool wantGameObject);
void ReadEventList(EventList& list, const Json& j, LoadContext& ctx);
void CloneEventList(const EventList& src, EventList& dst, CloneContext& ctx);
Json WriteEventList(const EventList& list);
void ReadCurve(AnimationCurve& c, const Json& j, LoadContext& ctx);
Json WriteCurve(const AnimationCurve& c);
float ReadFloat(const Json& j, const LoadContext& ctx);
void ReadFloats(const Json& j, const LoadContext& ctx, float* out, size_t n, size_t minimum);
std::shared_ptr<Asset> LoadAssetRef(std::type_index type, const Json& j, const LoadContext& ctx);
// Reads each member of the object `j` into the record `target` of type
// `info`, naming the member in the context's field path. An unknown member
// fails with "unknown field", followed by " of <type>" when `nameType`.
void ReadRecordFields(const TypeInfo& info, void* target, const Json& j, LoadContext& ctx, bool nameType);
}  // namespace detail

// The registry entry of a record type (a struct with Reflect), built on first use.
template <typename T>
const TypeInfo& RecordType();

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + detail::JsonKind(j));
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer() && !j.is_number_unsigned()) {
        double d = j.get<double>();
        if (d != static_cast<double>(static_cast<long long>(d))) ctx.Fail("expected an integer");
        v = static_cast<T>(d);
        return;
      }
    }
    v = j.get<T>();
  }
  static Json Write(const T& v) { return v; }
  static void Clone(const T& s, T& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + detail::JsonKind(j));
    v = j.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
  static void Clone(const bool& s, bool& d, CloneContext&) { d = s; }
};

// Any JSON value, kept as written (a field whose kind depends on another).
template <>
struct FieldTraits<Json> {
  static void Read(Json& v, const Json& j, LoadContext&) { v = j; }
  static Json Write(const Json& v) { return v; }
  static void Clone(const Json& s, Json& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a string, got " + detail::JsonKind(j));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
  static void Clone(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <ReflectedEnum E>
struct FieldTraits<E> {
  static void Read(E& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected an enum name, got " + detail::JsonKind(j));
    auto s = j.get<std::string>();
    for (auto& [val, name] : EngineEnumNames(static_cast<E*>(nullptr)))
      if (s == name) {
        v = val;
        return;
      }
    std::string known;
    for (auto& [val, name] : EngineEnumNames(static_cast<E*>(nullptr))) known += (known.empty() ? "" : ", ") + std::string(name);
    ctx.Fail("unknown value \"" + s + "\" (one of: " + known + ")");
  }
  static Json Write(const E& v) {
    for (auto& [val, name] : EngineEnumNames(static_cast<E*>(nullptr)))
      if (val == v) return name;
    return static_cast<int>(v);
  }
  static void Clone(const E& s, E& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
  static void Read(Vector2& v, const Json& j, LoadContext& ctx) {
    float f[2];
    detail::ReadFloats(j, ctx, f, 2, 2);
    v = {f[0], f[1]};
  }
  static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
  static void Clone(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector3> {
  static void Read(Vector3& v, const Json& j, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    detail::ReadFloats(j, ctx, f, 3, 2);
    v = {f[0], f[1], f[2]};
  }
  static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Clone(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector4> {
  static void Read(Vector4& v, const Json& j, LoadContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    detail::ReadFloats(j, ctx, f, 4, 4);
    v = {f[0], f[1], f[2], f[3]};
  }
  static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static void Clone(const Vector4& s, Vector4& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Rect> {
  static void Read(Rect& v, const Json& j, LoadContext& ctx) {
    float f[4];
    detail::ReadFloats(j, ctx, f, 4, 4);
    v = {f[0], f[1], f[2], f[3]};
  }
  static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
  static void Clone(const Rect& s, Rect& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      if (!Color::TryParseHtml(j.get<std::string>(), v)) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    float f[4] = {1, 1, 1, 1};
    detail::ReadFloats(j, ctx, f, 4, 3);
    v = {f[0], f[1], f[2], f[3]};
  }
  static Json Write(const Color& v) { return v.ToHtml(); }
  static void Clone(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<AnimationCurve> {
  static void Read(AnimationCurve& v, const Json& j, LoadContext& ctx) { detail::ReadCurve(v, j, ctx); }
  static Json Write(const AnimationCurve& v) { return detail::WriteCurve(v); }
  static void Clone(const AnimationCurve& s, AnimationCurve& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<EventList> {
  static void Read(EventList& v, const Json& j, LoadContext& ctx) { detail::ReadEventList(v, j, ctx); }
  static Json Write(const EventList& v) { return detail::WriteEventList(v); }
  static void Clone(const EventList& s, EventList& d, CloneContext& ctx) { detail::CloneEventList(s, d, ctx); }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ctx.Fail("expected a list, got " + detail::JsonKind(j));
    v.clear();
    v.resize(j.size());
    std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldTraits<T>::Read(v[i], j[i], ctx);
    }
    ctx.field = field;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::Write(e));
    return a;
  }
  static void Clone(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Clone(s[i], d[i], ctx);
  }
};

template <typename T>
struct FieldTraits<std::map<std::string, T>> {
  static void Read(std::map<std::string, T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + detail::JsonKind(j));
    v.clear();
    std::string field = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.field = field + "." + it.key();
      FieldTraits<T>::Read(v[it.key()], it.value(), ctx);
    }
    ctx.field = field;
  }
  static Json Write(const std::map<std::string, T>& v) {
    Json o = Json::object();
    for (auto& [k, e] : v) o[k] = FieldTraits<T>::Write(e);
    return o;
  }
  static void Clone(const std::map<std::string, T>& s, std::map<std::string, T>& d, CloneContext& ctx) {
    d.clear();
    for (auto& [k, e] : s) FieldTraits<T>::Clone(e, d[k], ctx);
  }
};

// Object and component references. Resolved once the whole tree exists.
template <typename T>
struct FieldTraits<Ref<T>> {
  static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    Ref<T>* target = &v;
    LoadContext where = ctx;
    Json value = j;
    const TypeInfo* want = nullptr;
    constexpr bool wantGo = std::is_same_v<T, GameObject>;
    if constexpr (!wantGo && !std::is_same_v<T, Object>) want = &T::StaticType();
    if (!j.is_object() || !j.contains("ref")) ctx.Fail("expected a reference {\"ref\": \"Path/From/Root\", \"type\": ...}");
    ctx.Defer([target, where, value, want] {
      Object* o = detail::ResolveRef(where, value, want, wantGo);
      T* t = dynamic_cast<T*>(o);
      if (!t) where.Fail("reference does not resolve to a " + std::string(want ? want->name.c_str() : "GameObject"));
      *target = t;
    });
  }
  static Json Write(const Ref<T>& v) {
    if (!v) return nullptr;
    return Json{{"ref", v->GetName()}};
  }
  static void Clone(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
    T* p = s.get();
    d = p ? dynamic_cast<T*>(ctx.Remap(p)) : nullptr;
  }
};

// Assets by resource path.
template <typename T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& v, const Json& j, LoadContext& ctx) {
    v = std::dynamic_pointer_cast<T>(detail::LoadAssetRef(typeid(T), j, ctx));
  }
  static Json Write(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    return v->path;
  }
  static void Clone(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
};

// Plain records with their own Reflect.
template <Record T>
struct FieldTraits<T> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + detail::JsonKind(j));
    detail::ReadRecordFields(RecordType<T>(), &v, j, ctx, true);
  }
  static Json Write(const T& v) {
    Json o = Json::object();
    for (auto& f : RecordType<T>().fields) f.write(&v, o[f.name]);
    return o;
  }
  static void Clone(const T& s, T& d, CloneContext& ctx) {
    for (auto& f : RecordType<T>().fields) f.clone(&s, &d, ctx);
  }
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

  // Declares a serialized field under its template name.
  template <typename C, typename F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = name;
    f.type = typeid(F);
    f.address = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
    f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::Read(static_cast<T*>(obj)->*member, j, ctx);
    };
    f.write = [member](const void* obj, Json& out) { out = FieldTraits<F>::Write(static_cast<const T*>(obj)->*member); };
    f.clone = [member](const void* src, void* dst, CloneContext& ctx) {
      FieldTraits<F>::Clone(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
    };
    m_Info.fields.push_back(std::move(f));
    return *this;
  }

  // Binds a method without argument under a name event lists and InvokeMethod use.
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)()) {
    return Add(name, ArgKind::None, [fn](void* o, const MethodArg&) { (static_cast<T*>(o)->*fn)(); });
  }
  // Binds a method taking an int.
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)(int)) {
    return Add(name, ArgKind::Int, [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(std::get<int>(a)); });
  }
  // Binds a method taking a float (an int argument converts).
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)(float)) {
    return Add(name, ArgKind::Float,
               [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(std::get<float>(a)); });
  }
  // Binds a method taking a bool.
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)(bool)) {
    return Add(name, ArgKind::Bool, [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(std::get<bool>(a)); });
  }
  // Binds a method taking a string.
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)(const std::string&)) {
    return Add(name, ArgKind::String,
               [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(std::get<std::string>(a)); });
  }
  // Binds a method taking a string by value.
  template <typename C>
  TypeBuilder& Method(const char* name, void (C::*fn)(std::string)) {
    return Add(name, ArgKind::String,
               [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(std::get<std::string>(a)); });
  }
  template <typename C, typename P>
    requires std::is_base_of_v<Object, P>
  // Binds a method taking an object; a game object argument passes its component of type P.
  TypeBuilder& Method(const char* name, void (C::*fn)(P*)) {
    return Add(name, ArgKind::Object, [fn](void* o, const MethodArg& a) {
      Object* obj = std::get<Object*>(a);
      P* p = dynamic_cast<P*>(obj);
      if constexpr (!std::is_same_v<P, GameObject>) {
        if (!p) {
          if (auto* go = dynamic_cast<GameObject*>(obj)) p = go->GetComponent<P>();
        }
      }
      (static_cast<T*>(o)->*fn)(p);
    });
  }

  // Annotates the field declared last; throws std::logic_error when no field
  // was declared yet.
  template <typename A>
    requires std::is_base_of_v<FieldAttribute, A>
  TypeBuilder& Attribute(A attribute) {
    if (m_Info.fields.empty())
      throw std::logic_error(m_Info.name + ": an attribute needs a field declared before it");
    m_Info.fields.back().attributes.push_back(std::make_shared<const A>(std::move(attribute)));
    return *this;
  }

  // Sets the script's execution order: lower wakes and updates first (default 0).
  TypeBuilder& ExecutionOrder(int order) {
    m_Info.executionOrder = order;
    return *this;
  }

 private:
  TypeBuilder& Add(const char* name, ArgKind kind, std::function<void(void*, const MethodArg&)> fn) {
    m_Info.methods.push_back(MethodInfo{name, kind, std::move(fn)});
    return *this;
  }
  TypeInfo& m_Info;
};

namespace detail {
template <typename T>
void CallReflect(TypeInfo& info) {
  TypeBuilder<T> b(info);
  if constexpr (requires { static_cast<void (*)(TypeBuilder<T>&)>(&T::Reflect); }) {
    if constexpr (std::is_same_v<decltype(&T::Reflect), void (*)(TypeBuilder<T>&)>) T::Reflect(b);
  }
}

template <typename T>
TypeInfo* BuildObjectType(const char* name) {
  auto* info = new TypeInfo();  // registered types live for the whole run
  info->name = name;
  info->cppType = typeid(T);
  if constexpr (!std::is_same_v<T, Object>) info->base = &T::Super::StaticType();
  info->fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
  info->isComponent = std::is_base_of_v<Component, T>;
  info->isScript = std::is_base_of_v<Script, T>;
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->create = [] { return std::unique_ptr<Component>(new T()); };
  CallReflect<T>(*info);
  return info;
}
}  // namespace detail

template <typename T>
const TypeInfo& RecordType() {
  static const TypeInfo* info = [] {
    auto* i = new TypeInfo();
    i->name = typeid(T).name();
    i->cppType = typeid(T);
    TypeBuilder<T> b(*i);
    T::Reflect(b);
    return i;
  }();
  return *info;
}

// Reads JSON text (an object) into a record by its reflected fields: an
// unknown field or a value of the wrong kind fails. `source` names the text
// in the error ("animation clip 'Anim/Knife.anim.json'"). False, with `error`
// naming the source and the field, when the text cannot be read; fields read
// before the failure keep their new values.
bool ReadRecordText(const TypeInfo& type, void* target, const std::string& text, const std::string& source,
                    std::string& error);
template <Record T>
bool ReadRecordText(T& target, const std::string& text, const std::string& source, std::string& error) {
  return ReadRecordText(RecordType<T>(), &target, text, source, error);
}

}  // namespace engine

// Defines T::StaticType(): the type's registry entry, built and added to the
// registry on first use. Each layer's Register...Types() function calls
// StaticType() of every type it holds, so programs know them without relying
// on static initialisers surviving the link.
#define ENGINE_REGISTER_AS(T, NAME)                                           \
  const ::engine::TypeInfo& T::StaticType() {                                 \
    static const ::engine::TypeInfo* info = [] {                              \
      auto* i = ::engine::detail::BuildObjectType<T>(NAME);                   \
      ::engine::TypeRegistry::Add(i);                                         \
      return i;                                                               \
    }();                                                                      \
    return *info;                                                             \
  }

#define ENGINE_REGISTER(T) ENGINE_REGISTER_AS(T, #T)

// For types defined in a program's own sources (tests, benchmarks), whose
// object files are always linked: registered at start, without a layer.
#define ENGINE_REGISTER_IN_PROGRAM(T) \
  ENGINE_REGISTER_AS(T, #T)           \
  [[maybe_unused]] static const bool engine_registered_##T = (T::StaticType(), true);
