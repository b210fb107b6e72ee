#include "ui/common/InterfaceHooksSetup.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/sound/SoundManager.h"
#include "sdk/core/ForceUpdate.h"
#include "sdk/core/Kernel.h"
#include "tracking/KravelAdsManager.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupNoInternet.h"
#include "ui/common/PopupScreenTransition.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/ScreenLoading.h"
#include "ui/common/Toast.h"
#include "ui/common/UiLinks.h"
#include "ui/home/HomeLevelItem.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/level/LevelTemplateModel.h"
#include "ui/level/PopupInfoLevel.h"

namespace game {

using tracking::KravelAdsManager;

namespace {

void ShowToast(const std::string& text, float seconds) {
  if (auto* t = Toast::getInstance()) t->showToast(text, seconds);
}

// The foundation's covers: transition, loading popup, no-internet dialog,
// loading screen, update check; and the scene loader's interstitial.
void ConnectFoundation() {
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
  hooks.ShowLoading = [](const std::string& msg) { PopupLoading::Show(msg); };
  hooks.HideLoading = [] { PopupLoading::Hide(); };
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
  MySceneManager::s_ShowInterstitial = [](const std::string& placement, std::function<void()> action,
                                          bool showAdBreakPopup) {
    KravelAdsManager::ShowAd_Interstitial(placement, std::move(action), showAdBreakPopup);
  };
}

// The ads front's popups: the loading blocker around app-open and rewarded
// requests, the countdown before an interstitial and its toast.
void ConnectAdsFront() {
  KravelAdsManager::showLoading = [](const std::string& text, float seconds) {
    PopupLoading::ShowWithDelay(text, seconds);
  };
  KravelAdsManager::hideLoading = [] { PopupLoading::Hide(); };
  KravelAdsManager::showAdBreak = [](std::function<void()> onCountFinish) {
    if (auto* p = PopupAdBreak::getInstance()) {
      p->Show(std::move(onCountFinish));
    } else if (onCountFinish) {
      onCountFinish();  // without its countdown the interstitial is asked for at once
    }
  };
  KravelAdsManager::showToast = ShowToast;
}

// What the popups ask outside the interface: the ads front, the sound cues
// and the scene loader.
void ConnectUiLinks() {
  UiLinks::rewardedVideo = [](const std::string& itemId, const std::string& itemType, const std::string& placement,
                              UiLinks::RewardAction reward) {
    KravelAdsManager::ShowAd_RewardedVideo(itemId, itemType, placement, std::move(reward));
  };
  UiLinks::showMRECBanner = [] { KravelAdsManager::ShowAd_MRECBanner(); };
  UiLinks::hideMRECBanner = [] { KravelAdsManager::HideAd_MRECBanner(); };
  UiLinks::playSound = [](UiSound cue) {
    SoundConfig* sounds = SoundConfig::getInstance();
    if (!sounds) return;
    switch (cue) {
      case UiSound::Click:
        sounds->PlaySoundClick();
        break;
      case UiSound::Popup:
        sounds->PlaySoundPopup();
        break;
      case UiSound::Close:
        sounds->PlaySoundClose();
        break;
      case UiSound::MusicHome:
        sounds->PlayMusicHome();
        break;
      case UiSound::CoinCollect:
        sounds->PlaySoundCoinCollect();
        break;
    }
  };
  UiLinks::pauseSounds = [] {
    if (auto* m = SoundManager::getInstance()) m->PauseSetting();
  };
  UiLinks::unpauseSounds = [] {
    if (auto* m = SoundManager::getInstance()) m->UnPauseSetting();
  };
  UiLinks::updateSoundMusicSetup = [] { SoundManager::UpdateSoundMusicSetup(); };
  UiLinks::loadScene = [](const std::string& scene, bool showLoading, bool showInter, const std::string& interName) {
    MySceneManager::LoadScene(scene, showLoading, showInter, interName);
  };
}

// The home book: an unlocked tile opens the level's info card, a locked one
// shows a toast.
void ConnectHomeBook() {
  HomePageLevelItem::s_ShowLevelInfo = [](int level, std::shared_ptr<LevelTemplate> entry) {
    PopupInfoLevel* card = PopupInfoLevel::getInstance();
    if (!card) return;  // the card's template is missing; getInstance said so
    engine::Component* model = nullptr;
    if (entry) {
      LevelTemplateModel* m = LevelTemplateModel::On(card->gameObject());
      m->Load(*entry);
      model = m;
    }
    card->level = level;
    card->m_LvModel = model;
    card->LoadInfoLv(level, model);
    card->Show();
  };
  HomeLevelItem::s_ShowToast = ShowToast;
}

// The SDK's forced update through the interface's update popup. The popup
// opens the store page itself, so its update button only lets the forced
// update decide whether the popup is left; its "later" button is the forced
// update's close button. `open` keeps the two ways out (the popup's own
// "later", the forced update's hide) from closing the popup twice.
void ConnectForceUpdate() {
  static engine::DelegateHandle shown, hidden;
  sdk::ForceUpdate::PopupShown.Remove(shown);
  sdk::ForceUpdate::PopupHidden.Remove(hidden);
  auto open = std::make_shared<bool>(false);
  shown = sdk::ForceUpdate::PopupShown.Add([open](sdk::ForceUpdate* update, bool showClose) {
    PopupUpdateVersion* popup = PopupUpdateVersion::getInstance();
    if (!popup) return;  // the popup's template is missing; getInstance said so
    engine::Ref<sdk::ForceUpdate> ref(update);
    *open = true;
    popup->Show(
        [ref] {
          if (ref) ref->LeaveOnUpdate();
        },
        [ref, open] {
          *open = false;  // the popup has hidden itself
          if (ref) ref->OnCloseClick();
        });
    if (popup->m_BtnLater) popup->m_BtnLater->gameObject()->SetActive(showClose);
  });
  hidden = sdk::ForceUpdate::PopupHidden.Add([open](sdk::ForceUpdate*) {
    if (!*open) return;
    *open = false;
    PopupUpdateVersion::HidePopup();
  });
}

// The SDK's no-internet panel asks the game to pause while it shows.
void ConnectSdkPause() {
  static engine::DelegateHandle handle;
  sdk::Kernel::NeedPauseGame.Remove(handle);
  handle = sdk::Kernel::NeedPauseGame.Add([](bool pause) {
    GameSceneLink* game = GameSceneLink::Current();
    if (!game) return;  // outside the game scene there is no game clock to stop
    if (pause)
      game->DoPauseGame();
    else
      game->DoResumeGame();
  });
}

}  // namespace

void ConnectInterfaceHooks() {
  ConnectFoundation();
  ConnectAdsFront();
  ConnectUiLinks();
  ConnectHomeBook();
  ConnectForceUpdate();
  ConnectSdkPause();
}

}  // namespace game
