/*
 * Turns pointer events into movement of an item. Awake collects the camera, renderer and
 * colliders; a press stores the pointer offset and sets IS_DRAGGING, without which drag and
 * release events are ignored. Each drag update converts the pointer to a world position, applies
 * locks and blocks, then tells the subscribers. DoMouseUp closes the drag and leads either to the
 * return to base, shared with TouchFeedback, or to a coroutine that brings the item back on
 * screen.
 */
#include "sequence/DraggableItem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/KeepOnScreen.h"

namespace game {

using engine::Vector3;
namespace tw = engine::tween;

// An unset callback is normal and must be tested, since calling an empty std::function throws.
void Collider2DController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (m_OnTriggerEnter) m_OnTriggerEnter(other);
}

void Collider2DController::OnTriggerExit2D(engine::Collider2D* other) {
  if (m_OnTriggerExit) m_OnTriggerExit(other);
}

// Uses the current main camera while none is stored. The result can still be null, so callers test
// it.
engine::Camera* DraggableItem::Cam() const { return mainCamera ? mainCamera.get() : engine::Camera::main(); }

void DraggableItem::Awake() {
  RecordFeedback();
  if (m_DragCollider) {
    // The controller keeps these callbacks, so they hold a Ref to the item and test it before each
    // call.
    engine::Ref<DraggableItem> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerEnter(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerExit(c);
    };
  }
  mainCamera = engine::Camera::main();
  objectRenderer = GetComponent<engine::Renderer>();
  objectCollider2D = GetComponent<engine::Collider2D>();
  // With no renderer to measure, the flag is cleared so that KeptBounds is not asked to use one.
  if (useRendererBounds && !objectRenderer) useRendererBounds = false;
}

void DraggableItem::Start() { m_HasReturnRoutine = true; }

void DraggableItem::OnEnable() { CheckMoveToSnapPos(); }

void DraggableItem::OnDisable() {
  StopScratchSoundFX();
  StopMoveToSnapPos();
}

// Gives the item's own position in screen units, not the pointer's. Without a camera it returns
// the world position unchanged.
Vector3 DraggableItem::GetMousePos() const {
  engine::Camera* cam = Cam();
  Vector3 p = transform()->position();
  return cam ? cam->WorldToScreenPoint(p) : p;
}

void DraggableItem::OnMouseDown() {
  if (!ACTIVE) return;
  PlaySoundPickItem();
  // With the pointer at x 500 and the item at screen x 480 the offset is 20. OnMouseDrag subtracts
  // it, so the item keeps its place under the pointer and does not jump to it.
  mousePosition = engine::Input::mousePosition() - GetMousePos();
  TakeUpOnPress();
  isReturning = false;
  IS_DRAGGING = true;
  PressEffects();
  if (m_RotateOnDrag && m_SpriteInSide) {
    engine::Transform* t = m_SpriteInSide->transform();
    // Only z is turned; x and y keep their present angles.
    Vector3 e = t->eulerAngles();
    tw::DORotate(t, {e.x, e.y, m_RotateAngle}, m_RotateTime);
  }
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  StartHeldLoops();
  m_OnStartDrag.Invoke(this);
}

