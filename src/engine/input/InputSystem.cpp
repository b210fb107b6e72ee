#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace engine {

// ---------- latched state ----------

namespace detail {
InputState& State() {
  static InputState s;
  return s;
}

void Latch() {
  auto& s = State();
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    if (it->second.released || it->second.canceled) it = s.fingers.erase(it);
    else ++it;
  }
  for (auto& [id, f] : s.fingers) {
    f.previous = f.position;
    f.pressed = false;
  }
  for (int i = 0; i < 3; ++i) s.buttonsDown[i] = s.buttonsUp[i] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  auto events = std::move(s.pending);
  s.pending.clear();
  for (auto& e : events) {
    switch (e.type) {
      case InjectedEvent::Press: {
        PointerState& f = s.fingers[e.finger];
        if (f.held) {
          f.position = e.position;
        } else {
          f = PointerState{e.finger, e.position, e.position, true, true, false, false, s.nextOrder++};
        }
        if (e.finger == 0) {
          s.buttons[0] = s.buttonsDown[0] = true;
          s.mousePosition = e.position;
        }
        break;
      }
      case InjectedEvent::Move: {
        if (e.finger == 0) s.mousePosition = e.position;
        auto it = s.fingers.find(e.finger);
        if (it != s.fingers.end() && it->second.held) it->second.position = e.position;
        break;
      }
      case InjectedEvent::Release:
      case InjectedEvent::Cancel: {
        if (e.hasPosition && e.finger == 0) s.mousePosition = e.position;
        auto it = s.fingers.find(e.finger);
        if (it == s.fingers.end() || !it->second.held) break;
        if (e.hasPosition) it->second.position = e.position;
        it->second.held = false;
        (e.type == InjectedEvent::Release ? it->second.released : it->second.canceled) = true;
        if (e.finger == 0) {
          s.buttons[0] = false;
          s.buttonsUp[0] = true;
        }
        break;
      }
      case InjectedEvent::ButtonDown:
        if (!s.buttons[e.finger]) s.buttonsDown[e.finger] = true;
        s.buttons[e.finger] = true;
        s.mousePosition = e.position;
        break;
      case InjectedEvent::ButtonUp:
        if (s.buttons[e.finger]) s.buttonsUp[e.finger] = true;
        s.buttons[e.finger] = false;
        break;
      case InjectedEvent::KeyDown:
        if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
        s.keys.insert(e.key);
        break;
      case InjectedEvent::KeyUp:
        if (s.keys.erase(e.key)) s.keysUp.insert(e.key);
        break;
    }
  }
}

// Fingers as reported: by the time they went down; only the first one
// unless multi-touch is on.
std::vector<const PointerState*> Reported() {
  std::vector<const PointerState*> out;
  for (auto& [id, f] : State().fingers) out.push_back(&f);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->order < b->order; });
  if (!Input::multiTouchEnabled && out.size() > 1) out.resize(1);
  return out;
}
}  // namespace detail

using detail::InjectedEvent;
using detail::State;

// ---------- Input ----------

namespace {
bool ValidButton(int b) { return b >= 0 && b < 3; }

const char* const kKeyNames[] = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeyNames[i] : "None";
}

bool Input::GetMouseButton(int b) { return ValidButton(b) && State().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().buttonsUp[b]; }
Vector3 Input::mousePosition() { return State().mousePosition; }

int Input::touchCount() { return static_cast<int>(detail::Reported().size()); }

Touch Input::GetTouch(int index) {
  auto list = detail::Reported();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Debug::LogError("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(list.size()) +
                    " touches");
    return {};
  }
  const auto& f = *list[static_cast<size_t>(index)];
  Touch t;
  t.fingerId = f.id;
  t.position = f.position;
  t.deltaPosition = f.pressed ? Vector2{} : f.position - f.previous;
  t.phase = f.canceled   ? TouchPhase::Canceled
            : f.released ? TouchPhase::Ended
            : f.pressed  ? TouchPhase::Began
            : (t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary);
  return t;
}

