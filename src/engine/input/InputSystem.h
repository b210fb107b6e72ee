#pragma once
// The per-world input system: latches injected input at the start of each
// frame and, in the pointer-dispatch phase, sends pointer events to
// interface handlers (through the registered raycasters) and to the mouse
// hooks of scripts on 2D colliders.
//
// Collider picking for pointer 0 (mouse / first finger): among enabled
// colliders (triggers included) of active objects under the pointer, on
// the main camera's culling layers except "Ignore Raycast", in front of the
// camera: the nearest (smallest world z), then the highest sorting layer,
// then the highest sorting order (of a Renderer on the collider's object or
// its nearest parent with one; none counts as the default layer, order 0),
// then the newest collider. The mouse hooks go to the object of the
// picked collider's body when it has one, else to the collider's object.
#include <map>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerRaycaster.h"

namespace engine {

class Collider2D;

namespace detail {
struct PointerState;  // InputSystemInternal.h
}

class InputSystem : public WorldSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  // The current world's system, made on first use.
  static InputSystem& Get() { return World::Current().GetSystem<InputSystem>(); }
  // The current world's system, or null when it has none (or there is no world).
  static InputSystem* Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<InputSystem>() : nullptr;
  }

  void BeginFrame() override;
  void PointerDispatch() override;
  int Order() const override { return -200; }

  // The collider the pointer would pick at a screen point (null: none).
  Collider2D* PickCollider(Vector2 screen) const;

  // Adds a raycaster (once); EventSystem::RegisterRaycaster calls it.
  void AddRaycaster(PointerRaycaster* r);
  // Removes a raycaster.
  void RemoveRaycaster(PointerRaycaster* r);
  // True when an interface object was under the pointer in this frame's dispatch.
  bool PointerOverUI(int pointerId) const;

  bool uiEnabled = true;
  int dragThreshold = 10;
  Ref<GameObject> selected;
  std::map<int, PointerEventData> pointerData;

 private:
  GameObject* RaycastUI(Vector2 screen, PointerHit& hit);
  void ProcessUIPointer(const detail::PointerState& p, bool isMouse);
  void ProcessColliders(bool overUI);
  void HandleEnterExit(PointerEventData& e, GameObject* newEnter);

  std::vector<PointerRaycaster*> m_Raycasters;
  std::set<int> m_OverUI;
  Ref<GameObject> m_Hover, m_Pressed;
  bool m_PressedThisFrame = false;
};

}  // namespace engine
