#pragma once
// A step action that shows or hides objects after its delay; unless its gate
// is closed. With m_HideOnEnd it first hides m_GameObj (and sets the list to
// m_Active) when it reports its end, one frame after its start.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class SetActiveGameObject : public TweenEventModel {
  ENGINE_OBJECT(SetActiveGameObject, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_GameObj;
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  bool m_Active = true;
  bool m_HideOnEnd = false;

  void PlayAction() override;
  void OnEndAction() override;

  static void Reflect(engine::TypeBuilder<SetActiveGameObject>& t);
};

}  // namespace game
