/*
 * Turns parsed JSON into records, event calls, curves, references and assets, and writes calls and
 * curves back. Readers of nested values extend the field path in the LoadContext as they descend
 * and restore it on success, so that Fail can say where a bad value sits. Event targets and object
 * arguments are resolved through Defer, since the objects they name may not exist until the whole
 * tree is built. ReadRecordText reads a standalone record and turns a thrown TemplateError into a
 * false result.
 */
#include "engine/core/Serialize.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {

// With file "a.json", an empty objectPath and field "m_Time", the message starts "a.json: object
// '<root>', field 'm_Time': ". For a record the object part is left out.
void LoadContext::Fail(const std::string& message) const {
  std::string where = file;
  if (record) {
    if (!field.empty()) where += ": field '" + field + "'";
  } else {
    where += ": object '" + (objectPath.empty() ? std::string("<root>") : objectPath) + "'";
    if (!field.empty()) where += ", field '" + field + "'";
  }
  throw TemplateError(where + ": " + message);
}

void LoadContext::Defer(std::function<void()> fn) const {
  if (deferred) deferred->push_back(std::move(fn));
  else fn();
}

namespace detail {

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

void ReadRecordFields(const TypeInfo& info, void* target, const Json& j, LoadContext& ctx, bool nameType) {
  std::string field = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    // Built from the saved prefix each time, so siblings do not pile up: under "items[2]", the key
    // "name" gives "items[2].name".
    ctx.field = field + "." + it.key();
    if (!f) ctx.Fail(nameType ? "unknown field of " + info.name : std::string("unknown field"));
    f->read(target, it.value(), ctx);
  }
  ctx.field = field;
}

float ReadFloat(const Json& j, const LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
  return j.get<float>();
}

// Fills `out` from an object keyed by component or from a list of `minimum` to `n` numbers.
// Components that are not given keep what the caller put there, so optional ones need their
// defaults set beforehand. `n` must not exceed 4, the length of the key tables.
void ReadFloats(const Json& j, const LoadContext& ctx, float* out, size_t n, size_t minimum) {
  if (j.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    static const char* colour[] = {"r", "g", "b", "a"};
    // The key "r" alone decides which set of names is used; the two sets are not mixed.
    bool isColour = j.contains("r");
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
      const char* key = isColour ? colour[i] : names[i];
      if (j.contains(key)) {
        out[i] = ReadFloat(j[key], ctx);
        ++found;
      }
    }
    // Only the count matters, not which components were found: with n 3 and minimum 2, {"x": 1,
    // "z": 5} passes and out[1] keeps its default.
    if (found < minimum) ctx.Fail("expected " + std::to_string(minimum) + " components");
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a list of numbers, got " + JsonKind(j));
  if (j.size() < minimum || j.size() > n)
    ctx.Fail("expected " + std::to_string(minimum) + (minimum == n ? "" : " to " + std::to_string(n)) + " numbers, got " +
             std::to_string(j.size()));
  for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i], ctx);
}

// Walks the path from the template root, then chooses the result by type. The game object itself
// is returned when one is wanted and no component type is named, or when neither the caller nor
// the JSON gives a type. Otherwise the result is the component of the named type, or of `want` if
// none is named. Every failure throws, so the result is not null.
Object* ResolveRef(const LoadContext& ctx, const Json& value, const TypeInfo* want, bool wantGameObject) {
  // Indexing a const Json requires the key to exist, so callers must make sure of "ref" first.
  const Json& refv = value["ref"];
  if (!refv.is_string()) ctx.Fail("the \"ref\" of a reference must be a path string");
  std::string path = refv.get<std::string>();
  GameObject* root = ctx.root.get();
  if (!root) ctx.Fail("reference \"" + path + "\" has no template root to start from");
  Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
  if (!t) ctx.Fail("reference \"" + path + "\" does not resolve: no such object under '" + root->name() + "'");
  GameObject* go = t->gameObject();
  std::string typeName;
  if (value.contains("type")) {
    if (!value["type"].is_string()) ctx.Fail("the \"type\" of a reference must be a type name");
    typeName = value["type"].get<std::string>();
  }
  if (wantGameObject && (typeName.empty() || typeName == "GameObject")) return go;
  if (typeName == "GameObject") ctx.Fail("reference \"" + path + "\" names a GameObject where a component is expected");
  const TypeInfo* type = want;
  if (!typeName.empty()) {
    type = TypeRegistry::Find(typeName);
    if (!type) ctx.Fail("reference \"" + path + "\" names unknown type '" + typeName + "'");
    // The JSON may narrow the wanted type to a derived one, but not replace it with an unrelated
    // one.
    if (want && !type->IsA(*want)) ctx.Fail("reference type '" + typeName + "' is not a " + want->name);
  }
  if (!type) return go;
  Component* c = go->GetComponent(*type);
  if (!c) ctx.Fail("reference \"" + path + "\" does not resolve: '" + go->name() + "' has no " + type->name);
  return c;
}

