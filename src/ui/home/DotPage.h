#pragma once
// One page dot under the home book; its highlight marks the page shown.
#include "engine/core/Script.h"

namespace game {

class DotPage : public engine::Script {
  ENGINE_OBJECT(DotPage, engine::Script)
 public:
  engine::Ref<engine::GameObject> m_DotActive;  // the highlight

  void SetHighlight(bool on);

  static void Reflect(engine::TypeBuilder<DotPage>& t);
};

}  // namespace game
