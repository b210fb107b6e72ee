#pragma once
// Canvas groups fade and gate whole subtrees: alpha, interactable and
// raycast blocking, combined down the hierarchy.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour {
  ENGINE_OBJECT(CanvasGroup, UIBehaviour)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// The combined effect of the canvas groups above an object (itself
// included): alpha product, interactable and raycast blocking.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// Combines every enabled group from `go` up to the root, stopping after a group that ignores its parents.
GroupState ResolveGroups(const GameObject& go);

}  // namespace engine
