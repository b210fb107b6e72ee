/*
 * Grows a sprite mask to follow a dragged tool and reports when the sheet is fully rolled.
 * StartRolling binds UpdateRolling to the tool's moves; each move compares the tool's top with the
 * sheet and the mask, and hands a new scale to ScaleMaskYUpward. Complete marks the roll finished
 * and calls EndRolling, which undoes the setup and then notifies the owner. The flags isRolling
 * and isComplete decide whether a move has any effect.
 */
#include "cooking/RollObjectItem.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/DraggableItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

namespace {
// Height before any transform scale; 0 stands for a missing mask or sprite, which UpdateRolling
// rejects.
float SpriteHeight(const engine::SpriteMask* mask) {
  return mask && mask->sprite ? mask->sprite->worldSize().y : 0.f;
}
std::string Num(float v) { return std::to_string(v); }
}  // namespace

void RollObjectItem::StartRolling() {
  isRolling = true;
  isComplete = false;
  // Looked up again on each start; while it is null, UpdateRolling ignores the moves.
  toolCollider = draggableItem && draggableItem->m_DragCollider
                     ? draggableItem->m_DragCollider->GetComponent<engine::Collider2D>()
                     : nullptr;
  if (draggableItem) {
    // Drops the binding of an earlier start, so that one move does not run UpdateRolling twice.
    if (m_Bound) draggableItem->m_OnUpdatePosition.Remove(m_Bound);
    engine::Ref<RollObjectItem> self = this;
    m_Bound = draggableItem->m_OnUpdatePosition.Add([self](DraggableItem* item) {
      if (self) self->UpdateRolling(item);
    });
  }
  LiftOrders(kOrderLift);
  // The other edge stands in at first; UpdateRolling swaps the two once the rolled edge has risen
  // above it.
  if (otherRolledObject && rolledObject) rolledObject->SetEnabled(false);
  if (onRollStart) onRollStart();
}

// A relative shift keeps the sprites' order among themselves: 5 and 6 become 105 and 106, and the
// negative shift brings them back.
void RollObjectItem::LiftOrders(int by) {
  if (rolledObject) rolledObject->sortingOrder += by;
  if (flatObject) flatObject->sortingOrder += by;
  if (otherRolledObject) otherRolledObject->sortingOrder += by;
}

void RollObjectItem::ResetRolling() {
  isRolling = false;
  isComplete = false;
  if (draggableItem && m_Bound) draggableItem->m_OnUpdatePosition.Remove(m_Bound);
  m_Bound = {};
}

void RollObjectItem::StartSound() {
  // UpdateRolling calls this on every growing move, so the flag keeps the loop from being started
  // again.
  if (isPlayingRollAudio || !rollAudioClip) return;
  if (auto* sm = SoundManager::getInstance()) sm->PlaySound(rollAudioClip, true, 1);
  isPlayingRollAudio = true;
}

void RollObjectItem::StopSound() {
  if (!isPlayingRollAudio) return;
  if (auto* sm = SoundManager::getInstance()) sm->StopSoundLoop(rollAudioClip);
  isPlayingRollAudio = false;
}

void RollObjectItem::UpdateRolling(DraggableItem*) {
  if (isComplete || !isRolling || !toolCollider || !rollCollider) return;
  engine::Bounds tool = toolCollider->bounds(), sheet = rollCollider->bounds();
  float toolTop = tool.max().y;
  // Tested before the overlap, because a tool dragged quickly past the sheet no longer intersects
  // it and would never complete the roll.
  if (toolTop >= sheet.max().y) {
    Complete();
    return;
  }
  engine::Bounds a = tool, b = sheet;
  a.center.z = b.center.z = 0;  // the overlap is judged in the plane
  if (!a.Intersects(b)) return;
  engine::SpriteMask* mask = spriteMask.get();
  if (!mask) return;
  engine::Transform* mt = mask->transform();
  // L is the mask's local scale, S its world scale, P its world centre and h its unscaled height.
  float L = mt->localScale().y, S = mt->lossyScale().y, P = mt->position().y, h = SpriteHeight(mask);
  if (h <= 0 || L <= 0 || S <= 0) {
    engine::Debug::LogError("Invalid sprite mask values detected");
    return;
  }
  float H = S * h, top = P + H / 2, bottom = P - H / 2;
  // With the mask's top at 2, a tool top of 1.5 or lower silences the roll, while 1.6 keeps the
  // sound but does not raise the mask.
  if (toolTop + kGrowMargin <= top) {
    StopSound();
    return;
  }
  StartSound();
  // The share of the world scale that comes from the parents; it converts between local scale and
  // world height.
  float k = S / L;
  if (!std::isfinite(k)) {
    engine::Debug::LogError("Invalid scale calculation: maskScale.y=" + Num(L) + ", cumulativeScale.y=" + Num(S));
    StopSound();
    return;
  }
  float maxH = h * maskEndScale * k;
  // The lower bound H forbids shrinking, and the inner max keeps the bounds in order when the mask
  // is already taller than maxH, as std::clamp requires. For h = 4, L = 0.25, S = 0.5 and P = 0, k
  // is 2, H is 2 and the top is 1. A tool top of 1.5 gives newH = 2.5 and newY = 2.5 / 8 = 0.3125.
  float newH = std::clamp(H + (toolTop - top), H, std::max(H, maxH));
  float newY = newH / (k * h);
  if (!std::isfinite(newY) || newY <= 0) {
    engine::Debug::LogError("Invalid newLocalScaleY calculated: " + Num(newY));
    StopSound();
    return;
  }
  ScaleMaskYUpward(mt, newY, bottom);
  if (rolledObject) {
    engine::Transform* rt = rolledObject->transform();
    engine::Vector3 p = rt->position();
    // The bottom is fixed, so the whole growth appears at the top and the edge rises by that
    // amount.
    rt->SetPosition({p.x, p.y + (newH - H), p.z});
    if (otherRolledObject && p.y + (newH - H) > otherRolledObject->transform()->position().y) {
      rolledObject->SetEnabled(true);
      otherRolledObject->SetEnabled(false);
    }
  }
  if (newH >= maxH) Complete();
}

