#pragma once
// The draggable-object component: the player presses the item's collider,
// the item follows the pointer (press offset, drag offset, axis locks,
// blocked directions), and on release it either snaps back to where it was
// first touched or is pushed back inside the visible screen. While held it
// is drawn on top, shows its drag effects and plays its feedback. It decides
// nothing about the level: drag steps subscribe to its callbacks.
//
// The item's trigger contacts are those of its drag collider (the object
// whose Collider2DController forwards them); an item without a drag collider
// takes the trigger contacts reported to its own object.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sequence/TouchFeedback.h"
#include "sequence/TweenEventModel.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class AudioClip;
class Camera;
class Collider2D;
class ParticleSystem;
class Renderer;
class SkeletonAnimation;
class SortingGroup;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Forwards the trigger contacts of the collider on its object.
class Collider2DController : public engine::Script {
  ENGINE_OBJECT(Collider2DController, engine::Script)
 public:
  std::function<void(engine::Collider2D*)> m_OnTriggerEnter;
  std::function<void(engine::Collider2D*)> m_OnTriggerExit;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

class DraggableItem : public engine::Script, public TouchFeedback {
  ENGINE_OBJECT(DraggableItem, engine::Script)
 public:
  static constexpr float kSnapBackTime = 0.7f;

  bool INFINITY_ACTIVE = false;
  bool ACTIVE = true;
  bool snapDrag = false;
  float m_WaitTimeToSnapBasePos = 0;
  bool snapToBasePos = false;
  engine::Vector3 mousePosition;  // the press offset in screen units
  engine::Ref<InteractiveItem> m_TweenOwner;
  engine::Ref<Collider2DController> m_DragCollider;
  engine::Delegate<DraggableItem*> m_OnStartDrag;
  engine::Delegate<DraggableItem*> m_OnEndDrag;
  engine::Delegate<DraggableItem*> m_OnUpdatePosition;
  engine::Delegate<DraggableItem*> m_EndDrag;
  engine::Delegate<engine::Collider2D*> m_OnTriggerEnter;
  engine::Delegate<engine::Collider2D*> m_OnTriggerExit;
  engine::Vector3 m_OnDragOffset;
  bool isLockVertical = false;
  bool isLockHorizontal = false;
  bool blockMoveUp = false, blockMoveDown = false, blockMoveLeft = false, blockMoveRight = false;
  engine::Vector2 last_pos;
  bool m_RotateOnDrag = false;
  float m_RotateAngle = 0;
  float m_RotateTime = 0;
  bool m_IsMovingToSnapPos = false;
  bool forceInScreen = true;
  float rightPadding = 0, leftPadding = 0, topPadding = 0, bottomPadding = 0;
  bool useRendererBounds = true;
  float m_BottomBannerHeight = 168;
  engine::Ref<engine::Camera> mainCamera;
  engine::Bounds objectBounds;
  engine::Ref<engine::Renderer> objectRenderer;
  engine::Ref<engine::Collider2D> objectCollider2D;
  engine::Coroutine returnCoroutine;
  bool isReturning = false;

  // Hooks.
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  // The item's contacts (from its drag collider).
  virtual void OnItemTriggerEnter(engine::Collider2D* other);
  virtual void OnItemTriggerExit(engine::Collider2D* other);
  virtual float GetProgress(float stayTime) const { return progress / stayTime; }
  // The next release does nothing (a step refuses a second item).
  virtual void ReleaseItem() { IS_DRAGGING = false; }

  void DoMouseUp();
  engine::Vector3 GetMousePos() const;
  void CheckMoveToSnapPos();
  void StartMoveToSnapPos();
  void StopMoveToSnapPos();
  void SetPositionToBasePos();
  void ReturnToScreenWithAnimation();

  static void Reflect(engine::TypeBuilder<DraggableItem>& t);

 private:
  engine::Routine AnimateReturnToPosition(engine::Vector3 target);
  engine::Camera* Cam() const;
  engine::Script& FeedbackOwner() override { return *this; }
  engine::tween::Tween MakeReturnTween() override;
  void SetReturning(bool returning) override { m_IsMovingToSnapPos = returning; }
};

}  // namespace game
