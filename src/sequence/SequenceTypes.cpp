/*
 * Enters the component types of the level engine in one pass, by calling StaticType on each class
 * in turn. The UI and engine layers register first through their own functions, then come the
 * action and step types, the runner, the scenes and the concrete actions, grouped by subject.
 * Midway it also installs a hook through which the world list can pass a scroll action to a
 * level's PageOfLevel. A static flag makes the whole pass, hook included, happen once.
 */
#include "sequence/SequenceTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/particles/ParticlesTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "sequence/AnimFoodFloating.h"
#include "sequence/BookCurl.h"
#include "sequence/BookCurlObject.h"
#include "sequence/ChangeSprite.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/ChooseOption.h"
#include "sequence/ChooseOptionItem.h"
#include "sequence/ClickObject.h"
#include "sequence/CountDownTime.h"
#include "sequence/CountDownTimeByText.h"
#include "sequence/CountDownTimeUI.h"
#include "sequence/DestroyGameObject.h"
#include "sequence/DraggableItem.h"
#include "sequence/FailBox.h"
#include "sequence/FlagStepObject.h"
#include "sequence/ForceDoneInteractiveItem.h"
#include "sequence/ForceDoneTween.h"
#include "sequence/OnClickRunTween.h"
#include "sequence/OnClickWithCondition.h"
#include "sequence/OneTimeTween.h"
#include "sequence/OptionalAdsNoTween.h"
#include "sequence/PageCurlBook.h"
#include "sequence/PlayAudio.h"
#include "sequence/PlayAudioWithDelayTime.h"
#include "sequence/PlayParticle.h"
#include "sequence/PlaySkeletonAnim.h"
#include "sequence/RemoteRunAnimation.h"
#include "sequence/RemoteTween.h"
#include "sequence/RemoveTweenSequence.h"
#include "sequence/RunAnimation.h"
#include "sequence/SceneGame.h"
#include "sequence/ScheduleShowSprite.h"
#include "sequence/SceneHome.h"
#include "sequence/SceneSplash.h"
#include "sequence/SequenceManager.h"
#include "sequence/SetActiveClickObjectItem.h"
#include "sequence/SetActiveDraggableItem.h"
#include "sequence/SetActiveGameObject.h"
#include "sequence/SetActiveTweenEventModel.h"
#include "sequence/SetChildGameObject.h"
#include "sequence/SetDefaultObject.h"
#include "sequence/SetEnableAnimFoodFloating.h"
#include "sequence/SetEnableCollider.h"
#include "sequence/SetEnableMoveToBasePos.h"
#include "sequence/SetEnableSprite.h"
#include "sequence/SetLockMoveDraggableItem.h"
#include "sequence/SetMaskInteraction.h"
#include "sequence/SetScratchObjectInputEnable.h"
#include "sequence/SetSpriteLayer.h"
#include "sequence/SetTimescaleAnimation.h"
#include "sequence/ShowClockCountdown.h"
#include "sequence/SkeletonSkinManager.h"
#include "sequence/SkipTween.h"
#include "sequence/StartTweenEventModel.h"
#include "sequence/StopAnimationForce.h"
#include "sequence/StopParticleForce.h"
#include "sequence/StopPlayAudioWithDelayTime.h"
#include "sequence/StopSoundImmediately.h"
#include "sequence/StopSoundLoop.h"
#include "sequence/TrackFirstJourneyObject.h"
#include "sequence/TriggerTweenAddValue.h"
#include "sequence/TriggerTweenOnThreshold.h"
#include "sequence/TweenActions.h"
#include "sequence/TweenEventModel.h"
#include "sequence/TweenOnTriggerCollision.h"
#include "sequence/TweenSequence.h"
#include "sequence/WaitMs.h"
#include "ui/UiTypes.h"
#include "ui/home/WorldActListAdapter.h"

