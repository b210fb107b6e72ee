#pragma once
// The press feedback shared by the touch components (the draggable item,
// the pluck and dial items and the pry pieces): pick and drop sounds with
// the shared cues as fallback, the start/end/trigger action lists, the
// particle effect, engine animation, skeleton and sprite flipbook, the loop
// sound and the repeating 0.2 s haptic pulse while held, the +100 sorting
// lift of listed renderers, the FX objects that grow to their recorded
// scale on press and shrink to zero on release, and the wait-then-tween
// return to the rest pose after a release.
//
// A component takes it as a second base next to engine::Script, so the
// fields keep their template names on the component; it supplies the
// owner script, the "is held" flag and the tween that takes it back.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class ParticleSystem;
class Script;
class SkeletonAnimation;
class SortingGroup;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class TweenEventModel;

class TouchFeedback {
 public:
  static constexpr float kEffectTime = 0.25f;       // FX grow and shrink, scaled seconds
  static constexpr float kSpriteChangeTime = 0.2f;  // flipbook period, frame time
  static constexpr float kPulsePeriod = 0.2f;       // repeating haptic pulse while held
  static constexpr int kLayerRaise = 100;

  virtual ~TouchFeedback() = default;

  bool firstTouch = false;  // a press has happened
  engine::Vector3 startDragPos;
  bool IS_DRAGGING = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenStartDrag;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenEndDrag;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnTrigger;
  bool isTrigger = false;
  float progress = 0;
  bool showWhenStartDrag = false;
  bool isVibrationWhileActive = false;
  engine::Ref<engine::Animator> m_Animation;
  bool playOnAwake = false;
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  engine::Ref<engine::ParticleSystem> particle;
  bool playParticle = false;
  engine::Ref<engine::SkeletonAnimation> m_SkeletonAnimation;
  std::string m_AnimName;
  bool playSkeletonAnim = false;
  bool hasAnimEnd = false;
  std::string m_AnimEndName;
  bool isLoopAnimSkeleton = true;
  bool changeSpriteRunTime = false;
  std::vector<std::shared_ptr<engine::Sprite>> listSprite;
  engine::Ref<engine::SpriteRenderer> spriteAnimation;
  float timeCount = 0;
  float m_SpriteAngleZ = 0;
  engine::Ref<engine::SpriteRenderer> m_SpriteInSide;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDoneSnapToBasePos;
  std::shared_ptr<engine::AudioClip> m_Audio;
  std::shared_ptr<engine::AudioClip> m_AudioOnStartDrag;
  std::shared_ptr<engine::AudioClip> m_AudioOnEndDrag;
  float returnDuration = 0.5f;
  engine::AnimationCurve returnCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSpriteRender;
  std::vector<engine::Ref<engine::SkeletonAnimation>> m_ListAnimRender;
  std::vector<engine::Ref<engine::SortingGroup>> m_ListSortingGroup;
  std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, int>> m_DictSpriteLayerOrder;
  std::vector<std::pair<engine::Ref<engine::SkeletonAnimation>, int>> m_DictAnimLayerOrder;
  std::vector<std::pair<engine::Ref<engine::SortingGroup>, int>> m_DictSortingGroupLayerOrder;
  std::vector<engine::Ref<engine::GameObject>> m_ListObjFXOnDrag;
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> m_DictObjScaleFxOnDrag;

  // Records the sorting orders of the listed renderers and the scales of
  // the FX objects (then shrinks those to zero), disables the animation
  // unless playOnAwake, takes the owner's own sprite renderer as m_Sprite
  // and records m_SpriteInSide's z angle (0..360). Called from Awake.
  void RecordFeedback();
  // The listed renderers at their recorded order + 100, or back.
  void IncreaseLayerOrderSprite();
  void ResetLayerOrderSprite();
  // FX objects grow to their recorded scale, or shrink to zero, in 0.25 s.
  void DoScaleOnStartDrag();
  void DoResizeonEndDrag();
  void ModOnStartDrag();
  void ModOnEndDrag();
  // The pick-up and drop one-shots: the own clip, else the shared cue.
  void PlaySoundPickItem();
  void PlaySoundDropItem();
  // The loop of m_Audio (nothing when it is unset).
  void PlayScratchSoundFX();
  void StopScratchSoundFX();
  // One flipbook tick on the frame time: a random picture every 0.2 s.
  void ChangeSprite();
  // At a press of a dragged object, after its press offset is taken: the
  // owner's routines stop, a pending or running return is abandoned, the
  // first press records the owner's position as startDragPos, then the
  // listed renderers are lifted and the FX objects grow (ModOnStartDrag).
  void TakeUpOnPress();
  // At a press: shows m_Sprite when asked, plays the particle effect,
  // enables the animation and starts the skeleton's press animation.
  void PressEffects();
  // Every frame while held: the flipbook (its object shown) when asked.
  void FlipbookWhileHeld();
  // Starts the loop sound and the repeating pulse when they are set.
  void StartHeldLoops();
  // At a release: stops the particle effect (and hides the flipbook),
  // disables the animation, plays the skeleton's end animation, stops the
  // loop sound and the repeating pulse.
  void ReleaseEffects();
  // Ends the feedback of a press that is still held when its step
  // succeeds: the release effects, the sorting orders and the FX objects.
  void EndHeldFeedback();

  // After a release (and on enabling): nothing before the first press;
  // with `snapBack` the return routine starts (wait `wait` scaled seconds,
  // then, unless held again, the return tween); without it the orders and
  // FX objects are restored at once.
  void CheckReturnToBase(bool snapBack, float wait);
  // Runs the return tween; when it completes the orders and FX objects are
  // restored and m_ListTweenOnDoneSnapToBasePos starts.
  void StartReturnToBase();
  // Abandons a pending wait or a running return (its tweens are killed
  // without completing).
  void StopReturnToBase();

 protected:
  // The component that carries this feedback.
  virtual engine::Script& FeedbackOwner() = 0;
  // The tween that takes the object back to its rest pose.
  virtual engine::tween::Tween MakeReturnTween() = 0;
  // Told when the return tween starts and ends (each component keeps its own flag).
  virtual void SetReturning(bool returning) = 0;
  // Set by the owner's start hook: from then on a stop also kills tweens.
  bool m_HasReturnRoutine = false;
  engine::Coroutine m_ReturnRoutine;

 private:
  engine::Routine ReturnAfter(float wait);
};

}  // namespace game
