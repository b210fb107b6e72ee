/*
 * Turns parsed JSON into live object trees, for single templates and for whole scene files, and
 * also copies objects that already exist. A JSON build walks the nodes from the root down, creates
 * each object, fills its transform and components through reflection, and queues work that has to
 * wait for the full tree. The queue runs once the last node is built, and active roots are woken
 * after the build counter has dropped again. If a JSON build fails, the error is logged and the
 * objects it made are destroyed, so callers get a whole tree or nothing.
 */
#include "engine/core/Template.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A count rather than a flag, so that when a build started inside another one ends,
// TemplateBuild::Active() stays true for the outer build.
int g_Building = 0;
// Tied to a scope so the count also drops when a build leaves through an exception or an early
// return.
struct BuildScope {
  BuildScope() { ++g_Building; }
  ~BuildScope() { --g_Building; }
};

const char* kNodeKeys[] = {"name", "active", "tag", "layer", "transform", "rect", "components", "children", "template",
                           "overrides"};

// The match is exact and case-sensitive. "overrides" passes here, so Build has to reject it
// separately on nodes that have no "template".
bool KnownKey(const std::string& k) {
  for (auto* n : kNodeKeys)
    if (k == n) return true;
  return false;
}

// The string at `key` of an object node, if it is one.
const std::string* StringAt(const Json& node, const char* key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  // The pointer leads into the node itself, so it must not be used after the node is changed or
  // destroyed.
  return it != node.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}
}  // namespace

bool TemplateBuild::Active() { return g_Building > 0; }

