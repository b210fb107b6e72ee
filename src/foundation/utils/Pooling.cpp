/*
 * Hands out and takes back template instances by pool name. Take reuses the first child of the
 * name's holder or, when there is none, instantiates the template, and then records a new lease in
 * m_Leases. ReturnObject notes the object's current lease and reaches PutBack directly or through
 * the IReturn coroutine. PutBack parents the object to the holder again, which is what makes it
 * free for the next Take.
 */
#include "foundation/utils/Pooling.h"

#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace game {

Pooling* Pooling::Instance() {
  // A Ref goes null once its object is destroyed, so a destroyed pool is replaced on the next
  // call.
  if (!instance) {
    auto* go = engine::GameObject::Create("Pooling");
    instance = go->AddComponent<Pooling>();
  }
  engine::Object::DontDestroyOnLoad(instance->gameObject());
  return instance.get();
}

engine::Transform* Pooling::Holder(const std::string& name) {
  for (engine::Transform* c : transform()->children())
    if (c->gameObject()->name() == name) return c;
  return engine::GameObject::Create(name, transform())->transform();
}

engine::GameObject* Pooling::Take(const std::string& name, bool isEnable, const engine::Vector3* position) {
  engine::Transform* holder = Holder(name);
  engine::GameObject* go = nullptr;
  if (holder->childCount() == 0) {
    auto& prefab = cache_object[name];
    // A failed load leaves a null entry in cache_object, so the next request for this name tries
    // the load again.
    if (!prefab) prefab = engine::Resources::Load<engine::Prefab>("Prefabs/" + name);
    if (!prefab) return nullptr;
    go = prefab->Instantiate();
    if (!go) return nullptr;
    if (position) {
      go->transform()->SetPosition(*position);
      go->transform()->SetRotation(engine::Quaternion::identity());
    }
    go->SetName(name);
    // Forget the leases of objects destroyed meanwhile (for example with the
    // scene they were left in).
    std::erase_if(m_Leases, [](const auto& e) { return !e.second.object; });
  } else {
    go = holder->GetChild(0)->gameObject();
    // The holder's child count is the test for a free object, so one in use must leave the holder.
    go->transform()->SetParent(nullptr, true);
    if (position) go->transform()->SetPosition(*position);
  }
  // Ids start at 1, which leaves 0 to mean an object without a lease.
  m_Leases[go->GetInstanceID()] = Lease{m_NextLease++, true, go};
  go->SetActive(isEnable);
  return go;
}

engine::GameObject* Pooling::SpawnObject(const std::string& name, bool isEnable, engine::Vector3 position) {
  return Take(name, isEnable, &position);
}

engine::GameObject* Pooling::SpawnObject(const std::string& name, bool isEnable) {
  return Take(name, isEnable, nullptr);
}

engine::GameObject* Pooling::SpawnObject(const std::string& name) { return Take(name, true, nullptr); }

void Pooling::ReturnObject(const std::string& name, engine::GameObject* obj, float delayTime,
                           std::function<void()> onReturn) {
  Holder(name);
  if (!engine::IsAlive(obj)) return;
  // The lease is read now, when the return is asked for. If it is 5 and the object is returned and
  // handed out again as 6 during the delay, PutBack sees 6 against 5 and stops.
  auto it = m_Leases.find(obj->GetInstanceID());
  uint64_t lease = it == m_Leases.end() ? 0 : it->second.id;
  if (delayTime <= 0)
    PutBack(name, obj, lease, onReturn);
  else
    StartCoroutine(IReturn(name, obj, lease, delayTime, std::move(onReturn)));
}

// The arguments are taken by value because the coroutine outlives the call that started it.
engine::Routine Pooling::IReturn(std::string name, engine::Ref<engine::GameObject> obj, uint64_t lease, float delay,
                                 std::function<void()> onReturn) {
  co_await engine::RealSeconds{delay};
  PutBack(name, obj, lease, onReturn);
}

void Pooling::PutBack(const std::string& name, engine::Ref<engine::GameObject> obj, uint64_t lease,
                      const std::function<void()>& onReturn) {
  engine::GameObject* go = obj.get();
  if (!go) return;
  auto it = m_Leases.find(go->GetInstanceID());
  // A return asked for under an earlier lease is stale: the object came back
  // already and may now serve someone else. An object the pool never handed
  // out (no lease) may be given to it.
  uint64_t current = it == m_Leases.end() ? 0 : it->second.id;
  bool out = it == m_Leases.end() || it->second.out;
  if (current != lease || !out) return;
  if (onReturn) onReturn();
  if (!obj) return;  // the return action destroyed it
  go->SetName(name);
  go->transform()->SetParent(Holder(name), true);
  go->SetActive(false);
  // The id stays and only the out flag changes, so a second return under the same lease is
  // refused.
  m_Leases[go->GetInstanceID()] = Lease{lease, false, go};
}

ENGINE_REGISTER(Pooling)

}  // namespace game
