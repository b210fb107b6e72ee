#pragma once
// What the pour and sprinkle actions share (only this folder's sources
// include it).
#include <vector>

#include "engine/core/Math.h"
#include "sequence/TweenEventModel.h"

namespace game {

class DraggableItem;

namespace ingredient {
// The active actions on `holder` and below it (none without a holder).
std::vector<engine::Ref<TweenEventModel>> Collect(engine::GameObject* holder);
// The ingredient's box collider on or off (when it has one).
void SetTouchable(DraggableItem* item, bool on);
// The scripted flight begins: untouchable, no snap-back running.
void Begin(DraggableItem* item);
// The flight is over: drag look undone, snap-back check, the picture turned
// back to `returnAngle` over `rotateTime`, touchable again.
void Return(DraggableItem* item, engine::GameObject* picture, float returnAngle, float rotateTime);
}  // namespace ingredient

}  // namespace game
