// MyUtils: UI rectangles, camera and screen, scale animations, platform
// facts and skeletal-animation checks.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonHost.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "foundation/utils/MyUtils.h"
#include "platform/Android.h"
#include "engine/camera/Ray.h"
#include "engine/core/RectTransform.h"

namespace game {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Finds the middle of the rectangle from its corners, so the pivot does not matter. Corners at
// (100, 200), (100, 260) and (300, 260) give (200, 230).
Vector2 MyUtils::GetLocalPosFromRectTransform(RectTransform* target, bool ingame) {
  engine::Rect r = target->rect();
  Vector3 bl = target->TransformPoint({r.xMin(), r.y, 0});
  Vector3 tl = target->TransformPoint({r.xMin(), r.yMax(), 0});
  Vector3 tr = target->TransformPoint({r.xMax(), r.yMax(), 0});
  Vector2 p{(bl.x + tr.x) / 2, (bl.y + tl.y) / 2};
  if (!ingame) {
    auto* canvas = target->gameObject()->GetComponentInParent<engine::Canvas>(true);
    auto* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    // Dividing by the canvas scale turns the point into canvas units: (200, 230) at scale 2
    // becomes (100, 115). Without a canvas or scaler the point stays in world units. The scale
    // must not be zero.
    if (scaler) {
      Vector3 s = scaler->transform()->localScale();
      p = {p.x / s.x, p.y / s.y};
    }
  }
  return p;
}

void MyUtils::ForceRebuildLayoutImmediate(RectTransform* rect) { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect); }

Vector3 MyUtils::GetTargetTransform(engine::Transform* start, engine::Transform* target) {
  // The start position is already subtracted, so the offset is converted as a direction and not as
  // a point.
  return start->InverseTransformDirection(target->position() - start->position());
}

void MyUtils::FitTo(RectTransform* origin, RectTransform* target) {
  // A rect transform's position is that of its pivot, so the pivots must agree before the same
  // position can make the two rectangles coincide.
  origin->SetPivot(target->pivot);
  origin->SetPosition(target->position());
  origin->SetRotation(target->rotation());
  Vector3 ts = target->lossyScale();
  Vector3 ps = origin->parent() ? origin->parent()->lossyScale() : Vector3{1, 1, 1};
  // World scale is divided by the scale of the origin's own parent, which may differ from the
  // target's. A target scale of 2 under a parent at 0.5 needs a local scale of 4.
  origin->SetLocalScale({ts.x / ps.x, ts.y / ps.y, ts.z / ps.z});
  origin->SetSizeDelta(target->rect().size());
  // With both anchors on one point, the size delta set above is the full size and no longer
  // depends on the parent's size.
  origin->SetAnchors(s_Center, s_Center);
}

// The result is measured from the child's anchor. It is zero when the point cannot be converted,
// which a caller cannot tell from a real zero.
Vector2 MyUtils::ScreenPointToAnchoredPosition(Vector2 screenPoint, RectTransform* parent, RectTransform* child) {
  Vector2 local;
  // The canvas's own camera converts the point (the main camera unless the
  // canvas names one); screen-space canvases are in screen pixels already.
  if (!engine::ScreenToLocal(*parent, screenPoint, local)) return {0, 0};
  // The size delta equals the parent's size only while the parent's own anchors meet in one point.
  Vector2 size = parent->sizeDelta();
  // Moves the origin from the parent's pivot to its lower left corner, then to the child's anchor.
  // For a 400 x 200 parent with a centred pivot and a child anchored at (1, 1), local (50, 20)
  // becomes (250, 120) and then (-150, -80).
  return local + Vector2{parent->pivot.x * size.x, parent->pivot.y * size.y} -
         Vector2{child->anchorMax.x * size.x, child->anchorMax.y * size.y};
}

