/*
 * Registers the core resource loaders and component types once. The flag is set before the work,
 * so a call made during registration returns at once instead of starting it again.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace engine {
void RegisterTextAssetLoader();
void RegisterPrefabLoader();

void RegisterCoreTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTextAssetLoader();
  RegisterPrefabLoader();
  Component::StaticType();
  Behaviour::StaticType();
  Transform::StaticType();
  RectTransform::StaticType();
  GameObject::StaticType();
  Script::StaticType();
}

}  // namespace engine