void RollObjectItem::Complete() {
  if (isComplete) return;
  // Set first, because EndRolling returns at once on a roll that is not complete.
  isComplete = true;
  EndRolling();
}

void RollObjectItem::ScaleMaskYUpward(engine::Transform* t, float newLocalScaleY, float fixedBottomY) {
  if (!std::isfinite(newLocalScaleY) || newLocalScaleY <= 0) {
    engine::Debug::LogError("Invalid newLocalScaleY in ScaleMaskYUpward: " + Num(newLocalScaleY));
    return;
  }
  auto* mask = t ? t->GetComponent<engine::SpriteMask>() : nullptr;
  if (!mask || !mask->sprite) {
    engine::Debug::LogError("SpriteMask component or sprite is null");
    return;
  }
  engine::Vector3 scale = t->localScale();
  if (scale.y == 0) {
    engine::Debug::LogError("oldScale.y is zero, cannot calculate new cumulative scale");
    return;
  }
  float h = SpriteHeight(mask);
  // The centre lies half the new height above the fixed bottom. The ratio of world to local scale
  // is the parents' part, unaffected by the new local scale. With a bottom of -1, h = 4, ratio 2
  // and new scale 0.3125, the centre is -1 + 2.5 / 2 = 0.25.
  float newPosY = fixedBottomY + h * (t->lossyScale().y / scale.y) * newLocalScaleY / 2;
  // Checked before the first write, so a bad result leaves both scale and position untouched.
  if (!std::isfinite(newPosY)) {
    engine::Debug::LogError("Invalid newPosY calculated: " + Num(newPosY));
    return;
  }
  t->SetLocalScale({scale.x, newLocalScaleY, scale.z});
  engine::Vector3 p = t->position();
  t->SetPosition({p.x, newPosY, p.z});
}

void RollObjectItem::EndRolling() {
  if (!isComplete) return;
  LiftOrders(-kOrderLift);
  StopSound();
  // Reset before the callback, so a handler that starts a new roll keeps its binding; it also
  // means isComplete already reads false there.
  ResetRolling();
  if (onRollComplete) {
    // Runs a copy, since the handler may clear or replace onRollComplete while it executes.
    auto done = onRollComplete;
    done();
  }
}

void RollObjectItem::Awake() {
  auto collect = [](const engine::Ref<engine::GameObject>& holder, std::vector<engine::Ref<TweenEventModel>>& out) {
    out.clear();
    if (!holder) return;
    for (TweenEventModel* a : HolderActions(holder.get())) out.emplace_back(a);
  };
  collect(m_TweenOnStartRollHolder, m_ListTweenOnStartRoll);
  collect(m_TweenOnReleaseRollHolder, m_ListTweenOnReleaseRoll);
  collect(m_TweenOnCompleteRollHolder, m_ListTweenOnCompleteRoll);
}

void RollObjectItem::OnDestroy() {
  StopSound();
  ResetRolling();
}

void RollObjectItem::Reflect(engine::TypeBuilder<RollObjectItem>& t) {
  t.Field("flatObject", &RollObjectItem::flatObject)
      .Field("rolledObject", &RollObjectItem::rolledObject)
      .Field("otherRolledObject", &RollObjectItem::otherRolledObject)
      .Field("spriteMask", &RollObjectItem::spriteMask)
      .Field("rollCollider", &RollObjectItem::rollCollider)
      .Field("draggableItem", &RollObjectItem::draggableItem)
      .Field("maskStartScale", &RollObjectItem::maskStartScale)
      .Field("maskEndScale", &RollObjectItem::maskEndScale)
      .Field("rollAudioClip", &RollObjectItem::rollAudioClip)
      .Field("isRolling", &RollObjectItem::isRolling)
      .Field("isComplete", &RollObjectItem::isComplete)
      .Field("isPlayingRollAudio", &RollObjectItem::isPlayingRollAudio)
      .Field("m_TweenOnStartRollHolder", &RollObjectItem::m_TweenOnStartRollHolder)
      .Field("m_TweenOnReleaseRollHolder", &RollObjectItem::m_TweenOnReleaseRollHolder)
      .Field("m_TweenOnCompleteRollHolder", &RollObjectItem::m_TweenOnCompleteRollHolder)
      .Method("StartRolling", &RollObjectItem::StartRolling)
      .Method("ResetRolling", &RollObjectItem::ResetRolling)
      .Method("EndRolling", &RollObjectItem::EndRolling);
}

ENGINE_REGISTER(RollObjectItem)

}  // namespace game
