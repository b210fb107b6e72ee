#pragma once
// What the interface reads of a level's root component (the level model of
// the level layer above): its name code and icon fields and its input-block
// release, reached by name through the type registry.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace game {

class LevelModelView {
 public:
  static constexpr const char* kNamecode = "namecode";
  static constexpr const char* kIcon = "m_LevelIcon";
  static constexpr const char* kUnblock = "UnactiveBlockInteraction";

  // The model's name code; empty (with an error line naming the type and
  // field) when the model has no such text field.
  static std::string Namecode(const engine::Component* model);
  // The model's icon; null when it has none.
  static std::shared_ptr<engine::Sprite> Icon(const engine::Component* model);
  // Lets the player touch the level again; an error line when the model has
  // no such method.
  static void UnactiveBlockInteraction(engine::Component* model);
};

}  // namespace game
