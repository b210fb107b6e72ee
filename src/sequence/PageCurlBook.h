#pragma once
// A book view whose page the player turns by a drag: pressing its collider
// begins a page drag, and releasing it at least m_FlipDistance world units to
// the left of the press flips the page. Only while interactable.
#include "engine/core/Events.h"
#include "engine/core/Script.h"

namespace game {

class PageCurlBook : public engine::Script {
  ENGINE_OBJECT(PageCurlBook, engine::Script)
 public:
  bool interactable = true;
  float m_FlipDistance = 1.f;  // world units leftwards
  engine::EventList m_OnFlip;
  engine::EventList m_OnDragBegin;
  engine::EventList m_OnDragEnd;

  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  bool m_Dragging = false;
  float m_PressX = 0;

 public:
  static void Reflect(engine::TypeBuilder<PageCurlBook>& t);
};

}  // namespace game
