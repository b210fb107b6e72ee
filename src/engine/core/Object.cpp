/*
 * Gives each object a rising id and a shared liveness flag, and passes destruction requests to the
 * current world, ignoring them when there is no world or no object.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/World.h"

namespace engine {
namespace {
std::atomic<int64_t> g_NextId{1};
}

Object::Object() : m_Life(std::make_shared<LifeBlock>()), m_InstanceId(g_NextId++) {}
// Refs may still hold the block, so clearing the flag makes them read null.
Object::~Object() { m_Life->alive = false; }

void Object::Destroy(Object* obj, float delay) {
  if (auto* w = World::CurrentOrNull(); w && obj) w->Destroy(obj, delay);
}
void Object::DestroyImmediate(Object* obj) {
  if (auto* w = World::CurrentOrNull(); w && obj) w->DestroyImmediate(obj);
}
void Object::DontDestroyOnLoad(Object* obj) {
  if (auto* w = World::CurrentOrNull(); w && obj) w->DontDestroyOnLoad(obj);
}

}  // namespace engine
