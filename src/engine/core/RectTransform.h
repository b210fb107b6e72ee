#pragma once
// A transform with the interface layout data: anchors, pivot, anchored
// position and size delta. The interface layer computes its rectangle.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
  ENGINE_OBJECT(RectTransform, Transform)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition() const { return m_AnchoredPosition; }
  void SetAnchoredPosition(Vector2 p);
  Vector2 sizeDelta() const { return m_SizeDelta; }
  void SetSizeDelta(Vector2 s);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  // Local position from the anchors and anchored position, after the
  // parent's rectangle or the anchors changed.
  void SyncFromAnchors();
  void SetLocalPosition(Vector3 p) override;
  // Where the anchors put the pivot in the parent's space.
  Vector2 AnchorReference() const;

  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (pivot at the origin) inside a parent of
  // the given size: the parent rectangle's own rect.
  Rect RectIn(const Rect& parentRect) const;
  // The rectangle inside the parent's (a parent that is not a rect
  // transform counts as an empty rectangle, so the size is sizeDelta).
  Rect rect() const;
  // Size of this rect, the parent chain resolved.
  Vector2 size() const { return rect().size(); }
  // Centres this rect on r's centre with r's size (canvases use it).
  void SetRootRect(const Rect& r);

 private:
  Vector2 m_AnchoredPosition;
  Vector2 m_SizeDelta{100, 100};
};

}  // namespace engine
