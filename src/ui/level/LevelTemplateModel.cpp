#include "ui/level/LevelTemplateModel.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "foundation/utils/GameUtils.h"

namespace game {

std::string LevelTemplateModel::TemplateText(const LevelTemplate& level, const char* field) {
  if (!level.prefab) return "";
  const auto& j = level.prefab->json();
  auto comps = j.find("components");
  if (comps == j.end() || !comps->is_array()) return "";
  // Only the first LevelModel entry counts: if it lacks the field, the search ends with "". The
  // object test comes first because value() throws on other JSON types.
  for (auto& c : *comps) {
    if (!c.is_object() || c.value("type", "") != "LevelModel") continue;
    auto v = c.find(field);
    return v != c.end() && v->is_string() ? v->get<std::string>() : "";
  }
  return "";
}

void LevelTemplateModel::Load(const LevelTemplate& level) {
  namecode = level.namecode;
  const std::string icon = TemplateText(level, "m_LevelIcon");
  m_LevelIcon = icon.empty() ? nullptr : engine::Resources::TryLoad<engine::Sprite>(icon);
  // Covers both a template without an icon path and a path that fails to load.
  if (!m_LevelIcon) m_LevelIcon = GameUtils::LoadLevelIconByNamecode(namecode);
}

LevelTemplateModel* LevelTemplateModel::On(engine::GameObject* holder) {
  if (!holder) return nullptr;
  if (auto* m = holder->GetComponent<LevelTemplateModel>()) return m;
  return holder->AddComponent<LevelTemplateModel>();
}

void LevelTemplateModel::Reflect(engine::TypeBuilder<LevelTemplateModel>& t) {
  // These names must stay equal to LevelModelView's kNamecode and kIcon, which look the fields up
  // by text.
  t.Field("namecode", &LevelTemplateModel::namecode).Field("m_LevelIcon", &LevelTemplateModel::m_LevelIcon);
}

ENGINE_REGISTER(LevelTemplateModel)

}  // namespace game