Prefab::Prefab() : m_Json(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;
const Json& Prefab::json() const { return *m_Json; }

// Checks only that the text parses and that its top level is an object. Keys and values are
// checked when the tree is built, so a bad template can load here and still fail in Instantiate.
std::shared_ptr<Prefab> Prefab::FromJson(const std::string& text, const std::string& file) {
  auto p = std::make_shared<Prefab>();
  p->file = file;
  try {
    *p->m_Json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    Debug::LogError(file + ": the template does not parse: " + e.what());
    return nullptr;
  }
  if (!p->m_Json->is_object()) {
    Debug::LogError(file + ": a template is a JSON object");
    return nullptr;
  }
  return p;
}

namespace {
bool AddPrefabLoader() {
  // A null result reports the failure to Resources; FromJson logs its own errors, so only the
  // failed read is logged here.
  Resources::RegisterLoader<Prefab>({".json"}, [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
    std::string text;
    if (!ReadFile(file, text)) {
      Debug::LogError("Cannot read template " + file);
      return nullptr;
    }
    return Prefab::FromJson(text, file);
  });
  return true;
}
}  // namespace

// State of one build. Nested templates recurse through the same builder, so they share the
// deferred queue, the depth count and the list of created objects, while each gets its own
// LoadContext for error messages.
struct TemplateBuilder {
  World& world;
  std::vector<std::function<void()>> deferred;
  int depth = 0;
  // Every object made by this build, outermost first: a refused build
  // destroys them all, whichever template (nested or not) failed.
  std::vector<Ref<GameObject>> created = {};

  void DestroyCreated() {
    // Nothing in the tree has woken, so destroying it runs no hooks.
    for (auto& go : created)
      if (go) world.DestroyImmediate(go.get());
    created.clear();
  }

  // The path of a node under `parent` (a template's root is "").
  static std::string PathOf(const std::string& parent, const std::string& name, bool templateRoot) {
    // A root adds nothing to the path, so its child "Arm" is reported as "Arm" and a "Hand" below
    // that as "Arm/Hand".
    if (templateRoot) return {};
    return parent.empty() ? name : parent + "/" + name;
  }

  // Applies only the keys that are present; the others keep the values the object was created
  // with. The rect flag must match the kind of transform the object has, because the rect branches
  // use rt without a null check.
  static void ReadTransform(Transform* t, const Json& j, LoadContext& ctx, bool rect) {
    if (!j.is_object()) ctx.Fail("expected an object");
    auto* rt = dynamic_cast<RectTransform*>(t);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      ctx.field = (rect ? "rect." : "transform.") + k;
      const Json& v = it.value();
      if (k == "position") {
        Vector3 p;
        FieldTraits<Vector3>::Read(p, v, ctx);
        t->SetLocalPosition(p);
      } else if (k == "rotation") {
        Vector3 e;
        // A single number is a turn about z: 45 becomes (0, 0, 45).
        if (v.is_number()) e = {0, 0, v.get<float>()};
        else FieldTraits<Vector3>::Read(e, v, ctx);
        t->SetLocalEulerAngles(e);
      } else if (k == "scale") {
        Vector3 s{1, 1, 1};
        // A single number scales all three axes: 2 becomes (2, 2, 2).
        if (v.is_number()) s = {v.get<float>(), v.get<float>(), v.get<float>()};
        else {
          s = {1, 1, 1};
          // Starts at ones so that an axis the input leaves out keeps scale 1 instead of
          // collapsing to 0.
          float f[3] = {1, 1, 1};
          detail::ReadFloats(v, ctx, f, 3, 2);
          s = {f[0], f[1], f[2]};
        }
        t->SetLocalScale(s);
      } else if (rect && k == "anchorMin") {
        FieldTraits<Vector2>::Read(rt->anchorMin, v, ctx);
      } else if (rect && k == "anchorMax") {
        FieldTraits<Vector2>::Read(rt->anchorMax, v, ctx);
      } else if (rect && k == "pivot") {
        FieldTraits<Vector2>::Read(rt->pivot, v, ctx);
      } else if (rect && k == "anchoredPosition") {
        Vector2 p;
        FieldTraits<Vector2>::Read(p, v, ctx);
        rt->SetAnchoredPosition(p);
      } else if (rect && k == "sizeDelta") {
        Vector2 s;
        FieldTraits<Vector2>::Read(s, v, ctx);
        rt->SetSizeDelta(s);
      } else {
        ctx.Fail("unknown key");
      }
    }
    // The anchors and pivot are written straight into their fields, perhaps after anchoredPosition
    // was applied. Setting the same anchored position again makes the setter work from the final
    // values, whatever the order of the keys.
    if (rt) rt->SetAnchoredPosition(rt->anchoredPosition());
    ctx.field.clear();
  }

  // Sets the component's fields by name through its type information. The fields not mentioned in
  // the JSON keep their defaults.
  static void ReadComponentFields(Component* c, const Json& j, LoadContext& ctx) {
    const TypeInfo& type = c->GetType();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type") continue;
      ctx.field = type.name + "." + k;
      // Handled before the reflected fields, so "enabled" always means the Behaviour flag, even if
      // a type registers a field of that name.
      if (k == "enabled") {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) ctx.Fail("this component has no enabled flag");
        if (!it.value().is_boolean()) ctx.Fail("expected true or false");
        b->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = nullptr;
      const TypeInfo* owner = nullptr;
      // Searches from the component's own type towards its bases and stops at the first match, so
      // a field of a derived type hides one of the same name in a base.
      for (const TypeInfo* t = &type; t && !f; t = t->base)
        for (auto& fi : t->fields)
          if (fi.name == k) {
            f = &fi;
            owner = t;
            break;
          }
      // The next line uses f unchecked, so Fail must not return.
      if (!f) ctx.Fail("unknown field of " + type.name);
      // The field belongs to the type that declared it, which may be a base, so the object pointer
      // is converted by that type and not by the component's own.
      f->read(owner->fromObject(c), it.value(), ctx);
    }
    ctx.field.clear();
  }

  // Applies a nested template's overrides onto a copy of its root node.
  static Json Merge(Json node, const Json& overrides, LoadContext& ctx) {
    // The node is taken by value, so the patches change a copy and the cached template stays as it
    // was for later uses.
    if (!overrides.is_object()) ctx.Fail("\"overrides\" must be an object");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& k = it.key();
      if (k == "components") {
        // {"TypeName": {field: value}} patches the first component of that type.
        if (!it.value().is_object()) ctx.Fail("\"overrides.components\" maps component types to fields");
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
          bool found = false;
          // If the template has no components, this adds a null entry; looping over null does
          // nothing, so the search ends in the error below.
          for (auto& comp : node["components"]) {
            if (comp.value("type", "") == ct.key()) {
              // Each listed field is replaced whole and the rest stay: patching {"a": 1, "b": 2}
              // with {"b": 5} gives {"a": 1, "b": 5}.
              for (auto fv = ct.value().begin(); fv != ct.value().end(); ++fv) comp[fv.key()] = fv.value();
              found = true;
              break;
            }
          }
          if (!found) {
            ctx.field = "overrides.components." + ct.key();
            ctx.Fail("the nested template has no such component");
          }
        }
      } else if (k == "transform" || k == "rect") {
        // Creates the block if the nested root lacks it. Overriding "transform" on a root that has
        // "rect" therefore leaves both, which Build then refuses.
        for (auto fv = it.value().begin(); fv != it.value().end(); ++fv) node[k][fv.key()] = fv.value();
      } else if (k == "name" || k == "active" || k == "tag" || k == "layer") {
        node[k] = it.value();
      } else {
        ctx.field = "overrides." + k;
        ctx.Fail("unknown override");
      }
    }
    return node;
  }

  GameObject* Build(const Json& node, Transform* parent, LoadContext& ctx, bool templateRoot) {
    // Builds one node and everything below it, and returns its object. On success the path and
    // depth are put back for the next sibling; on failure they are not, because the exception ends
    // the whole build.
    if (!node.is_object()) ctx.Fail("an object node is a JSON object");
    // Each open Build call counts, so plain children use up levels too, and a template node takes
    // one for itself and one for the root it expands to. The 65th level fails, which stops a
    // template that includes itself from recursing forever.
    if (++depth > 64) ctx.Fail("templates nest more than 64 deep (a template includes itself?)");
    std::string savedPath = ctx.objectPath;
    if (node.contains("template")) {
      std::shared_ptr<Prefab> nested;
      const std::string* path = StringAt(node, "template");
      // Loaded before the node is checked, because the name used in error paths may come from the
      // nested file.
      if (path) nested = Resources::Load<Prefab>(*path);
      // The node is the nested root under the name it ends up with.
      const std::string* name = node.contains("overrides") ? StringAt(node["overrides"], "name") : nullptr;
      if (!name && nested) name = StringAt(nested->json(), "name");
      ctx.objectPath = PathOf(savedPath, name ? *name : "GameObject", templateRoot);
      for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "template" && it.key() != "overrides") {
          ctx.field = it.key();
          ctx.Fail("a nested template node takes only \"template\" and \"overrides\"");
        }
      ctx.field = "template";
      if (!path) ctx.Fail("\"template\" must be a resource path");
      if (!nested) ctx.Fail("nested template \"" + *path + "\" could not be loaded");
      ctx.field.clear();
      Json merged = node.contains("overrides") ? Merge(nested->json(), node["overrides"], ctx) : nested->json();
      ctx.objectPath = savedPath;
      // A fresh context makes errors inside the nested tree name its own file, with paths that
      // start at its own root. It also keeps the outer context's root from being replaced. The
      // queue is still the shared one, so nested work waits for the outer tree as well.
      LoadContext inner;
      inner.file = nested->file;
      inner.deferred = &deferred;
      GameObject* go = Build(merged, parent, inner, true);
      --depth;
      return go;
    }
    // The node's own path first: every error below is about this node.
    const std::string* givenName = StringAt(node, "name");
    // A name that is not a string is turned into text just for the path, so the error raised below
    // can still point to this node.
    std::string name = givenName ? *givenName : node.contains("name") ? node["name"].dump() : "GameObject";
    ctx.objectPath = PathOf(savedPath, name, templateRoot);
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!KnownKey(it.key()) || it.key() == "overrides") {
        ctx.field = it.key();
        ctx.Fail("unknown key");
      }
    if (node.contains("name") && !givenName) {
      ctx.field = "name";
      ctx.Fail("expected a string");
    }
    // The kind of transform is fixed when the object is created, so this has to be known before
    // CreateGameObject.
    bool rect = node.contains("rect");
    if (rect && node.contains("transform")) ctx.Fail("an object has either \"transform\" or \"rect\"");
    GameObject* go = world.CreateGameObject(name, parent, rect);
    // Recorded before the first check that can fail after creation, so DestroyCreated also finds a
    // half-filled object.
    created.emplace_back(go);
    if (templateRoot) ctx.root = go;
    if (node.contains("active")) {
      ctx.field = "active";
      if (!node["active"].is_boolean()) ctx.Fail("expected true or false");
      go->SetActive(node["active"].get<bool>());
    }
    if (node.contains("tag")) {
      ctx.field = "tag";
      if (!node["tag"].is_string()) ctx.Fail("expected a string");
      go->tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
      ctx.field = "layer";
      // A number written with a fraction, such as 2.0, is not an integer here and is refused.
      if (!node["layer"].is_number_integer()) ctx.Fail("expected an integer");
      go->layer = node["layer"].get<int>();
    }
    ctx.field.clear();
    if (node.contains("transform")) ReadTransform(go->transform(), node["transform"], ctx, false);
    if (rect) ReadTransform(go->transform(), node["rect"], ctx, true);
    if (node.contains("components")) {
      const Json& comps = node["components"];
      if (!comps.is_array()) {
        ctx.field = "components";
        ctx.Fail("expected a list");
      }
      for (size_t i = 0; i < comps.size(); ++i) {
        const Json& cj = comps[i];
        ctx.field = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          ctx.Fail("a component is an object with a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) ctx.Fail("unknown component type '" + typeName + "'");
        // Refuses types that are not components, types without a factory, and transforms, since
        // the object already got its transform on creation.
        if (!type->isComponent || !type->create || type->IsA(Transform::StaticType()))
          ctx.Fail("'" + typeName + "' cannot be added as a component");
        // Attached before its fields are read, so if a field fails the component goes away with
        // its object.
        Component* c = go->Attach(type->create());
        ReadComponentFields(c, cj, ctx);
      }
    }
    if (node.contains("children")) {
      const Json& kids = node["children"];
      if (!kids.is_array()) {
        ctx.field = "children";
        ctx.Fail("expected a list");
      }
      // Children come after this object's components, so they do not exist yet while those fields
      // are read; a lookup that needs them has to go through the deferred queue.
      for (auto& k : kids) Build(k, go->transform(), ctx, false);
    }
    ctx.objectPath = savedPath;
    --depth;
    return go;
  }

  void Resolve() {
    // Resolutions may queue more (arguments of event calls).
    for (size_t i = 0; i < deferred.size(); ++i) {
      // Moved out before the call because the entry may append to the vector, and a reallocation
      // would pull the running function out from under itself.
      auto fn = std::move(deferred[i]);
      fn();
    }
    deferred.clear();
  }
};

