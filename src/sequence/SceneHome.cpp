/*
 * Brings up the home scene and leads from it into a level. Start requests the catalogue and opens
 * the level selection from the load's callback, so the selection does not appear before its data
 * is there. OnClickLevel is the way out, storing the choice and then changing the scene.
 */
#include "sequence/SceneHome.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/sound/SoundConfig.h"
#include "tracking/MyPartnerBridge_Tracking.h"
#include "ui/home/PopupSelectLevel.h"
#include "ui/setting/UIHeader.h"

namespace game {

void SceneHome::Awake() {
  if (!instance) instance = this;
  HomeSceneLink::Register(this, this);
}

void SceneHome::Start() {
  if (auto* sounds = SoundConfig::getInstance()) sounds->PlayMusicHome();
  GameDataManager::IS_IN_GAME = false;
  tracking::MyPartnerBridge_Tracking::SetCurrentScreenName(gameObject()->GetName());
  // Loads the catalogue only when it is still empty (a return from a level
  // shows the selection at once).
  if (auto* data = GameDataManager::getInstance()) {
    engine::Ref<SceneHome> self = this;
    data->LoadGameDataAsync(
        [self] {
          if (!self) return;
          if (auto* select = PopupSelectLevel::getInstance()) select->Show();
        },
        false);
  }
  if (auto* header = UIHeader::getInstance()) header->Show();
}

void SceneHome::OnDestroy() {
  // The slot is cleared only by the controller that holds it, so the end of a second one does not
  // disconnect the first.
  if (instance.get() == this) instance = nullptr;
  HomeSceneLink::Unregister(this);
}

void SceneHome::OnClickLevel(int level) {
  if (auto* select = PopupSelectLevel::getInstance()) select->Hide();
  // The level is made current before the scene load is requested, so that code starting with the
  // game scene finds it in place.
  if (auto* data = GameDataManager::getInstance()) data->SetCurrentLevel(level);
  MySceneManager::LoadScene(SceneConfig::SCENE_GAME, true, false, "");
}

void SceneHome::Reflect(engine::TypeBuilder<SceneHome>& t) { t.Method("OnClickLevel", &SceneHome::OnClickLevel); }

ENGINE_REGISTER(SceneHome)

}  // namespace game
