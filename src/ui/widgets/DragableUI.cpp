/*
 * Lets a button follow the pointer and glide to an edge of its parent on release. OnDrag moves the
 * button; OnEndDrag calls UpdatePosition, which gets the target from DockPosition and starts
 * MoveToPos. The docked place is also kept in normalizedPosition as a fraction of the parent's
 * size, so an immediate update can work it out again after that size has changed.
 */
#include "ui/widgets/DragableUI.h"

#include <algorithm>

#include "engine/ui/CanvasSpace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

engine::Vector2 DragableUI::DockPosition(engine::Vector2 size, engine::Vector2 pos, engine::Vector2 half) {
  const float w = size.x, h = size.y;
  // Distances to the four edges. In an 800 by 600 parent at (300, 100) they are left 700, right
  // 100, bottom 400 and top 200. The right edge is nearest, so a half size of (50, 50) docks at
  // (350, 100).
  const float left = w / 2 + pos.x, right = w - left, bottom = h / 2 + pos.y, top = h - bottom;
  auto clampInside = [](float v, float halfLen, float len) {
    float lo = halfLen - len / 2, hi = len / 2 - halfLen;
    // A button longer than its parent gives lo > hi, which std::clamp does not allow; it is
    // centred on that axis instead.
    return lo <= hi ? std::clamp(v, lo, hi) : 0.f;
  };
  engine::Vector2 out = pos;
  if (std::min(left, right) < std::min(bottom, top)) {
    out.x = left < right ? half.x - w / 2 : w / 2 - half.x;
    out.y = clampInside(pos.y, half.y, h);
  } else {
    out.y = bottom < top ? half.y - h / 2 : h / 2 - half.y;
    out.x = clampInside(pos.x, half.x, w);
  }
  return out;
}

void DragableUI::Awake() {
  popupTransform = gameObject()->rectTransform();
  if (auto* parent = transform()->parent()) canvasTR = parent->gameObject()->rectTransform();
  if (popupTransform) {
    halfSize = popupTransform->rect().size() * 0.5f;
    engine::Vector2 p = popupTransform->anchoredPosition();
    normalizedPosition = (p.x == 0 && p.y == 0) ? engine::Vector2{0.5f, 0.5f} : p.normalized();
  }
  canvasGroup = GetComponent<engine::CanvasGroup>();
}

void DragableUI::OnBeginDrag(engine::PointerEventData&) {
  isPopupBeingDragged = true;
  // A glide left running would go on setting the position against the pointer.
  if (moveToPosCoroutine) StopCoroutine(moveToPosCoroutine);
  moveToPosCoroutine = {};
}

void DragableUI::OnDrag(engine::PointerEventData& e) {
  if (!canvasTR || !popupTransform) return;
  engine::Vector2 local;
  if (engine::ScreenToLocal(*canvasTR, e.position, local)) popupTransform->SetAnchoredPosition(local);
}

void DragableUI::OnEndDrag(engine::PointerEventData&) {
  isPopupBeingDragged = false;
  UpdatePosition(false);
}

void DragableUI::OnPointerClick(engine::PointerEventData&) {
  // A click that arrives before OnEndDrag has cleared the flag belongs to a drag and is ignored.
  if (!isPopupBeingDragged && m_OnClick) m_OnClick();
}

void DragableUI::UpdatePosition(bool immediately) {
  if (!canvasTR || !popupTransform) return;
  engine::Vector2 size = canvasTR->rect().size();
  engine::Vector2 pos = immediately ? engine::Vector2{size.x * normalizedPosition.x, size.y * normalizedPosition.y}
                                    : popupTransform->anchoredPosition();
  engine::Vector2 target = DockPosition(size, pos, halfSize);
  // A target x of 350 in a width of 800 is stored as 0.4375; a parent without size stores 0 and
  // avoids the division.
  normalizedPosition = {size.x != 0 ? target.x / size.x : 0.f, size.y != 0 ? target.y / size.y : 0.f};
  // The old glide is stopped first so that two of them never compete for the position.
  if (moveToPosCoroutine) StopCoroutine(moveToPosCoroutine);
  moveToPosCoroutine = {};
  if (immediately)
    popupTransform->SetAnchoredPosition(target);
  else
    moveToPosCoroutine = StartCoroutine(MoveToPos(target));
}

engine::Routine DragableUI::MoveToPos(engine::Vector2 target) {
  engine::Vector2 from = popupTransform->anchoredPosition();
  float t = 0;
  while (t < 1) {
    co_await engine::NextFrame{};
    // A rate of 4 per second takes t to 1 in 0.25 s; the cap keeps a long frame from overshooting
    // the target.
    t = std::min(1.f, t + 4 * engine::Time::unscaledDeltaTime);
    if (popupTransform) popupTransform->SetAnchoredPosition(engine::Vector2::Lerp(from, target, t));
  }
  moveToPosCoroutine = {};
}

void DragableUI::Reflect(engine::TypeBuilder<DragableUI>&) {}

ENGINE_REGISTER(DragableUI)

}  // namespace game
