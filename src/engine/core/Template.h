#pragma once
// Object templates: JSON trees of objects and components, instantiated into
// the world. See docs/architecture.md for the format.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// A template (or a scene) file, parsed once and cached by Resources.
class Prefab : public Asset {
 public:
  Prefab();
  ~Prefab() override;
  std::string file;  // the file it came from, for errors

  // A new tree under `parent`, awake at once when active. Null (one error
  // line naming the file, object path and field) when the template is bad.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // Instantiates a scene file's objects as roots of `scene`.
  bool InstantiateScene(Scene& scene) const;
  // Parses a template held in memory (tests, generated content).
  static std::shared_ptr<Prefab> FromJson(const std::string& text, const std::string& file);
  // The parsed template.
  const Json& json() const;

 private:
  friend struct TemplateBuilder;
  std::unique_ptr<Json> m_Json;
};

// Instantiates a template by resource path under `parent`.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// The same for a shared template; null (and an error) for a null one.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
// Copies an existing object; references inside the copy point to the copy.
GameObject* CloneObject(const GameObject& original, Transform* parent, bool worldPositionStays);

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True while a template or clone is being built (components then wake
// together at the end, in execution order).
struct TemplateBuild {
  // A build is running now.
  static bool Active();
};

}  // namespace engine