bool Input::GetKey(KeyCode k) { return State().keys.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return State().keysDown.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return State().keysUp.count(k) > 0; }
bool Input::anyKeyDown() {
  auto& s = State();
  return !s.keysDown.empty() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}

void Input::ResetState() { State() = detail::InputState{}; }

// ---------- injection ----------

namespace {
void Push(InjectedEvent e) {
  // The system that latches must exist by the next frame.
  if (World* w = World::CurrentOrNull(); w && !w->InFrame()) w->GetSystem<InputSystem>();
  State().pending.push_back(e);
}

bool ToScreen(Vector3 world, Vector2& out, const char* what) {
  Camera* cam = Camera::main();
  if (!cam) {
    Debug::LogError(std::string("InputInjector::") + what + ": there is no main camera; the event is dropped");
    return false;
  }
  Vector3 s = cam->WorldToScreenPoint(world);
  out = {s.x, s.y};
  return true;
}
}  // namespace

void InputInjector::Press(Vector2 p, int finger) { Push({InjectedEvent::Press, finger, p, true}); }
void InputInjector::Move(Vector2 p, int finger) { Push({InjectedEvent::Move, finger, p, true}); }
void InputInjector::Release(int finger) { Push({InjectedEvent::Release, finger, {}, false}); }
void InputInjector::Release(Vector2 p, int finger) { Push({InjectedEvent::Release, finger, p, true}); }
void InputInjector::Cancel(int finger) { Push({InjectedEvent::Cancel, finger, {}, false}); }
void InputInjector::MouseButtonDown(int button, Vector2 p) {
  if (button == 0) return Press(p, 0);
  if (!ValidButton(button)) return Debug::LogError("InputInjector::MouseButtonDown: no mouse button " + std::to_string(button));
  Push({InjectedEvent::ButtonDown, button, p, true});
}
void InputInjector::MouseButtonUp(int button) {
  if (button == 0) return Release(0);
  if (!ValidButton(button)) return Debug::LogError("InputInjector::MouseButtonUp: no mouse button " + std::to_string(button));
  Push({InjectedEvent::ButtonUp, button, {}, false});
}
void InputInjector::KeyDown(KeyCode k) { Push({InjectedEvent::KeyDown, 0, {}, false, k}); }
void InputInjector::KeyUp(KeyCode k) { Push({InjectedEvent::KeyUp, 0, {}, false, k}); }
void InputInjector::PressWorld(Vector3 w, int finger) {
  Vector2 s;
  if (ToScreen(w, s, "PressWorld")) Press(s, finger);
}
void InputInjector::MoveWorld(Vector3 w, int finger) {
  Vector2 s;
  if (ToScreen(w, s, "MoveWorld")) Move(s, finger);
}
void InputInjector::ReleaseWorld(Vector3 w, int finger) {
  Vector2 s;
  if (ToScreen(w, s, "ReleaseWorld")) Release(s, finger);
}
size_t InputInjector::PendingCount() { return State().pending.size(); }

// ---------- event system statics ----------

PointerRaycaster::~PointerRaycaster() {
  if (auto* s = InputSystem::Find()) s->RemoveRaycaster(this);
}

void EventSystem::RegisterRaycaster(PointerRaycaster* r) { InputSystem::Get().AddRaycaster(r); }
void EventSystem::UnregisterRaycaster(PointerRaycaster* r) {
  if (auto* s = InputSystem::Find()) s->RemoveRaycaster(r);
}
bool EventSystem::IsPointerOverGameObject(int id) {
  auto* s = InputSystem::Find();
  return s && s->PointerOverUI(id < 0 ? 0 : id);
}
GameObject* EventSystem::currentSelectedGameObject() {
  auto* s = InputSystem::Find();
  return s ? s->selected.get() : nullptr;
}
void EventSystem::SetSelectedGameObject(GameObject* go) { InputSystem::Get().selected = go; }
bool EventSystem::enabled() {
  auto* s = InputSystem::Find();
  return !s || s->uiEnabled;
}
void EventSystem::SetEnabled(bool on) { InputSystem::Get().uiEnabled = on; }
int EventSystem::pixelDragThreshold() {
  auto* s = InputSystem::Find();
  return s ? s->dragThreshold : 10;
}
void EventSystem::SetPixelDragThreshold(int px) { InputSystem::Get().dragThreshold = std::max(0, px); }
const PointerEventData* EventSystem::GetPointerData(int id) {
  auto* s = InputSystem::Find();
  if (!s) return nullptr;
  auto it = s->pointerData.find(id);
  return it == s->pointerData.end() ? nullptr : &it->second;
}

