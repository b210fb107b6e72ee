/*
 * Implements the small visual step actions of a level: fades, moves, camera zoom, scaling,
 * rotation, shaking and sprite changes. PlayAction typically reads the current state of its
 * targets, works out an end value and hands it to the tween library, which does the work over the
 * following frames. Coroutines cover the cases that need a wait or a stagger. Two pairs work
 * together: ScaleLevelByCamera hooks into ZoomCamera through OnZoom, and ForceShakingObject stops
 * the shake of a ShakingObject. Unset references are skipped, so a template may fill in only the
 * fields it needs.
 */
#include "sequence/TweenActions.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.Camera.h"
#include "engine/tween/Shortcuts.Render.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/sound/SoundManager.h"

namespace engine::tween {
// Ease names as level templates write them ("m_Ease": "InOutSine").
ENGINE_ENUM(Ease, {Ease::Unset, "Unset"}, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"},
            {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},
            {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},
            {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
            {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
            {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
            {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"},
            {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"}, {Ease::InElastic, "InElastic"},
            {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
            {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"}, {Ease::InBounce, "InBounce"},
            {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"})
}  // namespace engine::tween

namespace game {

using engine::Vector3;
namespace tw = engine::tween;

// These strings are the values templates write for the direction fields, so renaming one breaks
// the templates that use it. An Axis name gives the start side first: LeftRight sets out to the
// right, RightLeft to the left.
ENGINE_ENUM(Direction, {Direction::Up, "Up"}, {Direction::Right, "Right"}, {Direction::Down, "Down"},
            {Direction::Left, "Left"})
ENGINE_ENUM(Axis, {Axis::LeftRight, "LeftRight"}, {Axis::UpDown, "UpDown"}, {Axis::RightLeft, "RightLeft"},
            {Axis::DownUp, "DownUp"})

// ---- fades ----

void FadeSprite::PlayAction() {
  // The single sprite and the list are independent, and either may be left empty.
  if (sprite) tw::DOFade(sprite.get(), m_TargetFade, m_Time);
  for (auto& s : m_ListSprite)
    if (s) tw::DOFade(s.get(), m_TargetFade, m_Time);
}

void FadeSprite::Reflect(engine::TypeBuilder<FadeSprite>& t) {
  t.Field("sprite", &FadeSprite::sprite)
      .Field("m_ListSprite", &FadeSprite::m_ListSprite)
      .Field("m_TargetFade", &FadeSprite::m_TargetFade);
}

void FadeChildSprite::PlayAction() {
  if (!m_BaseObject) return;
  // The children are collected when the action plays, so a sprite added under the base object
  // later is not faded. The false argument leaves inactive children out.
  for (auto* s : m_BaseObject->GetComponentsInChildren<engine::SpriteRenderer>(false))
    tw::DOFade(s, m_TargetFade, m_Time);
}

void FadeChildSprite::Reflect(engine::TypeBuilder<FadeChildSprite>& t) {
  t.Field("m_BaseObject", &FadeChildSprite::m_BaseObject).Field("m_TargetFade", &FadeChildSprite::m_TargetFade);
}

void FadeImage::PlayAction() {
  if (image) tw::DOFade(image.get(), m_TargetFade, m_Time);
}

void FadeImage::Reflect(engine::TypeBuilder<FadeImage>& t) {
  t.Field("image", &FadeImage::image).Field("m_TargetFade", &FadeImage::m_TargetFade);
}

namespace {
// Fades a whole skeleton through its colour, since there is no sprite to hand to DOFade. ToAlpha
// changes the alpha only and keeps the tint.
void FadeSkeletonTo(engine::SkeletonAnimation* a, float alpha, float time) {
  if (!a || !a->Skeleton()) return;
  // The tween can outlive the skeleton, so the lambdas hold a Ref and test it on each call instead
  // of keeping the raw pointer.
  engine::Ref<engine::SkeletonAnimation> ref = a;
  tw::Tweens::ToAlpha(
      [ref] { return ref && ref->Skeleton() ? ref->Skeleton()->GetColor() : engine::Color::white(); },
      [ref](engine::Color c) {
        if (ref && ref->Skeleton()) ref->Skeleton()->SetColor(c);
      },
      alpha, time)
      .SetTarget(a);
}
}  // namespace

void FadeSkeleton::PlayAction() {
  FadeSkeletonTo(anim.get(), m_TargetFade, m_Time);
  for (auto& a : m_ListAnim) FadeSkeletonTo(a.get(), m_TargetFade, m_Time);
}

void FadeSkeleton::Reflect(engine::TypeBuilder<FadeSkeleton>& t) {
  t.Field("anim", &FadeSkeleton::anim)
      .Field("m_ListAnim", &FadeSkeleton::m_ListAnim)
      .Field("m_TargetFade", &FadeSkeleton::m_TargetFade);
}

void FadeSpriteLevel::PlayAction() {
  // The end alpha is relative to the present one: at alpha 0.2 with m_ValuePerLevel 0.3 the sprite
  // fades to 0.5, and the next play goes on to 0.8. A play during a running fade starts from the
  // alpha reached so far.
  if (m_Sprite) tw::DOFade(m_Sprite.get(), m_Sprite->color.a + m_ValuePerLevel, m_Time);
}

void FadeSpriteLevel::Reflect(engine::TypeBuilder<FadeSpriteLevel>& t) {
  t.Field("m_Sprite", &FadeSpriteLevel::m_Sprite).Field("m_ValuePerLevel", &FadeSpriteLevel::m_ValuePerLevel);
}

// The completion handler is built once here, so Awake has to run before PlayAction. It holds a Ref
// because a fade may complete after this action is gone.
void FlashEffect::Awake() {
  engine::Ref<FlashEffect> self = this;
  showDone = [self] {
    if (self) self->ShowDone();
  };
}

void FlashEffect::PlayAction() {
  // The flash runs in three stages: up to full alpha in m_Time, a hold of waitTime, then down to
  // zero in fadeTime. With 0.1, 0.5 and 0.2 seconds the sprite is gone after 0.8.
  if (sprite) tw::DOFade(sprite.get(), 1, m_Time).OnComplete(showDone);
  for (auto& s : m_ListSprite)
    if (s) tw::DOFade(s.get(), 1, m_Time).OnComplete(showDone);
}

void FlashEffect::ShowDone() { StartCoroutine(Waiting()); }

engine::Routine FlashEffect::Waiting() {
  co_await engine::Seconds{waitTime};
  // The sprite is tested again because it may have been destroyed during the wait.
  if (sprite) tw::DOFade(sprite.get(), 0, fadeTime);
}

void FlashEffect::Reflect(engine::TypeBuilder<FlashEffect>& t) {
  t.Field("sprite", &FlashEffect::sprite)
      .Field("m_ListSprite", &FlashEffect::m_ListSprite)
      .Field("fadeTime", &FlashEffect::fadeTime)
      .Field("waitTime", &FlashEffect::waitTime)
      .Method("ShowDone", &FlashEffect::ShowDone);
}

void PlayBlinkEffect::PlayAction() {
  if (m_PS) m_PS->Play();
  if (m_Audio) SoundManager::getInstance()->PlaySound(m_Audio, false, 1, false, 3);
}

void PlayBlinkEffect::Reflect(engine::TypeBuilder<PlayBlinkEffect>& t) {
  t.Field("m_PS", &PlayBlinkEffect::m_PS).Field("m_Audio", &PlayBlinkEffect::m_Audio);
}

// ---- moves ----

// The engine has 2D colliders only, so the 3D box collider that the moves
// switch off never exists.

void MoveAndFaded::PlayAction() {
  for (auto& go : m_GameObj) {
    if (!go) continue;
    Vector3 p = go->transform()->position();
    // The end point lies on the plane z = 0 whatever the object's depth: from (1, 2, 5), Right
    // with m_Distance 3 gives (4, 2, 0).
    Vector3 target{p.x, p.y, 0};
    switch (direction) {
      case Direction::Up: target.y += m_Distance; break;
      case Direction::Right: target.x += m_Distance; break;
      case Direction::Down: target.y -= m_Distance; break;
      case Direction::Left: target.x -= m_Distance; break;
    }
    tw::DOMove(go->transform(), target, m_Time, m_Snap);
  }
  // These sprites need not belong to the moved objects, and their fade has its own length,
  // m_FadeTime, so it can end before or after the move.
  for (auto& s : sprite)
    if (s) tw::DOFade(s.get(), 0, m_FadeTime);
}

void MoveAndFaded::Reflect(engine::TypeBuilder<MoveAndFaded>& t) {
  t.Field("m_GameObj", &MoveAndFaded::m_GameObj)
      .Field("m_Distance", &MoveAndFaded::m_Distance)
      .Field("direction", &MoveAndFaded::direction)
      .Field("m_Snap", &MoveAndFaded::m_Snap)
      .Field("sprite", &MoveAndFaded::sprite)
      .Field("m_FadeTime", &MoveAndFaded::m_FadeTime)
      .Field("m_OffColliderWhenDoneMove", &MoveAndFaded::m_OffColliderWhenDoneMove)
      .Field("m_Reset", &MoveAndFaded::m_Reset);
}

void MoveObjectIn::PlayAction() {
  if (m_GameObj && m_TargetObject) {
    // The target's position is read once, so the object goes to where the target was at the start
    // and does not follow it.
    Vector3 target = m_TargetObject->transform()->position();
    // Keeping the object's own z changes its place on screen without changing its depth.
    if (m_KeepZPosition) target.z = m_GameObj->transform()->position().z;
    tw::DOMove(m_GameObj->transform(), target, m_Time, m_Snap).SetEase(m_Ease);
  }
  // The lists are handled apart from the single pair and run even when that pair is unset.
  StartCoroutine(MoveListObject());
}

engine::Routine MoveObjectIn::MoveListObject() {
  if (m_ListGameObject.empty() || m_ListTargetObject.empty()) co_return;
  // Objects and targets are paired by index and the longer list's extra entries are ignored: three
  // objects with two targets give two moves.
  for (size_t i = 0; i < m_ListGameObject.size() && i < m_ListTargetObject.size(); ++i) {
    if (m_ListGameObject[i] && m_ListTargetObject[i])
      tw::DOMove(m_ListGameObject[i]->transform(), m_ListTargetObject[i]->transform()->position(), m_Time, m_Snap)
          .SetEase(m_Ease);
    // One pair starts per frame, so the moves are slightly staggered. A pair with an unset side
    // still uses up its frame, and each target is read only when its turn comes.
    co_await engine::EndOfFrame{};
  }
}

void MoveObjectIn::Reflect(engine::TypeBuilder<MoveObjectIn>& t) {
  t.Field("m_GameObj", &MoveObjectIn::m_GameObj)
      .Field("m_TargetObject", &MoveObjectIn::m_TargetObject)
      .Field("m_Snap", &MoveObjectIn::m_Snap)
      .Field("m_KeepZPosition", &MoveObjectIn::m_KeepZPosition)
      .Field("m_Ease", &MoveObjectIn::m_Ease)
      .Field("m_ListGameObject", &MoveObjectIn::m_ListGameObject)
      .Field("m_ListTargetObject", &MoveObjectIn::m_ListTargetObject);
}

void MoveObjInLoopTime::PlayAction() {
  for (auto& go : m_GameObj) {
    if (!go) continue;
    Vector3 p = go->transform()->position();
    Vector3 target{p.x, p.y, 0};
    switch (axis) {
      case Axis::LeftRight: target.x += m_Distance; break;
      case Axis::UpDown: target.y += m_Distance; break;
      case Axis::RightLeft: target.x -= m_Distance; break;
      case Axis::DownUp: target.y -= m_Distance; break;
    }
    // A loop count of -1 repeats without end, and Yoyo runs every second pass backwards, so a full
    // swing out and back takes twice m_Time. The object keeps swinging until something kills the
    // tween.
    tw::DOMove(go->transform(), target, m_Time).SetLoops(-1, tw::LoopType::Yoyo).SetEase(tw::Ease::InOutSine);
  }
}

void MoveObjInLoopTime::Reflect(engine::TypeBuilder<MoveObjInLoopTime>& t) {
  t.Field("m_GameObj", &MoveObjInLoopTime::m_GameObj)
      .Field("m_Distance", &MoveObjInLoopTime::m_Distance)
      .Field("axis", &MoveObjInLoopTime::axis);
}

void MoveCamera::PlayAction() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Without a given object the camera goes to this action's own object.
  engine::GameObject* to = m_GameObj ? m_GameObj.get() : gameObject();
  Vector3 p = to->transform()->position();
  Vector3 c = cam->transform()->position();
  // The camera keeps its z, since moving onto the object's plane could put the scene outside its
  // view range.
  tw::DOMove(cam->transform(), {p.x, p.y, c.z}, m_Time);
}

void MoveCamera::Reflect(engine::TypeBuilder<MoveCamera>& t) { t.Field("m_GameObj", &MoveCamera::m_GameObj); }

// ---- camera ----

float ZoomCamera::FitToScreen(float size) {
  // Written as a decimal because 640 / 1136 in integers would be 0.
  constexpr float kDesignAspect = 0.5633803f;  // 640 / 1136
  float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  // The orthographic size is half the visible height, so a narrower screen would cut off the
  // sides. Enlarging the size keeps the design width in view: size 5 at aspect 0.5 becomes about
  // 5.63. Wider screens keep the size as it is.
  return aspect < kDesignAspect ? size * kDesignAspect / aspect : size;
}

void ZoomCamera::PlayAction() {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(m_CameraSize > 0)) return;
  float size = FitToScreen(m_CameraSize);
  // The listener is told the fitted size before the camera tween starts, and is called even when
  // there is no main camera.
  if (OnZoom) OnZoom(size);
  if (engine::Camera* cam = engine::Camera::main()) tw::DOOrthoSize(cam, size, m_Time);
}

void ZoomCamera::Reflect(engine::TypeBuilder<ZoomCamera>& t) { t.Field("m_CameraSize", &ZoomCamera::m_CameraSize); }

// Playing this action scales nothing yet; it only installs the handler. It therefore has to play
// before the ZoomCamera action whose size it should follow.
void ScaleLevelByCamera::PlayAction() {
  if (!m_ZoomCamera) return;
  engine::Ref<ScaleLevelByCamera> self = this;
  m_ZoomCamera->OnZoom = [self](float size) {
    if (self) self->Zoom(size);
  };
}

void ScaleLevelByCamera::Zoom(float size) {
  if (!(m_CameraSize > 0) || listObject.empty() || !listObject.front()) return;
  // m_CameraSize is the camera size at which the level keeps its scale: with 5, a zoom to 6 and a
  // first object at scale 1, the factor is 1.2. The first object's x scale serves for the whole
  // list, so differing or uneven scales are replaced by one uniform value.
  float factor = size / m_CameraSize * listObject.front()->transform()->localScale().x;
  m_Size = size;
  for (auto& go : listObject)
    if (go) go->transform()->SetLocalScale({factor, factor, factor});
}

void ScaleLevelByCamera::Reflect(engine::TypeBuilder<ScaleLevelByCamera>& t) {
  t.Field("m_CameraSize", &ScaleLevelByCamera::m_CameraSize)
      .Field("listObject", &ScaleLevelByCamera::listObject)
      .Field("m_ZoomCamera", &ScaleLevelByCamera::m_ZoomCamera)
      .Method("Zoom", &ScaleLevelByCamera::Zoom);
}

// ---- scales and rotations ----

void ScaleObject::PlayAction() {
  // Only x and y are configurable; z always ends at 1.
  Vector3 end{m_EndScale.x, m_EndScale.y, 1};
  if (m_GameObj) tw::DOScale(m_GameObj->transform(), end, m_Time);
  for (auto& go : m_ListGameObject)
    if (go) tw::DOScale(go->transform(), end, m_Time);
}

void ScaleObject::Reflect(engine::TypeBuilder<ScaleObject>& t) {
  t.Field("m_GameObj", &ScaleObject::m_GameObj)
      .Field("m_EndScale", &ScaleObject::m_EndScale)
      .Field("m_ListGameObject", &ScaleObject::m_ListGameObject);
}

// Gathers the single object and the list into one set without unset entries, so callers can use
// the pointers untested. An object named in both places appears twice.
std::vector<engine::GameObject*> RotateObject::Targets() const {
  std::vector<engine::GameObject*> out;
  if (m_GameObj) out.push_back(m_GameObj.get());
  for (auto& go : m_ListObj)
    if (go) out.push_back(go.get());
  return out;
}

void RotateObject::PlayAction() {
  // Without m_RotateAllAngle the end pose has x and y at zero, so any tilt on those axes is turned
  // away too. Fast mode takes the short way round: from 350 to 10 degrees it turns 20.
  Vector3 end = m_RotateAllAngle ? m_NewRotation : Vector3{0, 0, m_Rotation};
  for (auto* go : Targets()) tw::DORotate(go->transform(), end, m_Time, tw::RotateMode::Fast);
}

void RotateObject::Reflect(engine::TypeBuilder<RotateObject>& t) {
  t.Field("m_GameObj", &RotateObject::m_GameObj)
      .Field("m_ListObj", &RotateObject::m_ListObj)
      .Field("m_Rotation", &RotateObject::m_Rotation)
      .Field("m_RotateAllAngle", &RotateObject::m_RotateAllAngle)
      .Field("m_NewRotation", &RotateObject::m_NewRotation)
      .Field("m_Snap", &RotateObject::m_Snap);
}

void RotateLoopObject::PlayAction() {
  for (auto* go : Targets()) {
    // With all angles given, each loop jumps back to the start pose and repeats. With z alone,
    // Incremental adds each turn to the last, so 90 from 0 goes on to 180 and 270, and
    // FastBeyond360 lets 360 be a full turn instead of no motion.
    if (m_RotateAllAngle)
      tw::DORotate(go->transform(), m_NewRotation, m_Time, tw::RotateMode::Fast).SetLoops(loop, tw::LoopType::Restart);
    else
      tw::DORotate(go->transform(), {0, 0, m_Rotation}, m_Time, tw::RotateMode::FastBeyond360)
          .SetLoops(loop, tw::LoopType::Incremental);
  }
}

void RotateLoopObject::Reflect(engine::TypeBuilder<RotateLoopObject>& t) { t.Field("loop", &RotateLoopObject::loop); }

// The shake lasts m_Duration, not the m_Time that the other tweens use.
void ShakingObject::PlayAction() {
  for (auto& go : m_ListGameObject)
    if (go)
      tw::DOShakePosition(go->transform(), m_Duration, m_Strength, m_Vibrate, m_Randomness, false, true,
                          tw::ShakeRandomnessMode::Full);
}

void ShakingObject::ForceStopShaking() {
  // The shake is registered to the object's transform: killing those stops
  // it where it is.
  for (auto& go : m_ListGameObject) {
    if (!go) continue;
    // Kills go by target and not by tween, so other tweens registered to the same object or
    // transform, such as a move, end as well.
    tw::Tweens::Kill(go.get());
    tw::Tweens::Kill(go->transform());
  }
}

void ShakingObject::Reflect(engine::TypeBuilder<ShakingObject>& t) {
  t.Field("m_ListGameObject", &ShakingObject::m_ListGameObject)
      .Field("m_Duration", &ShakingObject::m_Duration)
      .Field("m_Strength", &ShakingObject::m_Strength)
      .Field("m_Vibrate", &ShakingObject::m_Vibrate)
      .Field("m_Randomness", &ShakingObject::m_Randomness)
      .Method("ForceStopShaking", &ShakingObject::ForceStopShaking);
}

void ForceShakingObject::PlayAction() {
  if (m_TweenShaking) m_TweenShaking->ForceStopShaking();
}

void ForceShakingObject::Reflect(engine::TypeBuilder<ForceShakingObject>& t) {
  t.Field("m_TweenShaking", &ForceShakingObject::m_TweenShaking);
}

// ---- sprites ----

void ResizeSpriteSlice::PlayAction() {
  // Fade and resize start together and share m_Time, so they finish together.
  for (auto& s : m_ListSprite) {
    if (!s) continue;
    tw::DOFade(s.get(), m_TargetFade, m_Time);
    tw::DOSize(s.get(), m_TargetSize, m_Time);
  }
}

void ResizeSpriteSlice::Reflect(engine::TypeBuilder<ResizeSpriteSlice>& t) {
  t.Field("m_ListSprite", &ResizeSpriteSlice::m_ListSprite)
      .Field("m_TargetSize", &ResizeSpriteSlice::m_TargetSize)
      .Field("m_TargetFade", &ResizeSpriteSlice::m_TargetFade);
}

// Sets the order at once, without a tween, and as an absolute number. The old orders are not kept,
// so going back takes another action with the old number.
void ReduceLayer::PlayAction() {
  for (auto& s : m_ListSprite)
    if (s) s->sortingOrder = newLayer;
}

void ReduceLayer::Reflect(engine::TypeBuilder<ReduceLayer>& t) {
  t.Field("m_ListSprite", &ReduceLayer::m_ListSprite).Field("newLayer", &ReduceLayer::newLayer);
}

ENGINE_REGISTER(FadeSprite)
ENGINE_REGISTER(FadeChildSprite)
ENGINE_REGISTER(FadeImage)
ENGINE_REGISTER(FadeSkeleton)
ENGINE_REGISTER(FadeSpriteLevel)
ENGINE_REGISTER(FlashEffect)
ENGINE_REGISTER(PlayBlinkEffect)
ENGINE_REGISTER(MoveAndFaded)
ENGINE_REGISTER(MoveObjectIn)
ENGINE_REGISTER(MoveObjInLoopTime)
ENGINE_REGISTER(MoveCamera)
ENGINE_REGISTER(ZoomCamera)
ENGINE_REGISTER(ScaleLevelByCamera)
ENGINE_REGISTER(ScaleObject)
ENGINE_REGISTER(RotateObject)
ENGINE_REGISTER(RotateLoopObject)
ENGINE_REGISTER(ShakingObject)
ENGINE_REGISTER(ForceShakingObject)
ENGINE_REGISTER(ResizeSpriteSlice)
ENGINE_REGISTER(ReduceLayer)
ENGINE_REGISTER(ShakeObject)

}  // namespace game
