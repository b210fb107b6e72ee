/*
 * Derives a rectangle and a local position from anchors, pivot, size delta and the parent's
 * rectangle. The anchored position and the local position describe the same place, so setters of
 * either update both. Changes that can alter the size or anchors are passed down to child rect
 * transforms, which recompute their own positions.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/Serialize.h"

namespace engine {

static Rect ParentRectOf(const RectTransform& rt) {
  if (auto* p = dynamic_cast<RectTransform*>(rt.parent())) return p->rect();
  return Rect(0, 0, 0, 0);
}

// With a parent width of 200, anchors 0 to 1 and a size delta of -20, the width is 180; a pivot of
// 0.5 puts the left edge at -90.
Rect RectTransform::RectIn(const Rect& pr) const {
  float w = pr.width * (anchorMax.x - anchorMin.x) + m_SizeDelta.x;
  float h = pr.height * (anchorMax.y - anchorMin.y) + m_SizeDelta.y;
  return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Rect RectTransform::rect() const { return RectIn(ParentRectOf(*this)); }

// The pivot picks the point between the two anchors: anchors at -50 and 50 with pivot 0.5 give 0.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRectOf(*this);
  Vector2 a0{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vector2 a1{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  return {a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
}

static void SyncChildren(Transform* t) {
  for (Transform* c : t->children())
    if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->SyncFromAnchors();
}

void RectTransform::SyncFromAnchors() {
  Vector2 ref = AnchorReference();
  m_LocalPosition.x = ref.x + m_AnchoredPosition.x;
  m_LocalPosition.y = ref.y + m_AnchoredPosition.y;
  Touch();
  SyncChildren(this);
}

// The inverse of SyncFromAnchors: the anchored position is recovered so that a later sync keeps
// this place.
void RectTransform::SetLocalPosition(Vector3 p) {
  Vector2 ref = AnchorReference();
  m_AnchoredPosition = {p.x - ref.x, p.y - ref.y};
  Transform::SetLocalPosition(p);
}

// Children need no sync, since their positions are relative to this pivot and the size is
// unchanged.
void RectTransform::SetAnchoredPosition(Vector2 p) {
  m_AnchoredPosition = p;
  Vector2 ref = AnchorReference();
  m_LocalPosition.x = ref.x + p.x;
  m_LocalPosition.y = ref.y + p.y;
  Touch();
}

void RectTransform::SetSizeDelta(Vector2 s) {
  m_SizeDelta = s;
  Touch();
  SyncChildren(this);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
  SyncFromAnchors();
}

void RectTransform::SetPivot(Vector2 p) {
  pivot = p;
  SyncFromAnchors();
}

void RectTransform::SetRootRect(const Rect& r) {
  anchorMin = anchorMax = {0.5f, 0.5f};
  m_SizeDelta = r.size();
  m_AnchoredPosition = r.center();
  SyncFromAnchors();
}

Vector2 RectTransform::offsetMin() const {
  return {m_AnchoredPosition.x - m_SizeDelta.x * pivot.x, m_AnchoredPosition.y - m_SizeDelta.y * pivot.y};
}
Vector2 RectTransform::offsetMax() const {
  return {m_AnchoredPosition.x + m_SizeDelta.x * (1 - pivot.x), m_AnchoredPosition.y + m_SizeDelta.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMin(Vector2 v) {
  // Read before the size changes, as it depends on it. With the upper corner at 50 and v at -30,
  // the size becomes 80 and a pivot of 0.5 gives position 10.
  Vector2 mx = offsetMax();
  m_SizeDelta = mx - v;
  SetAnchoredPosition({v.x + m_SizeDelta.x * pivot.x, v.y + m_SizeDelta.y * pivot.y});
  SyncChildren(this);
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 mn = offsetMin();
  m_SizeDelta = v - mn;
  SetAnchoredPosition({mn.x + m_SizeDelta.x * pivot.x, mn.y + m_SizeDelta.y * pivot.y});
  SyncChildren(this);
}

ENGINE_REGISTER(RectTransform)

}  // namespace engine
