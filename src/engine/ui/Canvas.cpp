#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/ui/UISystem.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject()->ParentObject();
  return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* p = gameObject()->ParentObject(); p; p = p->ParentObject())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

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

void Canvas::FitToScreen(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float s = m_ScaleFactor > 0 ? m_ScaleFactor : 1;
  Vector2 size{screen.x / s, screen.y / s};
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  Vector3 scale{div(s, parentScale.x), div(s, parentScale.y), 1};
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
  if (auto* w = World::CurrentOrNull())
    if (auto* s = w->FindSystem<UISystem>()) s->Unregister(this);
}

ENGINE_ENUM(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {RenderMode::WorldSpace, "WorldSpace"})
ENGINE_ENUM(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
            {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
            {ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"})
ENGINE_ENUM(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
            {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"})

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0 ? scaleFactor : 1;
    case ScaleMode::ConstantPhysicalSize:
      return (dpi > 0 && physicalUnitDpi > 0) ? dpi / physicalUnitDpi : 1;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Interpolated in log space, so a match of 0.5 treats width and height alike.
  float m = Mathf::Clamp01(matchWidthOrHeight);
  float logScale = std::log2(rw) * (1 - m) + std::log2(rh) * m;
  return std::pow(2.f, logScale);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
      .Field("physicalUnitDpi", &CanvasScaler::physicalUnitDpi);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState ResolveGroups(const GameObject& go) {
  GroupState s;
  for (const GameObject* g = &go; g; g = g->ParentObject()) {
    bool stop = false;
    for (auto* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      s.alpha *= cg->alpha;
      s.interactable = s.interactable && cg->interactable;
      s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return s;
}

ENGINE_REGISTER(UIBehaviour)
ENGINE_REGISTER(Canvas)
ENGINE_REGISTER(CanvasScaler)
ENGINE_REGISTER(CanvasGroup)

}  // namespace engine
