#pragma once
// Moves the game between its scenes. Every change replaces the whole scene
// (single-scene asynchronous load) and writes the player's cached game-data
// row, under one of three covers: the screen transition with an optional
// interstitial, the small loading popup, or the loading screen with its
// progress bar. The loader lives for the whole run; loads in flight belong
// to it, so their finish actions run in the new scene.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "foundation/application/SingletonObject.h"

namespace game {

struct SceneConfig {
  static constexpr const char* SCENE_SPLASH = "SceneSplash";
  static constexpr const char* SCENE_CHECK_ASSETS = "SceneCheckAssets";
  static constexpr const char* SCENE_HOME = "SceneHome";
  static constexpr const char* SCENE_GAME = "SceneGame";
  static constexpr const char* SCENE_SHOP = "SceneShop";
  static constexpr const char* SCENE_LOGIN = "SceneLogin";
};

class MySceneManager : public SingletonObject<MySceneManager> {
  ENGINE_OBJECT(MySceneManager, engine::Script)
 public:
  // Interstitial request of the ads front: shows an interstitial for the
  // placement (with the ad-break countdown when asked) and calls the action
  // when it closes, or at once when none may or can be shown. The interface
  // layer's registration connects it to the ads front (a layer this one
  // cannot include); while it is empty the action runs at once.
  using InterstitialRequest =
      std::function<void(const std::string& placement, std::function<void()> action, bool showAdBreakPopup)>;
  static inline InterstitialRequest s_ShowInterstitial;

  bool m_ContinueRequestExist = false;

  // The kept loader, else a new object named "SceneConfig" carrying one.
  static MySceneManager* getInstance() { return SingletonObject::getInstance("SceneConfig"); }

  // Sets the time scale to 1, then either covers the change with the
  // transition (`showLoading`; with `showInter` an interstitial at
  // `interName` runs once the transition has appeared) or loads at once and
  // hides the loading popup when done.
  static void LoadScene(const std::string& sceneName, bool showLoading, bool showInter, const std::string& interName);
  // The progress load: a short fake phase (real time), then the engine's
  // progress mapped onto the rest; reports 0..1, never going down, and 1
  // once the load is done. Writes the cached game-data row.
  void LoadSceneAsync(const std::string& sceneName, std::function<void(float)> progressCallback,
                      std::function<void()> finishCallback);
  void LoadSceneAsyncSimple(const std::string& sceneName, std::function<void()> finishCallback);
  static void LoadSceneWithLoadingScreen(const std::string& sceneName, bool autoHideLoading, bool disableAds);
  static std::string GetCurScene();
  // Loads the scene; once loaded the transition hides 0.5 s later. Writes
  // the cached game-data row.
  static void OnTransitionDone(const std::string& sceneName);
  void SetContinueRequest(bool value) { m_ContinueRequestExist = value; }

  static void Reflect(engine::TypeBuilder<MySceneManager>& t);

 private:
  engine::Routine IELoadScene(std::string sceneName, std::function<void()> finishCallback);
  engine::Routine IELoadSceneProgress(std::string sceneName, std::function<void(float)> progressCallback,
                                      std::function<void()> finishCallback);
};

}  // namespace game
