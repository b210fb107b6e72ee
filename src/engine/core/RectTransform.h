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
  // The pivot's offset from the anchor reference point, in the parent's units.
  Vector2 anchoredPosition() const { return m_AnchoredPosition; }
  // Moves the pivot to `p` from the anchor reference point.
  void SetAnchoredPosition(Vector2 p);
  // The size beyond the stretch of the anchors (the whole size when the anchors meet).
  Vector2 sizeDelta() const { return m_SizeDelta; }
  // Resizes; the children follow their anchors at once.
  void SetSizeDelta(Vector2 s);
  // Sets both anchors (0..1 of the parent rect) and places the rect from them.
  void SetAnchors(Vector2 min, Vector2 max);
  // Sets the pivot (0..1 of its own rect) and places the rect from it.
  void SetPivot(Vector2 p);
  // Local position from the anchors and anchored position, after the
  // parent's rectangle or the anchors changed.
  void SyncFromAnchors();
  void SetLocalPosition(Vector3 p) override;
  // Where the anchors put the pivot in the parent's space.
  Vector2 AnchorReference() const;

  // The lower-left corner's offset from the lower-left anchor.
  Vector2 offsetMin() const;
  // The upper-right corner's offset from the upper-right anchor.
  Vector2 offsetMax() const;
  // Moves the lower-left corner, keeping the upper-right one.
  void SetOffsetMin(Vector2 v);
  // Moves the upper-right corner, keeping the lower-left one.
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
