/*
 * Places canvases in their hierarchy and on the screen. Enabling a canvas registers it with the
 * interface system and disabling removes it. Sorting order and pixels per unit are resolved by
 * walking up through the parent canvases on each call, so reparenting needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject()->ParentObject();
  return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk goes on to the top instead of stopping at the first canvas, so the last one found is
  // the outermost.
  for (GameObject* p = gameObject()->ParentObject(); p; p = p->ParentObject())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

// Recurses upwards until a root or overriding canvas answers: a plain canvas with order 9 under a
// root with order 5 sorts as 5.
int Canvas::effectiveSortingOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  GameObject* p = gameObject()->ParentObject();
  Canvas* parent = p ? p->GetComponentInParent<Canvas>(true) : nullptr;
  return parent ? parent->effectiveSortingOrder() : sortingOrder;
}

float Canvas::referencePixelsPerUnit() const {
  auto* scaler = rootCanvas()->GetComponent<CanvasScaler>();
  return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100.f;
}

// The size is divided by the scale factor and the scale multiplies it back: 1920 x 1080 at factor
// 2 gives a 960 x 540 rect scaled by 2 and centred at (960, 540).
void Canvas::FitToScreen(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float s = m_ScaleFactor > 0 ? m_ScaleFactor : 1;
  Vector2 size{screen.x / s, screen.y / s};
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  // Dividing by the parent's scale cancels it out; a zero parent scale leaves the value undivided.
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  Vector3 scale{div(s, parentScale.x), div(s, parentScale.y), 1};
  // Here and below, values are written only when they differ, so an unchanged screen causes no
  // transform writes.
  if (rt->sizeDelta() != size || rt->anchorMin != Vector2{0.5f, 0.5f} || rt->anchorMax != Vector2{0.5f, 0.5f})
    rt->SetRootRect(Rect(0, 0, size.x, size.y));
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (rt->localEulerAngles() != Vector3{}) rt->SetLocalEulerAngles({});
  Vector3 centre{screen.x / 2, screen.y / 2, 0};
  if ((rt->position() - centre).sqrMagnitude() > 1e-6f) rt->SetPosition(centre);
}

void Canvas::OnEnable() {
  if (!rectTransform())
    Debug::LogError("Canvas '" + GetName() + "': the object has no rect transform (use \"rect\"); not drawn");
  UI().Register(this);
}
void Canvas::OnDisable() {
  // The world or its interface system may already be gone when a canvas is disabled, so both are
  // looked up without being assumed.
  if (auto* w = World::CurrentOrNull())
    if (auto* s = w->FindSystem<UISystem>()) s->Unregister(this);
}

ENGINE_ENUM(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {RenderMode::WorldSpace, "WorldSpace"})

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera);
}

ENGINE_REGISTER(Canvas)

}  // namespace engine
