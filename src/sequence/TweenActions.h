#pragma once
// Step actions that animate the level's objects: fades, flashes, moves,
// rotations, scales, shakes, camera moves and zooms, a sliced-sprite resize
// and a sorting-order change. Each performs its effect in PlayAction (after
// the action's m_Delay, once its step has moved on); nothing waits for the
// tweens, which run once in scaled time with the tween layer's default ease
// unless a class names another.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "sequence/TweenEventModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"

namespace engine {
class AudioClip;
class Image;
class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

namespace game {

enum class Direction { Up = 0, Right = 1, Down = 2, Left = 3 };
enum class Axis { LeftRight = 0, UpDown = 1, RightLeft = 2, DownUp = 3 };

class FadeSprite : public TweenEventModel {
  ENGINE_OBJECT(FadeSprite, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  float m_TargetFade = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<FadeSprite>& t);
};

// Every active sprite on the object and below it.
class FadeChildSprite : public TweenEventModel {
  ENGINE_OBJECT(FadeChildSprite, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_BaseObject;
  float m_TargetFade = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<FadeChildSprite>& t);
};

class FadeImage : public TweenEventModel {
  ENGINE_OBJECT(FadeImage, TweenEventModel)
 public:
  engine::Ref<engine::Image> image;
  float m_TargetFade = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<FadeImage>& t);
};

class FadeSkeleton : public TweenEventModel {
  ENGINE_OBJECT(FadeSkeleton, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> anim;
  std::vector<engine::Ref<engine::SkeletonAnimation>> m_ListAnim;
  float m_TargetFade = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<FadeSkeleton>& t);
};

// Each run fades one level further: to the current alpha plus the step.
class FadeSpriteLevel : public TweenEventModel {
  ENGINE_OBJECT(FadeSpriteLevel, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  float m_ValuePerLevel = 0.25f;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<FadeSpriteLevel>& t);
};

// Fades in; every completed fade-in starts a fade-out of the single sprite
// after waitTime.
class FlashEffect : public TweenEventModel {
  ENGINE_OBJECT(FlashEffect, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  float fadeTime = 1;
  float waitTime = 0;
  std::function<void()> showDone;
  void Awake() override;
  void PlayAction() override;
  void ShowDone();
  static void Reflect(engine::TypeBuilder<FlashEffect>& t);

 private:
  engine::Routine Waiting();
};

class PlayBlinkEffect : public TweenEventModel {
  ENGINE_OBJECT(PlayBlinkEffect, TweenEventModel)
 public:
  engine::Ref<engine::ParticleSystem> m_PS;
  std::shared_ptr<engine::AudioClip> m_Audio;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<PlayBlinkEffect>& t);
};

class MoveAndFaded : public TweenEventModel {
  ENGINE_OBJECT(MoveAndFaded, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::GameObject>> m_GameObj;
  float m_Distance = 1;
  Direction direction = Direction::Right;
  bool m_Snap = false;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprite;
  float m_FadeTime = 1;
  bool m_OffColliderWhenDoneMove = true;
  bool m_Reset = false;  // not read
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<MoveAndFaded>& t);
};

class MoveObjectIn : public TweenEventModel {
  ENGINE_OBJECT(MoveObjectIn, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_GameObj;
  engine::Ref<engine::GameObject> m_TargetObject;
  bool m_Snap = false;
  bool m_KeepZPosition = false;
  engine::tween::Ease m_Ease = engine::tween::Ease::Unset;
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  std::vector<engine::Ref<engine::GameObject>> m_ListTargetObject;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<MoveObjectIn>& t);

 private:
  // The list moves, one frame apart in list order.
  engine::Routine MoveListObject();
};

// Back and forth by m_Distance along an axis, for ever.
class MoveObjInLoopTime : public TweenEventModel {
  ENGINE_OBJECT(MoveObjInLoopTime, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::GameObject>> m_GameObj;
  float m_Distance = 1;
  Axis axis = Axis::UpDown;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<MoveObjInLoopTime>& t);
};

class MoveCamera : public TweenEventModel {
  ENGINE_OBJECT(MoveCamera, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_GameObj;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<MoveCamera>& t);
};

class ZoomCamera : public TweenEventModel {
  ENGINE_OBJECT(ZoomCamera, TweenEventModel)
 public:
  float m_CameraSize = 11;
  std::function<void(float)> OnZoom;
  void PlayAction() override;
  // The orthographic size widened for screens narrower than 640 x 1136.
  static float FitToScreen(float size);
  static void Reflect(engine::TypeBuilder<ZoomCamera>& t);
};

class ScaleLevelByCamera : public TweenEventModel {
  ENGINE_OBJECT(ScaleLevelByCamera, TweenEventModel)
 public:
  float m_CameraSize = 7.5f;
  std::vector<engine::Ref<engine::GameObject>> listObject;
  engine::Ref<ZoomCamera> m_ZoomCamera;
  float m_Size = 0;
  void PlayAction() override;
  void Zoom(float size);
  static void Reflect(engine::TypeBuilder<ScaleLevelByCamera>& t);
};

class ScaleObject : public TweenEventModel {
  ENGINE_OBJECT(ScaleObject, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_GameObj;
  engine::Vector2 m_EndScale;
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<ScaleObject>& t);
};

class RotateObject : public TweenEventModel {
  ENGINE_OBJECT(RotateObject, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_GameObj;
  std::vector<engine::Ref<engine::GameObject>> m_ListObj;
  float m_Rotation = 0;
  bool m_RotateAllAngle = false;
  engine::Vector3 m_NewRotation;
  bool m_Snap = false;  // not read
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<RotateObject>& t);

 protected:
  std::vector<engine::GameObject*> Targets() const;
};

// Repeats its rotation `loop` times (-1: for ever).
class RotateLoopObject : public RotateObject {
  ENGINE_OBJECT(RotateLoopObject, RotateObject)
 public:
  int loop = -1;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<RotateLoopObject>& t);
};

class ShakingObject : public TweenEventModel {
  ENGINE_OBJECT(ShakingObject, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  float m_Duration = 0;
  float m_Strength = 0;
  int m_Vibrate = 0;
  float m_Randomness = 0;
  void PlayAction() override;
  // Ends the shakes of the listed objects where they are.
  void ForceStopShaking();
  static void Reflect(engine::TypeBuilder<ShakingObject>& t);
};

class ForceShakingObject : public TweenEventModel {
  ENGINE_OBJECT(ForceShakingObject, TweenEventModel)
 public:
  engine::Ref<ShakingObject> m_TweenShaking;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<ForceShakingObject>& t);
};

class ResizeSpriteSlice : public TweenEventModel {
  ENGINE_OBJECT(ResizeSpriteSlice, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  engine::Vector2 m_TargetSize;
  float m_TargetFade = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<ResizeSpriteSlice>& t);
};

class ReduceLayer : public TweenEventModel {
  ENGINE_OBJECT(ReduceLayer, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  int newLayer = 0;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<ReduceLayer>& t);
};

// A scene component that templates may carry; it does nothing.
class ShakeObject : public engine::Script {
  ENGINE_OBJECT(ShakeObject, engine::Script)
};

}  // namespace game