void DraggableItem::OnMouseDrag() {
  // ReleaseItem clears IS_DRAGGING, so an item that was refused stops following even though the
  // pointer is still down.
  if (!ACTIVE || !IS_DRAGGING) return;
  engine::Camera* cam = Cam();
  if (!cam) return;
  Vector3 m = engine::Input::mousePosition();
  // snapDrag drops the press offset in x and y, which puts the item's position right at the
  // pointer. The z offset still applies, because subtracting it gives back the item's own screen
  // depth for the conversion to world space.
  float ox = snapDrag ? 0.f : mousePosition.x;
  float oy = snapDrag ? 0.f : mousePosition.y;
  Vector3 p = cam->ScreenToWorldPoint(
      {m.x - ox + m_OnDragOffset.x, m.y - oy + m_OnDragOffset.y, m.z - mousePosition.z + m_OnDragOffset.z});
  // A block holds the coordinate at the position left by the previous drag update, not at a fixed
  // border. With last_pos.x at 2 and blockMoveRight set, a target of 2.5 becomes 2 while 1.5
  // passes.
  auto clampX = [&](float v) {
    if ((blockMoveLeft && v < last_pos.x) || (blockMoveRight && v > last_pos.x)) return last_pos.x;
    return v;
  };
  auto clampY = [&](float v) {
    if ((blockMoveUp && v > last_pos.y) || (blockMoveDown && v < last_pos.y)) return last_pos.y;
    return v;
  };
  engine::Transform* t = transform();
  bool blocked = blockMoveUp || blockMoveDown || blockMoveLeft || blockMoveRight;
  if (!isLockVertical && !isLockHorizontal && !blocked) {
    t->SetPosition(p);
  } else {
    if (!isLockVertical && !isLockHorizontal) {
      // With blocks but no axis lock, z is set to 0 and does not come from the pointer conversion.
      t->SetPosition({clampX(p.x), clampY(p.y), 0});
    } else if (isLockVertical) {
      t->SetPosition({clampX(p.x), t->position().y, p.z});
      if (isLockHorizontal) t->SetPosition({t->position().x, clampY(p.y), p.z});
    } else {
      t->SetPosition({t->position().x, clampY(p.y), p.z});
    }
    // The offset is measured again after a restricted move, so pointer travel that was held back
    // is forgotten. With no drag offset, a pointer that went 30 units past a block moves the item
    // back as soon as it turns round, without first covering those 30 units.
    mousePosition = engine::Input::mousePosition() - GetMousePos();
  }
  Vector3 now = t->position();
  // Stored before the subscribers run, so a move made by one of them is not part of last_pos.
  last_pos = {now.x, now.y};
  m_OnUpdatePosition.Invoke(this);
  FlipbookWhileHeld();
}

void DraggableItem::OnMouseUp() { DoMouseUp(); }

// Can be called directly to end a drag early. IS_DRAGGING is cleared before the actions and
// callbacks, so the player's real release afterwards, or a nested call from a subscriber, returns
// at the first test and the end is reported once per press.
void DraggableItem::DoMouseUp() {
  if (!ACTIVE || !IS_DRAGGING) return;
  PlaySoundDropItem();
  IS_DRAGGING = false;
  StartActions(m_ListTweenEndDrag);
  CheckMoveToSnapPos();
  ReleaseEffects();
  if (m_RotateOnDrag && m_SpriteInSide) {
    engine::Transform* t = m_SpriteInSide->transform();
    Vector3 e = t->eulerAngles();
    tw::DORotate(t, {e.x, e.y, m_SpriteAngleZ}, m_RotateTime);
  }
  m_OnEndDrag.Invoke(this);
  m_EndDrag.Invoke(this);
  // An item that snaps to its base is not pushed on screen as well, since both movements would
  // write the same position.
  if (forceInScreen && !snapToBasePos) ReturnToScreenWithAnimation();
}

void DraggableItem::OnTriggerEnter2D(engine::Collider2D* other) {
  // When a drag collider is set, its controller is the source of contacts; taking the item's own
  // too could report one contact twice.
  if (!m_DragCollider) OnItemTriggerEnter(other);
}

void DraggableItem::OnTriggerExit2D(engine::Collider2D* other) {
  if (!m_DragCollider) OnItemTriggerExit(other);
}

void DraggableItem::OnItemTriggerEnter(engine::Collider2D* other) {
  // Follows the latest contact event; it is not a count of overlapping colliders.
  isTrigger = true;
  StartActions(m_ListTweenOnTrigger);
  m_OnTriggerEnter.Invoke(other);
}

void DraggableItem::OnItemTriggerExit(engine::Collider2D* other) {
  isTrigger = false;
  m_OnTriggerExit.Invoke(other);
}

// These three wrappers pass on to the return logic shared through TouchFeedback; this class adds
// its own flag and waiting time, and MakeReturnTween supplies the motion.
void DraggableItem::CheckMoveToSnapPos() { CheckReturnToBase(snapToBasePos, m_WaitTimeToSnapBasePos); }

