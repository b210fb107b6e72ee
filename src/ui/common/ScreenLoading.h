#pragma once
// A loading screen with a progress bar, an optional picture panel and a
// looping animation, over the scene loader's progress load. Its delays run
// in real time. One instance, kept across scene changes.
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/ui/Selectable.h"
#include "ui/common/SplashLoader.h"
#include "engine/ui/Slider.h"

namespace game {

class ScreenLoading : public engine::Script {
  ENGINE_OBJECT(ScreenLoading, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/Manager/ScreenLoading";
  static inline engine::Ref<ScreenLoading> instance;
  static inline bool IS_SHOWING_LOADING_IMG = false;

  std::string m_SceneName;
  engine::Ref<engine::Slider> m_PrgBar;
  engine::Ref<engine::GameObject> m_Root;
  bool m_ShowBanner = false;  // only lengthens the hide delay
  bool m_ShowLoadingImg = true;
  engine::Ref<engine::GameObject> m_PanelLoadingImg;
  // The delayed looping animation; its "PlayAnim" runs when the screen shows.
  engine::Ref<engine::Script> autoLoopAnim;
  engine::Ref<SplashLoader> m_SplashLoader;

  // The instance, else one in the scene, else the template instantiated;
  // null (one error line) when the template cannot be made.
  static ScreenLoading* getInstance();

  // Shows the screen and, 1.75 s of real time later, loads the scene with
  // the bar following the load. `disableAds` is not used.
  void LoadScene(const std::string& sceneName, bool autoHideLoading, bool disableAds);
  void AnimShow(bool showLoadingImage);
  // The bar shows `p` and hides above 0.95.
  void UpdateProgress(float p);
  void StartLoad(bool autoHideLoading);
  void AnimHide();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<ScreenLoading>& t);

 private:
  engine::Routine IEStartLoad(bool autoHideLoading);
  engine::Routine IEHideAfter(float delay);
};

}  // namespace game
