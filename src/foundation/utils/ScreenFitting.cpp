/*
 * Fits interface objects to the screen. MySafeAreaDetector turns the safe rectangle into anchors
 * and retries in Update until it has succeeded once; its virtual AnchorMax lets
 * MyUnSafeAreaDetector change just the upper corner. MyCanvasScaler and MyAspectRatioScaler each
 * set up a fitting component on their own object in Awake, and leave the object alone if that
 * component is absent.
 */
#include "foundation/utils/ScreenFitting.h"

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Canvas.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

// ---- safe area ----------------------------------------------------------------

void MySafeAreaDetector::Awake() {
  // The cast gives null for a plain transform; ApplySafeArea then returns early each time.
  m_RectTransform = dynamic_cast<engine::RectTransform*>(transform());
  ApplySafeArea();
}

void MySafeAreaDetector::Update() {
  if (!m_AppliedSafeArea) ApplySafeArea();
}

// On a 1000 x 2000 screen with a safe area from y 100 to 1900, the top anchor is 1900 / 2000 =
// 0.95.
engine::Vector2 MySafeAreaDetector::AnchorMax(const engine::Rect& safe, float width, float height) const {
  return {safe.xMax() / width, safe.yMax() / height};
}

// The same screen gives 2000 / 1900 here, about 1.05. When the safe area's top is not above 0, y
// falls back to 1 instead of dividing by zero.
engine::Vector2 MyUnSafeAreaDetector::AnchorMax(const engine::Rect& safe, float width, float height) const {
  return {safe.xMax() / width, safe.yMax() > 0 ? height / safe.yMax() : 1.f};
}

void MySafeAreaDetector::ApplySafeArea() {
  // Without a screen size (no display yet) there is nothing to divide by;
  // the next frame tries again.
  if (!m_RectTransform || engine::Screen::width <= 0 || engine::Screen::height <= 0) return;
  const float w = static_cast<float>(engine::Screen::width);
  const float h = static_cast<float>(engine::Screen::height);
  engine::Rect safe = engine::Screen::safeArea();
  m_RectTransform->SetAnchors({safe.x / w, safe.y / h}, AnchorMax(safe, w, h));
  // From here on Update does nothing, so a later change of the safe area needs a direct call of
  // ApplySafeArea.
  m_AppliedSafeArea = true;
}

void MySafeAreaDetector::Reflect(engine::TypeBuilder<MySafeAreaDetector>& t) {
  t.Field("m_RectTransform", &MySafeAreaDetector::m_RectTransform);
}

ENGINE_REGISTER(MySafeAreaDetector)
ENGINE_REGISTER(MyUnSafeAreaDetector)

// ---- canvas scaler ------------------------------------------------------------

ENGINE_ENUM(MatchType, {MatchType::Width, "Width"}, {MatchType::Middle, "Middle"}, {MatchType::Height, "Height"})

void MyCanvasScaler::Awake() { UpdateScaler(); }

// UpdateScaler calls this first, so values given to these three fields elsewhere are overwritten
// before they are used.
void MyCanvasScaler::Normalize() {
  m_MT_Long = MatchType::Width;
  m_MT_Square = MatchType::Height;
  m_MT_Medium = MatchType::Height;
}

void MyCanvasScaler::UpdateScaler() {
  Normalize();
  if (engine::Screen::width == 0 || engine::Screen::height == 0) return;
  ratio = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  scaler->referenceResolution = DESIGN_SIZE;
  // 640 / 1136 is about 0.563. A 1080 x 2340 screen (0.46) takes the long type, 800 x 1280 (0.625)
  // the medium one and 768 x 1024 (0.75) the square one.
  if (ratio <= DESIGN_SIZE.x / DESIGN_SIZE.y) m_MatchType = m_MT_Long;
  else if (ratio >= 0.65f) m_MatchType = m_MT_Square;
  else m_MatchType = m_MT_Medium;
  scaler->matchWidthOrHeight = GetMatchTypeValue(m_MatchType);
}

// The argument is not the enum's own number: 1 gives Height here, although MatchType::Height is 2.
MatchType MyCanvasScaler::GetMatchType(int value) {
  if (value == 0) return MatchType::Width;
  if (value == 1) return MatchType::Height;
  return MatchType::Middle;
}

float MyCanvasScaler::GetMatchTypeValue(MatchType type) {
  switch (type) {
    case MatchType::Width: return 0;
    case MatchType::Middle: return 0.5f;
    case MatchType::Height: return 1;
  }
  // Reached only by a value that is not one of the enumerators.
  return 0;
}

void MyCanvasScaler::Reflect(engine::TypeBuilder<MyCanvasScaler>& t) {
  t.Field("m_MatchType", &MyCanvasScaler::m_MatchType)
      .Field("m_MT_Square", &MyCanvasScaler::m_MT_Square)
      .Field("m_MT_Medium", &MyCanvasScaler::m_MT_Medium)
      .Field("m_MT_Long", &MyCanvasScaler::m_MT_Long);
}

ENGINE_REGISTER(MyCanvasScaler)

// ---- aspect ratio -------------------------------------------------------------

void MyAspectRatioScaler::Awake() { UpdateScaler(); }

void MyAspectRatioScaler::UpdateScaler() {
  auto* fitter = gameObject()->GetComponent<engine::AspectRatioFitter>();
  if (!fitter) return;
  fitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
  fitter->aspectRatio = DESIGN_SIZE.x / DESIGN_SIZE.y;
}

void MyAspectRatioScaler::Reflect(engine::TypeBuilder<MyAspectRatioScaler>&) {}

ENGINE_REGISTER(MyAspectRatioScaler)

}  // namespace game