void DraggableItem::StartMoveToSnapPos() { StartReturnToBase(); }

void DraggableItem::StopMoveToSnapPos() { StopReturnToBase(); }

engine::tween::Tween DraggableItem::MakeReturnTween() { return tw::DOMove(transform(), startDragPos, kSnapBackTime); }

// Jumps to the base at once and does not stop a return that is already under way;
// StopMoveToSnapPos does that.
void DraggableItem::SetPositionToBasePos() { transform()->SetPosition(startDragPos); }

void DraggableItem::ReturnToScreenWithAnimation() {
  // A push in progress is not started again, and an inactive item stays where it is.
  if (isReturning || !ACTIVE) return;
  // Without bounds there is nothing to compare with the screen, so the item is not moved.
  std::optional<engine::Bounds> b = KeptBounds(useRendererBounds, objectRenderer.get(), objectCollider2D.get());
  if (!b) return;
  objectBounds = *b;
  engine::Camera* cam = Cam();
  if (!cam) return;
  ScreenMargins margins{leftPadding, rightPadding, topPadding, bottomPadding, m_BottomBannerHeight};
  std::optional<Vector3> target = OnScreenTarget(*cam, *b, transform()->position(), margins);
  if (!target) return;
  // A press clears isReturning, so an earlier push may still be stored here. It is stopped first,
  // because two coroutines would both write the position.
  if (returnCoroutine) StopCoroutine(returnCoroutine);
  returnCoroutine = StartCoroutine(AnimateReturnToPosition(*target));
}

engine::Routine DraggableItem::AnimateReturnToPosition(Vector3 target) {
  isReturning = true;
  Vector3 from = transform()->position();
  float elapsed = 0;
  // A duration of zero or less skips the loop and goes straight to the target. Otherwise a
  // duration of 0.5 with 0.25 elapsed evaluates the curve at 0.5.
  while (returnDuration > 0) {
    elapsed += engine::Time::deltaTime;
    if (elapsed >= returnDuration) break;
    // The curve's result is clamped too, so a curve that rises above 1 cannot carry the item past
    // its target.
    float f = std::clamp(returnCurve.Evaluate(std::clamp(elapsed / returnDuration, 0.f, 1.f)), 0.f, 1.f);
    transform()->SetPosition(from + (target - from) * f);
    co_await engine::NextFrame{};
  }
  // Sets the exact target, whatever value the curve ends on.
  transform()->SetPosition(target);
  isReturning = false;
  // ACTIVE is left as the owning step has it: a step that finished during
  // the push must not find its item draggable again.
  returnCoroutine = engine::Coroutine();
}

