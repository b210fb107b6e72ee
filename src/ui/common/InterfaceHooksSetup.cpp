#include "ui/common/InterfaceHooksSetup.h"

#include "foundation/application/InterfaceHooks.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/PopupNoInternet.h"
#include "ui/common/PopupScreenTransition.h"
#include "ui/common/ScreenLoading.h"

namespace game {

void ConnectInterfaceHooks() {
  auto& hooks = InterfaceHooks::Get();
  hooks.ShowScreenTransition = [](float timeWait, std::function<void()> onAppearFinish, std::function<void()> onHide,
                                  bool autoHide) {
    if (auto* t = PopupScreenTransition::getInstance()) {
      t->Show(timeWait, std::move(onAppearFinish), std::move(onHide), autoHide);
    } else if (onAppearFinish) {
      onAppearFinish();  // the scene still changes without its cover
    }
  };
  hooks.HideScreenTransition = [](float delay) {
    if (auto* t = PopupScreenTransition::getInstance()) t->HidePopup(delay);
  };
  hooks.ShowNoInternet = [] {
    if (auto* p = PopupNoInternet::getInstance()) p->Show();
  };
  hooks.HideNoInternet = [] {
    if (auto* p = PopupNoInternet::getInstance()) p->Hide();
  };
  hooks.LoadSceneWithLoadingScreen = [](const std::string& sceneName, bool autoHideLoading, bool disableAds) {
    if (auto* s = ScreenLoading::getInstance()) s->LoadScene(sceneName, autoHideLoading, disableAds);
  };
  hooks.CheckUpdateVersion = [] { PopupUpdateVersion::CheckShow(nullptr, nullptr); };
}

}  // namespace game
