/*
 * Resizes objects in step with a hold step's progress. Awake stores the starting size, and Update
 * reads the progress each frame and writes one interpolated scale to the main object and to those
 * in the list.
 */
#include "mechanics/ScaleObjectByDragProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "mechanics/HoldProgressSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

// Only scale_obj supplies the starting size; the listed objects are given the same scale whatever
// their own was.
void ScaleObjectByDragProgress::Awake() {
  if (scale_obj) {
    engine::Vector3 s = scale_obj->transform()->localScale();
    startScale = {s.x, s.y};
  }
}

void ScaleObjectByDragProgress::Update() {
  auto* hold = dynamic_cast<HoldProgressSource*>(dragHold.get());
  if (!hold) return;
  float p = hold->GetProgress();
  progress = std::min(p, 1.f);
  // Until the hold has progress the objects keep the scale they have, z included.
  if (p == 0) return;
  // With a start of 1 and a target of 3, progress 0.5 gives 2.
  engine::Vector3 s{startScale.x + (targetScale.x - startScale.x) * p, startScale.y + (targetScale.y - startScale.y) * p, 0};
  if (scale_obj) scale_obj->transform()->SetLocalScale(s);
  for (auto& o : list_scale_obj)
    if (o) o->transform()->SetLocalScale(s);
}

void ScaleObjectByDragProgress::Reflect(engine::TypeBuilder<ScaleObjectByDragProgress>& t) {
  t.Field("scale_obj", &ScaleObjectByDragProgress::scale_obj)
      .Field("list_scale_obj", &ScaleObjectByDragProgress::list_scale_obj)
      .Field("dragHold", &ScaleObjectByDragProgress::dragHold)
      .Field("targetScale", &ScaleObjectByDragProgress::targetScale);
}

ENGINE_REGISTER(ScaleObjectByDragProgress)

}  // namespace game