engine::Rect MyUtils::RectTransformToScreenSpace(RectTransform* rect) {
  Vector2 size = rect->rect().size();
  Vector3 scale = rect->lossyScale();
  float w = size.x * scale.x, h = size.y * scale.y;
  Vector3 pos = rect->position();
  // The y axis is turned to run down from the top, and the rectangle starts at its upper left
  // corner. On a screen 1000 high, a 200 x 100 rectangle with a centred pivot at (300, 400) starts
  // at (200, 550). This needs a transform whose world units are screen pixels.
  return {pos.x - w * rect->pivot.x, static_cast<float>(engine::Screen::height) - pos.y - h * (1 - rect->pivot.y), w, h};
}

void RectTransformExtensions::SetLeft(RectTransform* rt, float left) { rt->SetOffsetMin({left, rt->offsetMin().y}); }
// Right and top are negated so that a positive number moves the edge inwards, as it does for left
// and bottom: 20 stores an offset of -20. Each setter keeps the offset on the other axis.
void RectTransformExtensions::SetRight(RectTransform* rt, float right) { rt->SetOffsetMax({-right, rt->offsetMax().y}); }
void RectTransformExtensions::SetTop(RectTransform* rt, float top) { rt->SetOffsetMax({rt->offsetMax().x, -top}); }
void RectTransformExtensions::SetBottom(RectTransform* rt, float bottom) { rt->SetOffsetMin({rt->offsetMin().x, bottom}); }

void MyUtils::AutoPositionRectTransform(engine::GameObject* obj) {
  auto* rt = dynamic_cast<RectTransform*>(obj->transform());
  if (!rt) {
    engine::Debug::LogError("AutoPositionRectTransform: " + obj->name() + " has no rect transform");
    return;
  }
  // Zero insets put the edges on the anchors, so the object fills its parent only if its anchors
  // already span it.
  RectTransformExtensions::SetTop(rt, 0);
  RectTransformExtensions::SetBottom(rt, 0);
  RectTransformExtensions::SetLeft(rt, 0);
  RectTransformExtensions::SetRight(rt, 0);
}

void MyUtils::ShowNoticeOnObject(engine::GameObject* obj, bool isShow, NoticeType type) {
  // An object without a child of this name is left alone, so callers need not know whether it has
  // a notice icon. The picture is set before the icon is shown, and any type but Ads gets the
  // claimable one.
  engine::Transform* icon = obj->transform()->Find("icon_notice");
  if (!icon) return;
  if (auto* img = icon->GetComponent<engine::Image>())
    img->sprite = engine::Resources::Load<engine::Sprite>(type == NoticeType::Ads ? "Images/UI/Icon/advertise"
                                                                                 : "Images/UI/Icon/claimable");
  icon->gameObject()->SetActive(isShow);
}

// ---- rotations about z ------------------------------------------------------

float MyUtils::LookToTarget2D(Vector3 dir, float percent) { return std::atan2(dir.y, dir.x) * 57.29578f * percent; }

float MyUtils::LookToTarget2D(float value, float percent) { return value * 57.29578f * percent; }

namespace {
// The angle between the x-y parts of two vectors, from 0 to 180 degrees, with z ignored. It has no
// sign, so swapping the vectors changes nothing.
float UnsignedAngle(Vector3 a, Vector3 b) {
  double la = std::sqrt(static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y);
  double lb = std::sqrt(static_cast<double>(b.x) * b.x + static_cast<double>(b.y) * b.y);
  // A vector without length has no direction; returning 0 avoids the division by zero below.
  if (la * lb < 1e-15) return 0;
  double c = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return NaN.
  return static_cast<float>(std::acos(std::clamp(c, -1.0, 1.0)) * 57.29578);
}
}  // namespace

float MyUtils::LookToTarget2D(Vector3 dir, Vector3 selfDir) { return UnsignedAngle(dir, selfDir); }

