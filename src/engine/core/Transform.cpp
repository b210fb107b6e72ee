/*
 * Keeps the parent and child links of the object tree and converts poses between local and world
 * space. Position, Euler angles and scale are stored relative to the parent; world values are
 * computed by recursing up through the parents, and world setters convert back to local before
 * storing. Objects without a parent take their order from their scene's root list. Pose setters
 * end in Touch().
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (m_Parent) {
    auto& c = m_Parent->m_Children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
  }
  if (Scene* s = gameObject()->scene()) {
    auto& r = s->m_Roots;
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
  }
  // An object with neither a parent nor a scene counts as first.
  return 0;
}

template <typename V, typename T>
static void MoveTo(V& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal, so the largest index means the end: moving A to 5 in [A, B, C]
  // leaves [B, C], clamps to 2 and gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
  if (m_Parent) MoveTo(m_Parent->m_Children, this, index);
  else if (Scene* s = gameObject()->scene()) MoveTo(s->m_Roots, gameObject(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  // An empty path is the transform itself, which also ends the recursion for a path with a
  // trailing slash.
  if (path.empty()) return const_cast<Transform*>(this);
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : m_Children) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    // If the rest of the path is not found here, the search goes on to the next sibling of the
    // same name.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

// A transform counts as its own child, which is how SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == p) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy, because SetParent removes each child from m_Children during the loop.
  auto kids = m_Children;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Parent) return;
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of its own descendant '" +
                    parent->gameObject()->name() + "'");
    return;
  }
  Vector3 wp, ws;
  Quaternion wr;
  // Read before the links change, since these values depend on the old parent.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  Transform* old = m_Parent;
  World& w = World::Current();
  // Fetched before the object leaves its old place, so an object that becomes a root can stay in
  // its scene.
  Scene* scene = gameObject()->scene();
  if (old) {
    auto& c = old->m_Children;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  } else {
    w.RemoveRoot(gameObject());
  }
  m_Parent = parent;
  if (parent) {
    parent->m_Children.push_back(this);
    gameObject()->m_Scene = nullptr;
  } else {
    w.PlaceRoot(gameObject(), scene ? scene : &w.ActiveScene());
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 3 gives a local 2; a zero parent scale gives 0
    // instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  } else if (auto* rt = dynamic_cast<RectTransform*>(this)) {
    // The local values are kept, but anchors depend on the parent, so the rect is brought in line
    // with the new one.
    rt->SyncFromAnchors();
  }
  Touch();
  w.OnParentChanged(gameObject(), old);
}

void Transform::SetLocalPosition(Vector3 p) {
  m_LocalPosition = p;
  Touch();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
  m_LocalEuler = e;
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  m_LocalScale = s;
  Touch();
}

Vector3 Transform::position() const { return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  Quaternion local = m_LocalEuler == Vector3{} ? Quaternion{} : Quaternion::Euler(m_LocalEuler);
  return m_Parent ? m_Parent->rotation() * local : local;
}

void Transform::SetRotation(Quaternion q) {
  if (!m_Parent) {
    SetLocalEulerAngles(q.eulerAngles());
    return;
  }
  SetLocalEulerAngles((m_Parent->rotation().Inverse() * q).eulerAngles());
}

Vector3 Transform::eulerAngles() const {
  // Returns the stored angles as they were set, so 370 stays 370; under a parent they go through a
  // quaternion.
  if (!m_Parent) return m_LocalEuler;
  return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vector3 e) {
  if (!m_Parent) SetLocalEulerAngles(e);
  else SetRotation(Quaternion::Euler(e));
}

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated,
  // unevenly scaled parent.
  return m_Parent ? Vector3::Scale(m_Parent->lossyScale(), m_LocalScale) : m_LocalScale;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale, then rotation, then position: at x 10 with scale 2 and no rotation, 3 becomes 16.
  Vector3 local = m_LocalPosition + localRotation() * Vector3::Scale(m_LocalScale, p);
  return m_Parent ? m_Parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes TransformPoint in reverse, ancestors first. An axis with zero scale cannot be undone
  // and gives 0.
  Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
  Vector3 v = localRotation().Inverse() * (inParent - m_LocalPosition);
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(v.x, m_LocalScale.x), div(v.y, m_LocalScale.y), div(v.z, m_LocalScale.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
  // Leaves out the position, as a vector has a direction and length but no place.
  Vector3 local = localRotation() * Vector3::Scale(m_LocalScale, v);
  return m_Parent ? m_Parent->TransformVector(local) : local;
}

void Transform::Translate(Vector3 d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
  // A turn about local z is added to the stored angles, so they can build up past 360: 350 plus 20
  // gives 370.
  if (!worldSpace && e.x == 0 && e.y == 0) {
    SetLocalEulerAngles(m_LocalEuler + e);
    return;
  }
  Quaternion q = Quaternion::Euler(e);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace) SetRotation(q * rotation());
  else SetLocalRotation(localRotation() * q);
}

// Copies local values only; the parent stays the same, so the world pose may differ from the
// source's.
void Transform::CopyPoseFrom(const Transform& o) {
  m_LocalPosition = o.m_LocalPosition;
  m_LocalEuler = o.m_LocalEuler;
  m_LocalScale = o.m_LocalScale;
  Touch();
}

ENGINE_REGISTER(Transform)

}  // namespace engine