GameObject* Prefab::Instantiate(Transform* parent) const {
  World& w = World::Current();
  TemplateBuilder b{w, {}};
  GameObject* root = nullptr;
  {
    // Ends before the wake call below, so Active() no longer counts this build when the objects
    // wake.
    BuildScope scope;
    LoadContext ctx;
    ctx.file = file;
    ctx.deferred = &b.deferred;
    try {
      root = b.Build(*m_Json, parent, ctx, true);
      b.Resolve();
    } catch (const TemplateError& e) {
      Debug::LogError(std::string("Template failed to load: ") + e.what());
      b.DestroyCreated();
      return nullptr;
    } catch (const std::exception& e) {
      // Other exceptions, such as a JSON type error, do not carry the template's location, so the
      // file is added here.
      Debug::LogError("Template failed to load: " + file + ": " + e.what());
      b.DestroyCreated();
      return nullptr;
    }
  }
  // An inactive root, or one under an inactive parent, is returned without being woken.
  if (root->activeInHierarchy()) w.WakeCreated(root);
  return root;
}

bool Prefab::InstantiateScene(Scene& scene) const {
  (void)scene;  // the world made `scene` active; new roots land in it
  World& w = World::Current();
  const Json& j = *m_Json;
  // Other top-level keys are ignored. An empty list is valid and gives an empty scene.
  if (!j.contains("objects") || !j["objects"].is_array()) {
    Debug::LogError("Scene failed to load: " + file + ": a scene file holds {\"objects\": [...]}");
    return false;
  }
  // One builder serves all the roots, so an error in the last one also removes those built before
  // it.
  TemplateBuilder b{w, {}};
  std::vector<GameObject*> roots;
  {
    BuildScope scope;
    try {
      for (auto& node : j["objects"]) {
        // A new context for each object lets its error paths and its root start afresh.
        LoadContext ctx;
        ctx.file = file;
        ctx.deferred = &b.deferred;
        roots.push_back(b.Build(node, nullptr, ctx, true));
      }
      b.Resolve();
    } catch (const TemplateError& e) {
      Debug::LogError(std::string("Scene failed to load: ") + e.what());
      b.DestroyCreated();
      return false;
    } catch (const std::exception& e) {
      Debug::LogError("Scene failed to load: " + file + ": " + e.what());
      b.DestroyCreated();
      return false;
    }
  }
  // Objects of one scene wake together: engine components, then scripts by
  // execution order across all roots.
  GameObject* holder = nullptr;
  (void)holder;
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  w.WakeCreatedMany(roots);
  return true;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return prefab.Instantiate(parent); }
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("Instantiate: the template is null");
    return nullptr;
  }
  return prefab->Instantiate(parent);
}