float MyUtils::LookToTarget2D(Vector3 dir, float angleLimit, float currentZ) {
  float target = std::atan2(dir.y, dir.x) * 57.29578f;
  // The limit sets the share of the remaining turn made this frame, not a cap in degrees. With 180
  // and a frame of 0.1 s the share is about 0.314, so a turn from 0 towards 90 reaches about 28.3.
  float t = engine::Mathf::Clamp01(engine::Time::deltaTime * angleLimit * 0.017453292f);
  // DeltaAngle takes the shorter way round: from 170 to -170 it is 20, not -340. The sum is not
  // wrapped, so it can pass 180.
  return currentZ + engine::Mathf::DeltaAngle(currentZ, target) * t;
}

float MyUtils::LookToTarget2D(Vector3 dirV, Vector3 dirS, Vector3 targetPoint, Vector3 ownPoint, float angleLimit) {
  float angle = UnsignedAngle(dirV, dirS);
  engine::Debug::Log("Angle: " + std::to_string(angle));
  angle = std::min(angle, angleLimit);
  // The capped angle turns negative when the target lies higher than the owner. An angle of 50
  // with a limit of 30 gives -30 for a higher target and 30 for a level or lower one.
  return targetPoint.y > ownPoint.y ? -angle : angle;
}

Vector3 MyUtils::GetWorldPosition(Vector2 screenPoint, float z) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Debug::LogError("GetWorldPosition: there is no main camera");
    return {};
  }
  engine::Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // A ray parallel to the plane never meets it, so the ray's own x and y are used instead of
  // dividing by nearly zero.
  if (std::fabs(ray.direction.z) < 1e-12f) return {ray.origin.x, ray.origin.y, z};
  // The distance along the ray to the plane at z: from z -10 to a plane at 0 with a direction z of
  // 0.8 it is 12.5.
  return ray.GetPoint((z - ray.origin.z) / ray.direction.z);
}

float MyUtils::GetScreenSizeInInches() {
  // Pixels over dots per inch give inches, so 900 x 1200 at 300 dpi is 3 x 4 and the diagonal is
  // 5. The dpi must not be zero.
  float w = static_cast<float>(engine::Screen::width) / engine::Screen::dpi;
  float h = static_cast<float>(engine::Screen::height) / engine::Screen::dpi;
  return std::sqrt(w * w + h * h);
}

// ---- scale animations -------------------------------------------------------

void MyUtils::AnimShowByScale(engine::GameObject* obj, float delay, float targetScale) {
  obj->SetActive(true);
  engine::Transform* t = obj->transform();
  // Set at once and not by the sequence, so the object stays invisible through the delay. It then
  // grows to 1.2 times the target in 0.2 s and settles in 0.1 s.
  t->SetLocalScale({0, 0, 0});
  engine::tween::Tweens::Sequence()
      .AppendInterval(delay)
      .Append(engine::tween::DOScale(t, targetScale * 1.2f, 0.2f))
      .Append(engine::tween::DOScale(t, targetScale, 0.1f))
      .SetTarget(t);
}

void MyUtils::AnimHideByScale(engine::GameObject* obj, float delay) {
  engine::Transform* t = obj->transform();
  // The swell is computed from the x scale at the time of the call, so a change during the delay
  // is not taken into account. The object ends at scale 0 but stays active.
  engine::tween::Tweens::Sequence()
      .AppendInterval(delay)
      .Append(engine::tween::DOScale(t, t->localScale().x * 1.2f, 0.1f))
      .Append(engine::tween::DOScale(t, 0.f, 0.2f))
      .SetTarget(t);
}

// ---- platform ---------------------------------------------------------------

int MyUtils::GetAndroidVersionCode() {
  try {
    // Walks from the player's activity to the package manager and asks it about this application's
    // own package. An exception at any step ends in 0, which therefore means "unknown".
    platform::AndroidJavaClass player(platform::AndroidBridge::PlayerClass);
    auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
    auto manager = activity.Call<platform::AndroidJavaObject>("getPackageManager");
    auto info = manager.Call<platform::AndroidJavaObject>("getPackageInfo", engine::Application::identifier, 0);
    int code = info.Get<int>("versionCode");
    engine::Debug::Log("versionCode:" + std::to_string(code));
    return code;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("GetAndroidVersionCode: the package manager did not answer: ") + e.what());
    return 0;
  }
}

