/*
 * Mouse hooks come from comparing the object under the pointer with the ones remembered in m_Hover
 * and m_Pressed. ProcessColliders reads the latched mouse state, asks PickCollider for the front
 * collider and hands the hooks to SendMouse, so it has to run after Latch. Within a frame the
 * order is exit, enter, over, then down or drag, then up-as-button and up.
 */
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Script.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputSystemInternal.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

// The mouse hooks of scripts (OnMouseDown, OnMouseUpAsButton, ...) for
// pointer 0 over 2D colliders.
namespace engine {

using detail::State;

namespace {

void SendMouse(GameObject* go, const char* hook, void (Script::*fn)()) {
  if (!IsAlive(go) || !go->activeInHierarchy()) return;
  // The scripts are collected before the first call, because a hook may add, disable or destroy
  // components. Each one is checked again just before its turn.
  std::vector<Ref<Script>> scripts;
  for (Script* s : go->GetComponents<Script>()) scripts.emplace_back(s);
  for (auto& r : scripts) {
    Script* s = r.get();
    if (!s || !s->isActiveAndEnabled()) continue;
    try {
      (s->*fn)();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in ") + s->GetType().name + "." + hook + " of '" + s->GetName() +
                      "': " + e.what());
    }
  }
}

}  // namespace

Collider2D* InputSystem::PickCollider(Vector2 screen) const {
  Camera* cam = Camera::main();
  auto* physics = PhysicsSystem2D::Find();
  if (!cam || !physics) return nullptr;
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  float camZ = cam->transform()->position().z;
  int mask = cam->cullingMask & ~(1 << Physics2D::IgnoreRaycastLayer);
  struct Candidate {
    Collider2D* c;
    float z;
    int layer, order;
  };
  std::vector<Candidate> list;
  for (Collider2D* c : physics->OverlapPointAll({w.x, w.y}, mask, true)) {
    float z = c->transform()->position().z;
    // Keeps colliders from the camera's plane to its far plane: with the camera at z -10 and a far
    // distance of 100, z from -10 to 90.
    if (z < camZ || z > camZ + cam->farClipPlane) continue;
    Renderer* r = c->GetComponentInParent<Renderer>();
    list.push_back({c, z, r ? r->sortingLayerID() : 0, r ? r->sortingOrder : 0});
  }
  if (list.empty()) return nullptr;
  // Smallest z wins, then higher sorting layer, higher order and higher instance ID. At equal z
  // and layer, order 5 beats order 2, but a collider nearer in z beats both. The ID makes the
  // choice independent of the physics result order.
  auto best = std::min_element(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.c->GetInstanceID() > b.c->GetInstanceID();
  });
  return best->c;
}

void InputSystem::ProcessColliders(bool overUI) {
  auto& s = State();
  Vector2 pos = s.mousePosition;
  GameObject* hit = nullptr;
  // A collider attached to a body sends the hooks to the body's object, so
  // a child collider (a drag or trigger area) never takes them from it.
  if (!overUI)
    if (Collider2D* c = PickCollider(pos)) {
      Rigidbody2D* body = c->attachedRigidbody();
      hit = body ? body->gameObject() : c->gameObject();
    }
  if (hit != m_Hover.get()) {
    if (m_Hover) SendMouse(m_Hover.get(), "OnMouseExit", &Script::OnMouseExit);
    m_Hover = hit;
    if (hit) SendMouse(hit, "OnMouseEnter", &Script::OnMouseEnter);
  }
  if (m_Hover) SendMouse(m_Hover.get(), "OnMouseOver", &Script::OnMouseOver);
  if (s.buttonsDown[0]) {
    m_Pressed = hit;
    if (hit) SendMouse(hit, "OnMouseDown", &Script::OnMouseDown);
  } else if (s.buttons[0] && m_Pressed) {
    // Drag goes to the pressed object on each later frame the button is held, even if the pointer
    // has not moved or has left it.
    SendMouse(m_Pressed.get(), "OnMouseDrag", &Script::OnMouseDrag);
  }
  // Not an else of the press branch, so a press and release latched in one frame still sends both
  // down and up. m_Pressed is cleared before the hooks run.
  if (s.buttonsUp[0] && m_Pressed) {
    GameObject* pressed = m_Pressed.get();
    m_Pressed = nullptr;
    if (pressed == hit) SendMouse(pressed, "OnMouseUpAsButton", &Script::OnMouseUpAsButton);
    SendMouse(pressed, "OnMouseUp", &Script::OnMouseUp);
  }
}

}  // namespace engine
