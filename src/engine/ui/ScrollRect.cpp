/*
 * Moves the content with the pointer and, each late frame, adds the motion after a release and
 * reports changes. Bounds measures content and view in one space; from that, CalculateOffset gives
 * the correction that closes a gap at an edge, which OnDrag and LateUpdate both apply. OnBeginDrag
 * must succeed before OnDrag does anything. Events come from LateUpdate alone, which compares
 * normalised positions, so moves made through the setters are reported there too.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float At(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Damps an overshoot so that it grows ever slower and stays below the view size. With a view of
// 400, an overshoot of 100 gives (1 - 1 / 1.1375) * 400, about 48.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

// Critically damped spring towards `target` (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Reaching or passing the target ends the motion there with zero velocity, so the spring doesn't
  // swing past it. dt is a divisor here and must be above zero.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return rectTransform();
}

void ScrollRect::Bounds(Rect& view, Rect& cb) const {
  RectTransform* vr = viewRect();
  view = vr ? vr->rect() : Rect();
  cb = Rect();
  if (!content || !vr) return;
  Rect r = content->rect();
  // The content's rectangle in the view's local space.
  cb = MappedRectBounds(r, [&](Vector2 c) {
    Vector3 p = vr->InverseTransformPoint(content->TransformPoint(Vector3{c.x, c.y, 0}));
    return Vector2{p.x, p.y};
  });
  // Content smaller than the view counts as filling it, aligned by its pivot.
  Vector2 excess = view.size() - cb.size();
  // With a view 300 wide, content 200 wide and pivot 0.5, x moves left by 50 and the width becomes
  // 300.
  if (excess.x > 0) {
    cb.x -= excess.x * content->pivot.x;
    cb.width += excess.x;
  }
  if (excess.y > 0) {
    cb.y -= excess.y * content->pivot.y;
    cb.height += excess.y;
  }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, cb;
  Bounds(view, cb);
  // delta is a move not made yet. With a view from 0 to 300 and content from 0 to 500, a delta of
  // 40 opens a gap at the left and gives -40.
  Vector2 mn = cb.min() + delta, mx = cb.max() + delta;
  if (horizontal) {
    if (mn.x > view.xMin()) offset.x = view.xMin() - mn.x;
    else if (mx.x < view.xMax()) offset.x = view.xMax() - mx.x;
  }
  if (vertical) {
    if (mx.y < view.yMax()) offset.y = view.yMax() - mx.y;
    else if (mn.y > view.yMin()) offset.y = view.yMin() - mn.y;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  if (!content) return;
  Vector2 cur = content->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) content->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() {
  Rect view, cb;
  Bounds(view, cb);
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float range = At(cb.size(), a) - At(view.size(), a);
    float viewMin = At(view.min(), a), contentMin = At(cb.min(), a);
    // Content no larger than the view leaves no range to divide by, so one of the two ends is
    // reported. Otherwise, a view from 0 to 300 over content from -50 to 450 gives 50 / 200 =
    // 0.25.
    if (range <= 0.0001f) At(out, a) = viewMin > contentMin + 0.0001f ? 1.f : 0.f;
    else At(out, a) = (viewMin - contentMin) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float v) {
  if (!content) return;
  Rect view, cb;
  Bounds(view, cb);
  float range = At(cb.size(), axis) - At(view.size(), axis);
  // The inverse of normalizedPosition: with a range of 200, 0.25 puts the content's minimum 50
  // before the view's. v isn't clamped, and a disabled axis moves as well.
  float target = At(view.min(), axis) - v * range;
  float delta = target - At(cb.min(), axis);
  Vector2 p = content->anchoredPosition();
  At(p, axis) += delta;
  if (std::fabs(delta) > 0.0001f) content->SetAnchoredPosition(p);
  At(velocity, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActive() || !content || !viewRect()) return;
  UI().UpdateCanvases();
  // m_Dragging is set last, so when the pointer can't be mapped OnDrag ignores the rest of the
  // gesture.
  if (!ScreenToLocal(*viewRect(), e.position, m_PointerStart)) return;
  m_ContentStart = content->anchoredPosition();
  m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!m_Dragging || !IsActive() || !content) return;
  Vector2 local;
  if (!ScreenToLocal(*viewRect(), e.position, local)) return;
  // Measured from the start of the drag, not the previous event, so clamping and damping don't
  // accumulate.
  Vector2 pos = m_ContentStart + (local - m_PointerStart);
  Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Rect view, cb;
    Bounds(view, cb);
    // pos now lies at the edge. An offset of -100 in a view of 400 puts it about 48 beyond again.
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) At(pos, a) = At(pos, a) - RubberDelta(At(offset, a), At(view.size(), a));
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnDisable() {
  m_Dragging = false;
  velocity = {};
  UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime;
  Vector2 offset = CalculateOffset({});
  if (!m_Dragging && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 pos = content->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(velocity, a);
        At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity, a) = speed;
      } else if (inertia) {
        // The power of dt keeps the decay independent of frame rate: at 0.135, a speed of 1000
        // falls to 135 after one second.
        At(velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
        At(pos, a) += At(velocity, a) * dt;
      } else {
        At(velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
    SetContentPosition(pos);
  }
  // Follows the drag's speed for use after release; a frame of 0.02 s moves velocity a fifth of
  // the way to the measured one. m_HasPrev skips the first frame, which has no earlier position.
  if (m_Dragging && inertia && dt > 0 && m_HasPrev) {
    Vector2 v = (content->anchoredPosition() - m_PrevPosition) / dt;
    velocity = Vector2::Lerp(velocity, v, dt * 10);
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  m_PrevPosition = content->anchoredPosition();
  m_HasPrev = true;
  Vector2 n = normalizedPosition();
  if ((n - m_PrevNormalized).sqrMagnitude() > 1e-10f) {
    // The initial (-1, -1) means nothing was compared yet, so the first position is stored without
    // an event. Storing before the calls leaves a listener's own move to be reported next frame.
    bool first = m_PrevNormalized == Vector2{-1, -1};
    m_PrevNormalized = n;
    if (!first) {
      onValueChanged.Invoke(n);
      onValueChangedCalls.Invoke();
    }
  }
}

ENGINE_ENUM(ScrollRect::MovementType, {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
            {ScrollRect::MovementType::Elastic, "Elastic"}, {ScrollRect::MovementType::Clamped, "Clamped"})

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("onValueChanged", &ScrollRect::onValueChangedCalls);
}

ENGINE_REGISTER(ScrollRect)

}  // namespace engine