// Some codes follow countries and not ISO languages, such as "vn" and "cn".
// LanguageUtils::CheckLanguage compares against these very texts, so changing them here would stop
// its language pick.
std::string MyUtils::GetLanguageCode() {
  using L = engine::SystemLanguage;
  std::string code = "EN";  // Chinese in its simplified and traditional forms, and unknown languages
  switch (engine::Application::systemLanguage) {
    case L::Afrikaans: code = "AF"; break;
    case L::Arabic: code = "AR"; break;
    case L::Basque: code = "EU"; break;
    case L::Belarusian: code = "BY"; break;
    case L::Bulgarian: code = "BG"; break;
    case L::Catalan: code = "CA"; break;
    case L::Chinese: code = "CN"; break;
    case L::Czech: code = "CS"; break;
    case L::Danish: code = "DA"; break;
    case L::Dutch: code = "NL"; break;
    case L::English: code = "EN"; break;
    case L::Estonian: code = "ET"; break;
    case L::Faroese: code = "FO"; break;
    case L::Finnish: code = "FI"; break;
    case L::French: code = "FR"; break;
    case L::German: code = "DE"; break;
    case L::Greek: code = "EL"; break;
    case L::Hebrew: code = "IW"; break;
    case L::Hungarian: code = "HU"; break;
    case L::Icelandic: code = "IS"; break;
    case L::Indonesian: code = "IN"; break;
    case L::Italian: code = "IT"; break;
    case L::Japanese: code = "JA"; break;
    case L::Korean: code = "KO"; break;
    case L::Latvian: code = "LV"; break;
    case L::Lithuanian: code = "LT"; break;
    case L::Norwegian: code = "NO"; break;
    case L::Polish: code = "PL"; break;
    case L::Portuguese: code = "PT"; break;
    case L::Romanian: code = "RO"; break;
    case L::Russian: code = "RU"; break;
    case L::SerboCroatian: code = "SH"; break;
    case L::Slovak: code = "SK"; break;
    case L::Slovenian: code = "SL"; break;
    case L::Spanish: code = "ES"; break;
    case L::Swedish: code = "SV"; break;
    case L::Thai: code = "TH"; break;
    case L::Turkish: code = "TR"; break;
    case L::Ukrainian: code = "UK"; break;
    case L::Vietnamese: code = "VN"; break;
    case L::ChineseSimplified:
    case L::ChineseTraditional:
    case L::Unknown: code = "EN"; break;
  }
  engine::Debug::Log("Lang: " + code);
  // The cast to unsigned char is needed because tolower is undefined for negative values. The log
  // line above shows the code in upper case, while callers get it in lower case.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

bool MyUtils::CheckExistAnim(const engine::SkeletonHost* anim, const std::string& name) {
  // The checks run from the host to its data to the name, so a missing host or missing data counts
  // as a missing animation and is not dereferenced.
  if (anim && anim->skeletonDataAsset && anim->skeletonDataAsset->FindAnimation(name)) return true;
  engine::Debug::LogWarning("Anim not found: " + name);
  return false;
}

// ---- fields by name ---------------------------------------------------------

engine::Object* MyUtils::Map(engine::Object* target, const engine::Object* source) {
  // A null source leaves the target as it is, and the same target pointer is returned in every
  // case.
  if (!target || !source) return target;
  for (const engine::FieldInfo* f : target->GetType().AllFields()) {
    const engine::FieldInfo* s = source->GetType().FindField(f->name);
    // Only fields with the same name and the same type in both objects are copied; the target's
    // other fields keep their values.
    if (!s || s->type != f->type) continue;
    // The value passes through its JSON form, so one path serves every field type without knowing
    // it here.
    engine::SetFieldJson(*target, f->name, engine::GetFieldJson(*source, f->name));
  }
  return target;
}

}  // namespace game
