#pragma once
// A level of the catalogue as the level cards read a level model: its name
// code and icon, taken from the level's template without building the level.
// The home card shows the level chosen in the book through it.
#include <memory>
#include <string>

#include "engine/core/Script.h"
#include "engine/render/Sprite.h"
#include "foundation/application/GameDataManager.h"

namespace game {

class LevelTemplateModel : public engine::Script {
  ENGINE_OBJECT(LevelTemplateModel, engine::Script)
 public:
  std::string namecode;
  std::shared_ptr<engine::Sprite> m_LevelIcon;

  // The entry's name code and icon: the level model's own icon when its
  // template names one that loads, else the icon of its name code (the
  // picture the book's tile shows).
  void Load(const LevelTemplate& level);
  // The model kept on `holder`, added on first use.
  static LevelTemplateModel* On(engine::GameObject* holder);
  // A text field of the level model at the template's root; "" when the
  // template has no level model or the field is not a text.
  static std::string TemplateText(const LevelTemplate& level, const char* field);

  static void Reflect(engine::TypeBuilder<LevelTemplateModel>& t);
};

}  // namespace game
