#include "sequence/SequenceTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/particles/ParticlesTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/ClickObject.h"
#include "sequence/DraggableItem.h"
#include "sequence/SceneGame.h"
#include "sequence/SceneHome.h"
#include "sequence/SceneSplash.h"
#include "sequence/SequenceManager.h"
#include "sequence/TweenActions.h"
#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"
#include "ui/UiTypes.h"

namespace game {

void RegisterSequenceTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  game::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterInputTypes();
  engine::RegisterAnimTypes();
  engine::RegisterParticlesTypes();
  engine::RegisterAudioTypes();
  engine::RegisterSkeletonTypes();
  // Actions and steps.
  TweenEventModel::StaticType();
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
  SequenceManager::StaticType();
  Level::StaticType();
  LevelManager::StaticType();
  PageOfLevel::StaticType();
  SceneGame::StaticType();
  // The start-up and home scenes.
  SceneSplash::StaticType();
  SceneHome::StaticType();
  // Touch components, gates, tap and hold.
  Collider2DController::StaticType();
  DraggableItem::StaticType();
  CheckTweenCondition::StaticType();
  ConditionTween::StaticType();
  ClickObjectItem::StaticType();
  ClickObject::StaticType();
  ClickHold::StaticType();
  // Tween actions.
  FadeSprite::StaticType();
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
  ForceShakingObject::StaticType();
  ResizeSpriteSlice::StaticType();
  ReduceLayer::StaticType();
  ShakeObject::StaticType();
}

}  // namespace game
