#pragma once
// An interface element dragged through the interface's drag events: it sits
// under the pointer while dragged, and released within the magnet radius of
// its end point it is pulled there, a fixed distance per frame. Positions of
// a screen-space canvas are screen pixels.
#include "engine/core/Script.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class DragAndDropWithPivot : public engine::Script,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
  ENGINE_OBJECT(DragAndDropWithPivot, engine::Script)
 public:
  engine::Ref<engine::RectTransform> endPosition;
  float magnetRadius = 1;
  float step = 1;
  bool isLockPos = false;  // not read
  engine::Ref<engine::RectTransform> rectTransform;  // run-time: its own
  engine::Ref<engine::Image> img;                    // run-time: its own image

  void Start() override;
  void Update() override {}
  void OnBeginDrag(engine::PointerEventData&) override {}
  // The element goes to the pointer's screen position.
  void OnDrag(engine::PointerEventData& e) override;
  // Within the magnet radius of the end point: the pull starts.
  void OnEndDrag(engine::PointerEventData& e) override;
  engine::Routine MoveToTarget(engine::Vector2 end);

  static void Reflect(engine::TypeBuilder<DragAndDropWithPivot>& t);
};

}  // namespace game