// ---------- the system ----------

InputSystem::InputSystem() {
  // Physics exists before the first collider appears in mid-frame (a press
  // handler creating one), when adding a system would be unsafe.
  if (World* w = World::CurrentOrNull()) w->GetSystem<PhysicsSystem2D>();
  auto pending = std::move(State().pending);
  Input::ResetState();
  State().pending = std::move(pending);
}

InputSystem::~InputSystem() = default;

void InputSystem::BeginFrame() { detail::Latch(); }

void InputSystem::AddRaycaster(PointerRaycaster* r) {
  if (std::find(m_Raycasters.begin(), m_Raycasters.end(), r) == m_Raycasters.end()) m_Raycasters.push_back(r);
}
void InputSystem::RemoveRaycaster(PointerRaycaster* r) { std::erase(m_Raycasters, r); }
bool InputSystem::PointerOverUI(int id) const { return m_OverUI.count(id) > 0; }

namespace {

template <typename H>
bool Execute(GameObject* go, const char* hook, const std::function<void(H*)>& fn) {
  if (!IsAlive(go) || !go->activeInHierarchy()) return false;
  std::vector<std::pair<Ref<Component>, H*>> targets;
  for (auto& c : go->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) targets.emplace_back(c.get(), h);
  for (auto& [ref, h] : targets) {
    if (!ref) continue;
    try {
      fn(h);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in ") + ref->GetType().name + "." + hook + " of '" + ref->GetName() +
                      "': " + e.what());
    }
  }
  return !targets.empty();
}

template <typename H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = IsAlive(go) ? go : nullptr; g; g = g->ParentObject()) {
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
  }
  return nullptr;
}

template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, const char* hook, const std::function<void(H*)>& fn) {
  GameObject* h = GetEventHandler<H>(go);
  if (h) Execute<H>(h, hook, fn);
  return h;
}

void SendMouse(GameObject* go, const char* hook, void (Script::*fn)()) {
  if (!IsAlive(go) || !go->activeInHierarchy()) return;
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

bool IsAncestorOrSelf(GameObject* maybeAncestor, GameObject* go) {
  for (GameObject* g = go; g; g = g->ParentObject())
    if (g == maybeAncestor) return true;
  return false;
}

}  // namespace

GameObject* InputSystem::RaycastUI(Vector2 screen, PointerHit& hit) {
  if (!uiEnabled || m_Raycasters.empty()) return nullptr;
  auto rays = m_Raycasters;
  std::stable_sort(rays.begin(), rays.end(),
                   [](PointerRaycaster* a, PointerRaycaster* b) { return a->Priority() > b->Priority(); });
  std::vector<PointerHit> hits;
  for (PointerRaycaster* r : rays) {
    hits.clear();
    if (!r->Raycast(screen, hits)) continue;
    for (auto& h : hits) {
      if (!h.gameObject) continue;
      hit = h;
      if (!hit.module) hit.module = r;
      hit.screenPosition = screen;
      return hit.gameObject.get();
    }
  }
  return nullptr;
}

void InputSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
  if (!newEnter || !e.pointerEnter) {
    for (auto& h : e.hovered)
      Execute<IPointerExitHandler>(h.get(), "OnPointerExit", [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
    e.hovered.clear();
    e.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (e.pointerEnter.get() == newEnter) return;
  // The nearest object that both the old and the new are under.
  GameObject* common = nullptr;
  for (GameObject* g = e.pointerEnter.get(); g && !common; g = g->ParentObject())
    if (IsAncestorOrSelf(g, newEnter)) common = g;
  for (GameObject* g = e.pointerEnter.get(); g && g != common; g = g->ParentObject()) {
    Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
    std::erase_if(e.hovered, [&](const Ref<GameObject>& r) { return r.raw() == g; });
  }
  e.pointerEnter = newEnter;
  for (GameObject* g = newEnter; g && g != common; g = g->ParentObject()) {
    Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler* x) { x->OnPointerEnter(e); });
    e.hovered.emplace_back(g);
  }
}

void InputSystem::ProcessUIPointer(const detail::PointerState& p, bool isMouse) {
  bool fresh = !pointerData.count(p.id);
  PointerEventData& e = pointerData[p.id];
  e.pointerId = p.id;
  e.button = 0;
  e.delta = (fresh || p.pressed) ? Vector2{} : p.position - e.position;
  e.position = p.position;
  e.used = false;
  PointerHit hit;
  GameObject* over = RaycastUI(p.position, hit);
  e.pointerCurrentRaycast = hit;
  if (over) m_OverUI.insert(p.id);

  if (p.pressed) {
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = p.position;
    e.pointerPressRaycast = hit;
    HandleEnterExit(e, over);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, "OnPointerDown", [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    double now = Time::unscaledTime;
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < 0.3) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.lastPress = pressed;
    e.rawPointerPress = over;
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    selected = pressed;
  }
  if (p.released || p.canceled) {
    if (e.pointerPress)
      Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (!p.canceled && e.pointerPress && e.pointerPress.get() == clickHandler && e.eligibleForClick)
      Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                    [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    if (e.pointerDrag && e.dragging)
      Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag", [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.dragging = false;
    e.pointerDrag = nullptr;
    HandleEnterExit(e, isMouse ? over : nullptr);
    return;
  }
  HandleEnterExit(e, over);
  if (!p.held || !e.pointerDrag || !e.IsPointerMoving()) return;
  if (!e.dragging) {
    float t = static_cast<float>(dragThreshold);
    if (!e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= t * t) {
      Execute<IBeginDragHandler>(e.pointerDrag.get(), "OnBeginDrag", [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
      e.dragging = true;
    }
  }
  if (e.dragging) {
    if (e.pointerPress && e.pointerPress != e.pointerDrag) {
      Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
    }
    if (e.pointerDrag) Execute<IDragHandler>(e.pointerDrag.get(), "OnDrag", [&](IDragHandler* h) { h->OnDrag(e); });
  }
}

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
    if (z < camZ || z > camZ + cam->farClipPlane) continue;
    Renderer* r = c->GetComponentInParent<Renderer>();
    list.push_back({c, z, r ? r->sortingLayerID() : 0, r ? r->sortingOrder : 0});
  }
  if (list.empty()) return nullptr;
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
    SendMouse(m_Pressed.get(), "OnMouseDrag", &Script::OnMouseDrag);
  }
  if (s.buttonsUp[0] && m_Pressed) {
    GameObject* pressed = m_Pressed.get();
    m_Pressed = nullptr;
    if (pressed == hit) SendMouse(pressed, "OnMouseUpAsButton", &Script::OnMouseUpAsButton);
    SendMouse(pressed, "OnMouseUp", &Script::OnMouseUp);
  }
}

void InputSystem::PointerDispatch() {
  m_OverUI.clear();
  auto fingers = detail::Reported();
  bool mouseDown = false;
  for (auto* f : fingers) {
    ProcessUIPointer(*f, f->id == 0);
    mouseDown = mouseDown || f->id == 0;
  }
  if (!mouseDown) {
    // The mouse hovers without a button down.
    detail::PointerState hover;
    hover.id = 0;
    hover.position = State().mousePosition;
    ProcessUIPointer(hover, true);
  }
  ProcessColliders(m_OverUI.count(0) > 0);
}

}  // namespace engine
