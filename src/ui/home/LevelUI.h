#pragma once
// A single level button of the earlier level lists: when it wakes it shows
// its level's packaged icon ("Images/Level/icon_level_<level>", when there is
// one) and the level number.
#include <functional>

#include "engine/core/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LevelUI : public engine::Script {
  ENGINE_OBJECT(LevelUI, engine::Script)
 public:
  int level = 0;
  engine::Ref<engine::Image> imgLevel;
  engine::Ref<engine::Text> txtLv;
  std::function<void(int)> clickLevel;
  bool isUnlock = false;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<LevelUI>& t);
};

}  // namespace game
