#pragma once
// A step action that starts the actions of its own subtree and its template
// list, unless its gate is closed; with ONE_TIME only on its first run.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class RemoteTween : public TweenEventModel {
  ENGINE_OBJECT(RemoteTween, TweenEventModel)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_ListTween;
  bool ONE_TIME = false;
  bool one_time_done = false;

  // Collects the actions of its subtree before the template list; the gate
  // stays the one set in the template.
  void Start() override;
  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<RemoteTween>& t);
};

}  // namespace game