// State that belongs to a running drag or push, such as last_pos, isReturning and returnCoroutine,
// is not registered, nor are the delegates. The names are plain strings, so renaming a member in
// C++ does not change its registered name.
void DraggableItem::Reflect(engine::TypeBuilder<DraggableItem>& t) {
  t.Field("INFINITY_ACTIVE", &DraggableItem::INFINITY_ACTIVE)
      .Field("ACTIVE", &DraggableItem::ACTIVE)
      .Field("snapDrag", &DraggableItem::snapDrag)
      .Field("m_WaitTimeToSnapBasePos", &DraggableItem::m_WaitTimeToSnapBasePos)
      .Field("snapToBasePos", &DraggableItem::snapToBasePos)
      .Field("firstTouch", &DraggableItem::firstTouch)
      .Field("IS_DRAGGING", &DraggableItem::IS_DRAGGING)
      .Field("m_DragCollider", &DraggableItem::m_DragCollider)
      .Field("m_ListTweenStartDrag", &DraggableItem::m_ListTweenStartDrag)
      .Field("m_ListTweenEndDrag", &DraggableItem::m_ListTweenEndDrag)
      .Field("m_ListTweenOnTrigger", &DraggableItem::m_ListTweenOnTrigger)
      .Field("isTrigger", &DraggableItem::isTrigger)
      .Field("progress", &DraggableItem::progress)
      .Field("m_OnDragOffset", &DraggableItem::m_OnDragOffset)
      .Field("showWhenStartDrag", &DraggableItem::showWhenStartDrag)
      .Field("isLockVertical", &DraggableItem::isLockVertical)
      .Field("isLockHorizontal", &DraggableItem::isLockHorizontal)
      .Field("isVibrationWhileActive", &DraggableItem::isVibrationWhileActive)
      .Field("blockMoveUp", &DraggableItem::blockMoveUp)
      .Field("blockMoveDown", &DraggableItem::blockMoveDown)
      .Field("blockMoveLeft", &DraggableItem::blockMoveLeft)
      .Field("blockMoveRight", &DraggableItem::blockMoveRight)
      .Field("m_Animation", &DraggableItem::m_Animation)
      .Field("playOnAwake", &DraggableItem::playOnAwake)
      .Field("particle", &DraggableItem::particle)
      .Field("playParticle", &DraggableItem::playParticle)
      .Field("m_SkeletonAnimation", &DraggableItem::m_SkeletonAnimation)
      .Field("m_AnimName", &DraggableItem::m_AnimName)
      .Field("playSkeletonAnim", &DraggableItem::playSkeletonAnim)
      .Field("hasAnimEnd", &DraggableItem::hasAnimEnd)
      .Field("m_AnimEndName", &DraggableItem::m_AnimEndName)
      .Field("isLoopAnimSkeleton", &DraggableItem::isLoopAnimSkeleton)
      .Field("changeSpriteRunTime", &DraggableItem::changeSpriteRunTime)
      .Field("listSprite", &DraggableItem::listSprite)
      .Field("spriteAnimation", &DraggableItem::spriteAnimation)
      .Field("m_RotateOnDrag", &DraggableItem::m_RotateOnDrag)
      .Field("m_RotateAngle", &DraggableItem::m_RotateAngle)
      .Field("m_RotateTime", &DraggableItem::m_RotateTime)
      .Field("m_SpriteInSide", &DraggableItem::m_SpriteInSide)
      .Field("m_ListTweenOnDoneSnapToBasePos", &DraggableItem::m_ListTweenOnDoneSnapToBasePos)
      .Field("m_Audio", &DraggableItem::m_Audio)
      .Field("m_AudioOnStartDrag", &DraggableItem::m_AudioOnStartDrag)
      .Field("m_AudioOnEndDrag", &DraggableItem::m_AudioOnEndDrag)
      .Field("forceInScreen", &DraggableItem::forceInScreen)
      .Field("rightPadding", &DraggableItem::rightPadding)
      .Field("leftPadding", &DraggableItem::leftPadding)
      .Field("topPadding", &DraggableItem::topPadding)
      .Field("bottomPadding", &DraggableItem::bottomPadding)
      .Field("useRendererBounds", &DraggableItem::useRendererBounds)
      .Field("returnDuration", &DraggableItem::returnDuration)
      .Field("returnCurve", &DraggableItem::returnCurve)
      .Field("m_BottomBannerHeight", &DraggableItem::m_BottomBannerHeight)
      .Field("m_ListSpriteRender", &DraggableItem::m_ListSpriteRender)
      .Field("m_ListAnimRender", &DraggableItem::m_ListAnimRender)
      .Field("m_ListSortingGroup", &DraggableItem::m_ListSortingGroup)
      .Field("m_ListObjFXOnDrag", &DraggableItem::m_ListObjFXOnDrag)
      .Method("DoMouseUp", &DraggableItem::DoMouseUp)
      .Method("ReleaseItem", &DraggableItem::ReleaseItem)
      .Method("SetPositionToBasePos", &DraggableItem::SetPositionToBasePos)
      .Method("StopMoveToSnapPos", &DraggableItem::StopMoveToSnapPos)
      .Method("ModOnStartDrag", &DraggableItem::ModOnStartDrag)
      .Method("ModOnEndDrag", &DraggableItem::ModOnEndDrag);
}

ENGINE_REGISTER(Collider2DController)
ENGINE_REGISTER(DraggableItem)

}  // namespace game
