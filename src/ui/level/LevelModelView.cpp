/*
 * Reads a level model by field and method name, so callers need only a plain component and not its
 * type. A null model is accepted throughout and gives an empty result without a log line.
 */
#include "ui/level/LevelModelView.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

std::string LevelModelView::Namecode(const engine::Component* model) {
  if (!model) return {};
  // A field that exists but holds an empty text is returned as it is; only a missing one is
  // logged.
  if (auto v = engine::GetFieldValue<std::string>(*model, kNamecode)) return *v;
  engine::Debug::LogError("Level card: the level model " + model->GetType().name + " has no text field \"" +
                          kNamecode + "\"");
  return {};
}

std::shared_ptr<engine::Sprite> LevelModelView::Icon(const engine::Component* model) {
  if (!model) return nullptr;
  auto v = engine::GetFieldValue<std::shared_ptr<engine::Sprite>>(*model, kIcon);
  return v ? *v : nullptr;
}

void LevelModelView::UnactiveBlockInteraction(engine::Component* model) {
  if (!model) return;
  if (!engine::InvokeMethod(*model, kUnblock))
    engine::Debug::LogError("Level card: the level model " + model->GetType().name + " has no method \"" + kUnblock +
                            "\"");
}

}  // namespace game
