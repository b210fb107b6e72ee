#pragma once
// The controller of the home scene "SceneHome": marks that the player has
// left the game scene, plays the home music, makes sure the level catalogue
// is loaded and opens the level selection (the book of level pages). When
// the player confirms a level on its info card, it makes that level current
// and loads the game scene behind the transition popup. It is the
// interface's HomeSceneLink while it lives.
#include "engine/core/Script.h"
#include "ui/common/UiLinks.h"

namespace game {

class SceneHome : public engine::Script, public HomeSceneLink {
  ENGINE_OBJECT(SceneHome, engine::Script)
 public:
  // The controller of the running home scene; empty elsewhere.
  static inline engine::Ref<SceneHome> instance;

  void Awake() override;
  // Music, out of the game, screen name, catalogue then selection, header.
  void Start() override;
  void OnDestroy() override;

  // Hides the level selection, makes `level` current (raising the unlocked
  // level to it and saving the row) and loads "SceneGame" behind the
  // transition, without an interstitial.
  void OnClickLevel(int level) override;

  static void Reflect(engine::TypeBuilder<SceneHome>& t);
};

}  // namespace game
