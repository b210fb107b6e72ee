/*
 * Brackets a scripted flight of a dragged ingredient: Begin takes the item out of the player's
 * hands, and Return hands it back and turns its picture.
 */
#include "cooking/CookingInternal.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Shortcuts.h"
#include "sequence/DraggableItem.h"

namespace game::ingredient {

std::vector<engine::Ref<TweenEventModel>> Collect(engine::GameObject* holder) {
  std::vector<engine::Ref<TweenEventModel>> out;
  for (auto* a : HolderActions(holder)) out.emplace_back(a);
  return out;
}

void SetTouchable(DraggableItem* item, bool on) {
  if (!item) return;
  if (auto* box = item->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(on);
}

void Begin(DraggableItem* item) {
  if (!item) return;
  SetTouchable(item, false);
  item->StopMoveToSnapPos();
}

// Item and picture are checked separately, so the picture still turns back without an item. The
// collider comes on at once, while that rotation may still be running.
void Return(DraggableItem* item, engine::GameObject* picture, float returnAngle, float rotateTime) {
  if (item) {
    item->ResetLayerOrderSprite();
    item->DoResizeonEndDrag();
    item->CheckMoveToSnapPos();
  }
  if (picture) engine::tween::DOLocalRotate(picture->transform(), {0, 0, returnAngle}, rotateTime);
  SetTouchable(item, true);
}

}  // namespace game::ingredient
