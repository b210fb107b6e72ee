#include "ui/home/LevelUI.h"

#include <string>

#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"
#include "foundation/utils/GameUtils.h"

namespace game {

void LevelUI::Awake() {
  // A level without an icon of its own keeps the template's picture.
  if (imgLevel)
    if (auto icon = GameUtils::LoadLevelImg(level)) imgLevel->sprite = icon;
  if (txtLv) txtLv->text = std::to_string(level);
}

void LevelUI::Reflect(engine::TypeBuilder<LevelUI>& t) {
  t.Field("level", &LevelUI::level)
      .Field("imgLevel", &LevelUI::imgLevel)
      .Field("txtLv", &LevelUI::txtLv)
      .Field("isUnlock", &LevelUI::isUnlock);
}

ENGINE_REGISTER(LevelUI)

}  // namespace game
