#pragma once
// What the steps that wait on one touch item (drag onto a target, pluck,
// dial) and the pry step share: the swap between the rest look and the drag
// look, the pick-up of the item and the success report.
// Included by the .cpp files of this folder only.
#include <functional>

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class InteractiveItem;

namespace touchstep {

// Shows `onDrag` and hides `rest` (the reverse when `dragLook` is false),
// rest first; nothing unless both are set and both show a sprite.
void ShowLook(engine::SpriteRenderer* rest, engine::SpriteRenderer* onDrag, bool dragLook);

// A pick-up while `step` is active: the step's hint ends and, when the item
// is the step's own (`ownItem`), the drag look shows and the actions of the
// `startActions` holder (when set) start.
void PickUp(InteractiveItem& step, bool ownItem, engine::SpriteRenderer* rest, engine::SpriteRenderer* onDrag,
            engine::GameObject* startActions);

// The success of a step: the actions of the `doneActions` holder (when set)
// start, then `onDone` and `onResult(true)` are called, each through a copy
// so that a receiver may replace it meanwhile.
void ReportSuccess(engine::GameObject* doneActions, const std::function<void()>& onDone,
                   const std::function<void(bool)>& onResult);

}  // namespace touchstep

}  // namespace game