namespace game {

void RegisterSequenceTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call made during registration returns at once instead
  // of running the list again. It is a plain bool without a lock, so calls belong on one thread.
  done = true;
  // The layers underneath go first, so one call to this function is enough for a program that uses
  // the sequence engine.
  game::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterInputTypes();
  engine::RegisterAnimTypes();
  engine::RegisterParticlesTypes();
  engine::RegisterAudioTypes();
  engine::RegisterSkeletonTypes();
  // Actions and steps.
  TweenEventModel::StaticType();
  // The general types of the engine sit ahead of the concrete actions. ScheduleShowSprite, for
  // one, derives from TweenEventModel and takes m_Delay from it, and it is entered much further
  // down.
  InteractiveItem::StaticType();
  RemoteEvent::StaticType();
  TweenEventSubModel::StaticType();
  SkincareStep::StaticType();
  TaskManager::StaticType();
  LevelSkincare::StaticType();
  InputManager::StaticType();
  TweenStep::StaticType();
  TweenSequence::StaticType();
  TweenSequenceOptionTools::StaticType();
  EndingSequence::StaticType();
  // The runner and the game scene.
  LevelModel::StaticType();
  // The order goes by subject and not strictly by dependency: this class has a field of
  // OptionalAdsNoTween references, and that type is entered only with the choice steps below.
  SequenceManager::StaticType();
  // Level, LevelManager and PageOfLevel play no part in running the stages, but level templates
  // can carry them, so they are entered like the others.
  Level::StaticType();
  LevelManager::StaticType();
  PageOfLevel::StaticType();
  // The earlier world list's pages hand their scroll action to the level page.
  WorldActListItemViewsHolder::s_BindPageScroll = [](engine::GameObject* level, std::function<void(int)> action) {
    // Both a null level and a level without a PageOfLevel end up as a null page.
    auto* page = level ? level->GetComponent<PageOfLevel>() : nullptr;
    // The action is moved into the page and replaces one set earlier. Without a page it is simply
    // dropped when the lambda returns.
    if (page) page->scrollToWorldAction = std::move(action);
    // Tells the caller whether the action found a home: true when a page took it, false otherwise.
    return page != nullptr;
  };
  // SequenceManager reaches this scene through SceneGame::instance, not through a reflected field,
  // and checks it for null, so a level can also run without it.
  SceneGame::StaticType();
  // The start-up and home scenes.
  SceneSplash::StaticType();
  SceneHome::StaticType();
  // Touch components, gates, tap and hold.
  Collider2DController::StaticType();
  DraggableItem::StaticType();
  CheckTweenCondition::StaticType();
  ConditionTween::StaticType();
  // SetActiveClickObjectItem, entered further down, refers to this type in both of its item
  // fields.
  ClickObjectItem::StaticType();
  ClickObject::StaticType();
  ClickHold::StaticType();
  // Tween actions.
  FadeSprite::StaticType();
  // Not every type here has a header of its own name in the list above; FadeChildSprite and
  // ClickHold are examples. Search for the class name rather than a file name when looking for
  // one.
  FadeChildSprite::StaticType();
  FadeImage::StaticType();
  FadeSkeleton::StaticType();
  FadeSpriteLevel::StaticType();
  FlashEffect::StaticType();
  PlayBlinkEffect::StaticType();
  MoveAndFaded::StaticType();
  MoveObjectIn::StaticType();
  MoveObjInLoopTime::StaticType();
  MoveCamera::StaticType();
  ZoomCamera::StaticType();
  ScaleLevelByCamera::StaticType();
  ScaleObject::StaticType();
  RotateObject::StaticType();
  RotateLoopObject::StaticType();
  ShakingObject::StaticType();
  // ShakingObject, ForceShakingObject and ShakeObject are three separate types despite their close
  // names, so each keeps its own line.
  ForceShakingObject::StaticType();
  ResizeSpriteSlice::StaticType();
  ReduceLayer::StaticType();
  ShakeObject::StaticType();
  // Choice steps.
  ChooseOptionItem::StaticType();
  ChooseOption::StaticType();
  OptionalAdsNoTween::StaticType();
  PageCurlBook::StaticType();
  BookCurl::StaticType();
  BookCurlObject::StaticType();
  // Countdowns.
  CountDownTime::StaticType();
  CountDownTimeByText::StaticType();
  CountDownTimeUI::StaticType();
  ShowClockCountdown::StaticType();
  // Object and state actions.
  AnimFoodFloating::StaticType();
  SetActiveGameObject::StaticType();
  // Not to be confused with ClickObjectItem itself: this is the action that writes the ACTIVE flag
  // of such items.
  SetActiveClickObjectItem::StaticType();
  SetActiveDraggableItem::StaticType();
  SetActiveTweenEventModel::StaticType();
  SetChildGameObject::StaticType();
  SetDefaultObject::StaticType();
  SetEnableAnimFoodFloating::StaticType();
  SetEnableCollider::StaticType();
  SetEnableSprite::StaticType();
  SetEnableMoveToBasePos::StaticType();
  SetLockMoveDraggableItem::StaticType();
  SetMaskInteraction::StaticType();
  SetTimescaleAnimation::StaticType();
  SetScratchObjectInputEnable::StaticType();
  SetSpriteLayer::StaticType();
  ChangeSprite::StaticType();
  DestroyGameObject::StaticType();
  RemoveTweenSequence::StaticType();
  // The reflected fields of this type are its sprite list, m_ActiveAndGo and time; the delay
  // before it acts belongs to its base.
  ScheduleShowSprite::StaticType();
  // Sound, particle and animation actions.
  PlayAudio::StaticType();
  StopSoundImmediately::StaticType();
  StopSoundLoop::StaticType();
  PlayAudioWithDelayTime::StaticType();
  // The stop actions are types of their own beside the play actions, so adding or removing one of
  // a pair means changing its line separately.
  StopPlayAudioWithDelayTime::StaticType();
  PlayParticle::StaticType();
  StopParticleForce::StaticType();
  RunAnimation::StaticType();
  StopAnimationForce::StaticType();
  RemoteRunAnimation::StaticType();
  SkeletonSkinManager::StaticType();
  PlaySkeletonAnim::StaticType();
  // Flow control and runners.
  WaitMs::StaticType();
  ForceDoneInteractiveItem::StaticType();
  ForceDoneTween::StaticType();
  SkipTween::StaticType();
  StartTweenEventModel::StaticType();
  TriggerTweenOnThreshold::StaticType();
  TriggerTweenAddValue::StaticType();
  OneTimeTween::StaticType();
  RemoteTween::StaticType();
  FlagStepObject::StaticType();
  TrackFirstJourneyObject::StaticType();
  OnClickRunTween::StaticType();
  OnClickWithCondition::StaticType();
  TweenOnTriggerCollision::StaticType();
  // A new component type needs its header included above and a StaticType line in the fitting
  // group, or this pass will not cover it.
  FailBox::StaticType();
}

}  // namespace game