// Checks the argument against the kind the method was bound with, since the bound function later
// reads exactly that alternative of the variant. An object argument is returned as null for now,
// and `post` receives the step that fills it in.
static MethodArg ReadArg(const Json& a, ArgKind kind, LoadContext& ctx, std::vector<std::function<void()>>& post,
                         PersistentCall* call) {
  switch (kind) {
    case ArgKind::None: return {};
    case ArgKind::Int:
      // A number written as 2.0 is parsed as floating point and is refused here, while the Float
      // case accepts both 2 and 2.0.
      if (!a.is_number_integer()) ctx.Fail("the method takes an integer argument");
      return a.get<int>();
    case ArgKind::Float:
      if (!a.is_number()) ctx.Fail("the method takes a number argument");
      return a.get<float>();
    case ArgKind::Bool:
      if (!a.is_boolean()) ctx.Fail("the method takes a true/false argument");
      return a.get<bool>();
    case ArgKind::String:
      if (!a.is_string()) ctx.Fail("the method takes a string argument");
      return a.get<std::string>();
    case ArgKind::Object: {
      if (a.is_null()) return static_cast<Object*>(nullptr);
      if (!a.is_object() || !a.contains("ref")) ctx.Fail("the method takes a reference argument {\"ref\": ...}");
      // The step runs later, when ctx.field has moved on and the parsed JSON may be gone, so it
      // holds copies of both.
      LoadContext where = ctx;
      Json value = a;
      post.push_back([where, value, call] {
        // Without a "type" the argument is the game object; a method bound with a component
        // parameter looks the component up on it when called.
        call->arg = ResolveRef(where, value, nullptr, !value.contains("type"));
      });
      return static_cast<Object*>(nullptr);
    }
  }
  return {};
}

// Types and methods are looked up at once, so a misspelt name fails during reading, while targets
// wait for the deferred step. A null value gives an empty list.
void ReadEventList(EventList& list, const Json& j, LoadContext& ctx) {
  list.calls.clear();
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Fail("expected a list of calls [{\"target\", \"type\", \"method\", \"arg\"}]");
  // Sized once, because the deferred steps keep pointers to the elements. The list must not be
  // resized or destroyed before they have run.
  list.calls.resize(j.size());
  std::string field = ctx.field;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.field = field + "[" + std::to_string(i) + "]";
    const Json& e = j[i];
    if (!e.is_object()) ctx.Fail("expected a call object");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "type" && it.key() != "method" && it.key() != "arg")
        ctx.Fail("unknown key \"" + it.key() + "\" in a call");
    if (!e.contains("type") || !e["type"].is_string()) ctx.Fail("a call needs a component \"type\"");
    if (!e.contains("method") || !e["method"].is_string()) ctx.Fail("a call needs a \"method\"");
    PersistentCall& call = list.calls[i];
    call.type = e["type"].get<std::string>();
    call.method = e["method"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(call.type);
    if (!type) ctx.Fail("unknown component type '" + call.type + "'");
    const MethodInfo* m = type->FindMethod(call.method);
    if (!m) ctx.Fail("type '" + call.type + "' has no bindable method '" + call.method + "'");
    std::vector<std::function<void()>> post;
    if (m->arg != ArgKind::None) {
      // A method that takes an argument the JSON does not give is marked dynamic. For a method
      // without a parameter, "arg" is not read.
      if (e.contains("arg")) call.arg = ReadArg(e["arg"], m->arg, ctx, post, &call);
      else call.dynamic = true;
    }
    // A missing target means the root. The "\x01" marker stands for a target that is not a string,
    // which the next line reports.
    std::string path = e.contains("target") ? (e["target"].is_string() ? e["target"].get<std::string>() : "\x01") : "";
    if (path == "\x01") ctx.Fail("a call's \"target\" must be an object path");
    LoadContext where = ctx;
    PersistentCall* callp = &call;
    const TypeInfo* typep = type;
    ctx.Defer([where, path, callp, typep, post] {
      Json ref{{"ref", path}};
      // Asking for the component makes a target without it fail at load, although the call keeps
      // only the game object.
      Object* o = ResolveRef(where, ref, typep, false);
      callp->target = static_cast<Component*>(o)->gameObject();
      for (auto& p : post) p();
    });
  }
  ctx.field = field;
}

// Copies the calls, then maps targets and object arguments to their copies, so a clone calls into
// its own tree. Objects outside the cloned tree stay shared with the original.
void CloneEventList(const EventList& src, EventList& dst, CloneContext& ctx) {
  dst.calls = src.calls;
  for (auto& c : dst.calls) {
    if (GameObject* g = c.target.get()) c.target = static_cast<GameObject*>(ctx.Remap(g));
    if (auto* o = std::get_if<Object*>(&c.arg); o && *o) *o = ctx.Remap(*o);
  }
}

