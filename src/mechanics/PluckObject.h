#pragma once
// The pluck step: it waits until its item has been pulled `maxDistance`
// farther than at the press, or turned `maxRotationAmount` degrees in all
// (twist made before the step started counts). Then it puts the item back
// to its rest pose (m_SnapOnDone), ends the press still held, starts its
// on-done actions, reports the success and ends its task 0.05 s of scaled
// time later. A second success report is ignored.
#include <functional>

#include "engine/core/Delegate.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class PluckItem;

class PluckObject : public InteractiveItem {
  ENGINE_OBJECT(PluckObject, InteractiveItem)
 public:
  static constexpr float kEndDelay = 0.05f;

  engine::Ref<PluckItem> m_PluckItem;
  float maxDistance = 3;
  float maxRotationAmount = 1500;
  bool m_Snap = false;
  bool m_SnapOnDone = true;
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  engine::Ref<engine::SpriteRenderer> m_SpriteOnDrag;
  bool m_SpriteRevertOnDrop = true;
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;
  engine::Ref<engine::GameObject> ActionsOnStartDrag;
  // The step's own success report (InteractiveItem::onDone, which takes the
  // step, is invoked when the task ends).
  std::function<void()> onDone;
  std::function<void(bool)> m_OnDone;

  // Wires the step to its item (added; other subscribers stay).
  void Start() override;
  // Lets the item be pulled.
  engine::Routine IETween() override;
  void OnStartDrag(PluckItem* item);
  // The completion test, on every drag frame of the item.
  void OnDrag(PluckItem* item);
  void OnEndDrag(PluckItem*) {}
  void SetDone();

  static void Reflect(engine::TypeBuilder<PluckObject>& t);

 private:
  void Unwire();
  engine::DelegateHandle m_HStart, m_HDrag, m_HEnd;
  bool m_Succeeded = false;
};

}  // namespace game