namespace {
GameObject* CopyTree(World& w, const GameObject& src, Transform* parent, CloneContext& ctx,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
  // Creates the objects and components of the copy, parents before children, but copies no
  // reflected fields. It records what each source became in ctx.map and lists the component pairs
  // for CloneObject to fill in afterwards.
  bool rect = dynamic_cast<const RectTransform*>(src.transform()) != nullptr;
  GameObject* go = w.CreateGameObject(src.name(), parent, rect);
  go->tag = src.tag;
  go->layer = src.layer;
  go->SetActive(src.activeSelf());
  ctx.map[&src] = go;
  ctx.map[src.transform()] = go->transform();
  Transform* t = go->transform();
  if (rect) {
    auto* s = static_cast<const RectTransform*>(src.transform());
    auto* d = static_cast<RectTransform*>(t);
    // Anchors and pivot go first, so that the size and position setters work with the copied
    // values.
    d->anchorMin = s->anchorMin;
    d->anchorMax = s->anchorMax;
    d->pivot = s->pivot;
    d->SetSizeDelta(s->sizeDelta());
    d->SetAnchoredPosition(s->anchoredPosition());
  } else {
    t->SetLocalPosition(src.transform()->localPosition());
  }
  t->SetLocalEulerAngles(src.transform()->localEulerAngles());
  t->SetLocalScale(src.transform()->localScale());
  for (auto& c : src.components()) {
    // CreateGameObject has already made the transform of the copy.
    if (c.get() == src.transform()) continue;
    const TypeInfo& type = c->GetType();
    // Unlike a template error, this does not stop the copy; the result just lacks the component.
    if (!type.create) {
      Debug::LogError("Instantiate: component " + type.name + " of '" + src.name() + "' cannot be copied");
      continue;
    }
    auto copy = type.create();
    Component* raw = copy.get();
    // Done before Attach, so the component already has its enabled state when it joins the object.
    // The cast holds because the copy comes from the source's own type.
    if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(raw)->SetEnabled(sb->enabled());
    go->Attach(std::move(copy));
    ctx.map[c.get()] = raw;
    pairs.emplace_back(c.get(), raw);
  }
  for (Transform* child : src.transform()->children()) CopyTree(w, *child->gameObject(), t, ctx, pairs);
  return go;
}
}  // namespace

GameObject* CloneObject(const GameObject& original, Transform* parent, bool worldPositionStays) {
  World& w = World::Current();
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = nullptr;
  {
    BuildScope scope;
    root = CopyTree(w, original, parent, ctx, pairs);
    // Restores position and rotation only; the scale stays the original's local scale. Without the
    // flag, the copied local pose applies under the new parent.
    if (worldPositionStays) {
      root->transform()->SetPosition(original.transform()->position());
      root->transform()->SetRotation(original.transform()->rotation());
    }
    // A second pass, because a field may refer to an object copied later. By now ctx.map holds the
    // whole tree, so references can be redirected whatever the copying order.
    for (auto& [src, dst] : pairs) {
      // Each type lists only its own fields, so the base types are walked too.
      for (const TypeInfo* t = &src->GetType(); t; t = t->base) {
        if (!t->fromObject) continue;
        for (auto& f : t->fields)
          f.clone(t->fromObject(const_cast<Component*>(src)), t->fromObject(dst), ctx);
      }
    }
  }
  if (root->activeInHierarchy()) w.WakeCreated(root);
  return root;
}

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterPrefabLoader() { AddPrefabLoader(); }
}  // namespace engine