Json WriteEventList(const EventList& list) {
  Json a = Json::array();
  for (auto& c : list.calls) {
    Json e{{"type", c.type}, {"method", c.method}};
    if (c.target) e["target"] = c.target->name();
    // An unset argument and a null object both leave "arg" out.
    std::visit(
        [&](auto&& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, Object*>) {
            if (v) e["arg"] = Json{{"ref", v->GetName()}};
          } else if constexpr (!std::is_same_v<V, std::monostate>) {
            e["arg"] = v;
          }
        },
        c.arg);
    a.push_back(e);
  }
  return a;
}

static WrapMode ReadWrap(const Json& j, const LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("a wrap mode is \"Clamp\", \"Loop\" or \"PingPong\"");
  auto s = j.get<std::string>();
  if (s == "Clamp" || s == "ClampForever" || s == "Once" || s == "Default") return WrapMode::Clamp;
  if (s == "Loop") return WrapMode::Loop;
  if (s == "PingPong") return WrapMode::PingPong;
  // Fail never returns, so no value has to follow it.
  ctx.Fail("unknown wrap mode \"" + s + "\"");
}

void ReadCurve(AnimationCurve& c, const Json& j, LoadContext& ctx) {
  // [[time, value, inTangent, outTangent], ...] or {"keys": [...], "preWrapMode", "postWrapMode"}
  const Json* keys = &j;
  // Starting from a fresh curve gives wrap modes missing from the JSON their defaults instead of
  // the old values of `c`.
  c = AnimationCurve();
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "keys" && it.key() != "preWrapMode" && it.key() != "postWrapMode")
        ctx.Fail("unknown key \"" + it.key() + "\" in a curve");
    if (!j.contains("keys")) ctx.Fail("a curve needs \"keys\"");
    keys = &j["keys"];
    if (j.contains("preWrapMode")) c.preWrapMode = ReadWrap(j["preWrapMode"], ctx);
    if (j.contains("postWrapMode")) c.postWrapMode = ReadWrap(j["postWrapMode"], ctx);
  }
  if (!keys->is_array()) ctx.Fail("a curve's keys are a list of [time, value, inTangent, outTangent]");
  std::vector<Keyframe> ks;
  for (auto& k : *keys) {
    float f[4] = {0, 0, 0, 0};
    // Time and value are required and tangents default to 0, so [0.5, 2] becomes the key 0.5, 2,
    // 0, 0.
    ReadFloats(k, ctx, f, 4, 2);
    ks.push_back({f[0], f[1], f[2], f[3]});
  }
  // Assigning the new curve replaces the wrap modes too, so they are carried across it.
  auto pre = c.preWrapMode, post = c.postWrapMode;
  c = AnimationCurve(std::move(ks));
  c.preWrapMode = pre;
  c.postWrapMode = post;
}

// Gives the plain list form that ReadCurve accepts, with all four numbers for each key.
Json WriteCurve(const AnimationCurve& c) {
  Json keys = Json::array();
  for (auto& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return keys;
}

// Null and an empty path both mean no asset and are not errors. Only a value of another kind
// throws; a failed load is logged and gives null.
std::shared_ptr<Asset> LoadAssetRef(std::type_index type, const Json& j, const LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ctx.Fail("expected an asset path, got " + JsonKind(j));
  std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  // A missing or bad asset is reported with where it was asked for; the
  // template still loads, and the object draws a placeholder.
  auto asset = Resources::LoadAs(type, path, false);
  if (!asset) {
    std::string where = ctx.file + ": object '" + ctx.objectPath + "', field '" + ctx.field + "'";
    Debug::LogError(where + ": asset \"" + path + "\" could not be loaded");
  }
  return asset;
}

}  // namespace detail

bool ReadRecordText(const TypeInfo& type, void* target, const std::string& text, const std::string& source,
                    std::string& error) {
  Json j;
  if (!ParseJsonText(text, source, j, error)) return false;
  if (!j.is_object()) {
    error = source + " is not a JSON object";
    return false;
  }
  // With neither a root nor a deferred list set, references are resolved at once, and a non-null
  // one fails for want of a root.
  LoadContext ctx;
  ctx.file = source;
  ctx.record = true;
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = type.FindField(it.key());
      // The bare key is the whole path here; ReadRecordFields would put a dot in front of it, as
      // its prefix would be empty.
      ctx.field = it.key();
      if (!f) ctx.Fail("unknown field");
      f->read(target, it.value(), ctx);
    }
  } catch (const TemplateError& e) {
    // Other exception types are not caught and pass on to the caller.
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace engine
