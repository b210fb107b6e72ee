/*
 * Multiplies alphas and combines flags from an object up to the root: 0.5 under 0.5 gives 0.25,
 * and one false flag on the path makes the result false.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Serialize.h"

namespace engine {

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
      // Sets a flag rather than breaking, so the other groups on this same object still count.
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return s;
}

ENGINE_REGISTER(CanvasGroup)

}  // namespace engine
