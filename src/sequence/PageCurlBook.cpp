/*
 * Recognises a leftward drag on a book from two pointer samples, one at the press and one at the
 * release; movement in between is not followed.
 */
#include "sequence/PageCurlBook.h"

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"

namespace game {

namespace {
float PointerWorldX() {
  engine::Camera* cam = engine::Camera::main();
  engine::Vector3 p = engine::Input::mousePosition();
  // Without a main camera the raw screen x is used for both samples.
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}).x : p.x;
}
}  // namespace

void PageCurlBook::OnMouseDown() {
  if (!interactable) return;
  m_Dragging = true;
  m_PressX = PointerWorldX();
  m_OnDragBegin.Invoke();
}

void PageCurlBook::OnMouseUp() {
  if (!m_Dragging) return;
  m_Dragging = false;
  m_OnDragEnd.Invoke();
  // The drag end is reported even if interactable was switched off meanwhile; only the flip needs
  // it. Pressed at x 3 and released at 1.8, the difference 1.2 reaches the default distance 1.
  if (interactable && m_PressX - PointerWorldX() >= m_FlipDistance) m_OnFlip.Invoke();
}

void PageCurlBook::Reflect(engine::TypeBuilder<PageCurlBook>& t) {
  t.Field("interactable", &PageCurlBook::interactable)
      .Field("m_FlipDistance", &PageCurlBook::m_FlipDistance)
      .Field("m_OnFlip", &PageCurlBook::m_OnFlip)
      .Field("m_OnDragBegin", &PageCurlBook::m_OnDragBegin)
      .Field("m_OnDragEnd", &PageCurlBook::m_OnDragEnd);
}

ENGINE_REGISTER(PageCurlBook)

}  // namespace game
