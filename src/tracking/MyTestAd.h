#pragma once
// Simulated ad screens for trying the game's ad flows without an ad network:
// three full-screen ads (app-open, interstitial, rewarded video) whose close
// button appears after a while, and four banner placements. Each exists once
// and is made from "Prefabs/UI/Ads/" + its class name. The label reads
// "Ad ID: " + the ad id. A full-screen ad's callback runs once per show.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"
#include "foundation/application/SingletonObject.h"

namespace tracking {

template <typename T>
class MyTestAdScreen : public game::SingletonObject<T> {
 public:
  engine::Ref<engine::Text> m_LbAdID;
  std::string m_AdID;

  // The screen, made from its template on first use (null, with an error
  // line, when the template cannot be used).
  static T* getInstance() {
    return game::SingletonObject<T>::getInstance(std::string("Prefabs/UI/Ads/") + T::kName, T::kName);
  }

 protected:
  void ShowWithId(const std::string& adID) {
    m_AdID = adID;
    this->gameObject()->SetActive(true);
    if (m_LbAdID) m_LbAdID->text = "Ad ID: " + adID;
  }
};

// A full-screen ad: the close button shows `CloseDelay()` real seconds after
// the ad.
template <typename T>
class MyTestAdFullScreen : public MyTestAdScreen<T> {
 public:
  engine::Ref<engine::GameObject> m_BtnClose;
  std::function<void(bool)> m_Callback;

  void Show(const std::string& adID, std::function<void(bool)> callback) {
    m_Callback = std::move(callback);
    this->ShowWithId(adID);
    if (m_BtnClose) m_BtnClose->SetActive(false);
    if (m_CloseRoutine) this->StopCoroutine(m_CloseRoutine);
    m_CloseRoutine = this->StartCoroutine(ShowCloseLater(static_cast<T*>(this)->CloseDelay()));
  }

 protected:
  // Hides the screen and hands `result` to the callback of this show.
  void Finish(bool result) {
    game::SingletonObject<T>::Hide();
    if (auto cb = std::exchange(m_Callback, nullptr)) cb(result);
  }

 private:
  engine::Routine ShowCloseLater(float seconds) {
    co_await engine::RealSeconds{seconds};
    m_CloseRoutine = {};
    if (m_BtnClose) m_BtnClose->SetActive(true);
  }
  engine::Coroutine m_CloseRoutine;
};

class MyTestAd_AppOpen : public MyTestAdFullScreen<MyTestAd_AppOpen> {
  ENGINE_OBJECT(MyTestAd_AppOpen, engine::Script)
 public:
  static constexpr const char* kName = "MyTestAd_AppOpen";
  float CloseDelay() const { return 1; }
  // Hides the ad and answers true.
  void Hide() override { Finish(true); }
  static void Reflect(engine::TypeBuilder<MyTestAd_AppOpen>& t);
};

class MyTestAd_Interstitial : public MyTestAdFullScreen<MyTestAd_Interstitial> {
  ENGINE_OBJECT(MyTestAd_Interstitial, engine::Script)
 public:
  static constexpr const char* kName = "MyTestAd_Interstitial";
  float CloseDelay() const { return 5; }
  void Hide() override { Finish(true); }
  static void Reflect(engine::TypeBuilder<MyTestAd_Interstitial>& t);
};

class MyTestAd_RewardedVideo : public MyTestAdFullScreen<MyTestAd_RewardedVideo> {
  ENGINE_OBJECT(MyTestAd_RewardedVideo, engine::Script)
 public:
  static constexpr const char* kName = "MyTestAd_RewardedVideo";
  float CloseDelay() const { return 5; }
  void OnClickClaimReward() { Finish(true); }
  void OnClickSkipAd() { Finish(false); }
  // Only hides; the callback keeps waiting for a claim or a skip.
  void Hide() override { SingletonObject::Hide(); }
  static void Reflect(engine::TypeBuilder<MyTestAd_RewardedVideo>& t);
};

// A banner placement: shown with its ad id, hidden by the manager's Hide.
template <typename T>
class MyTestAdBanner : public MyTestAdScreen<T> {
 public:
  void Show(const std::string& adID) { this->ShowWithId(adID); }
};

#define TRACKING_TEST_AD_BANNER(Name)                       \
  class Name : public MyTestAdBanner<Name> {                \
    ENGINE_OBJECT(Name, engine::Script)                     \
   public:                                                  \
    static constexpr const char* kName = #Name;             \
    static void Reflect(engine::TypeBuilder<Name>& t);      \
  };
TRACKING_TEST_AD_BANNER(MyTestAd_BannerTop)
TRACKING_TEST_AD_BANNER(MyTestAd_BannerBottom)
TRACKING_TEST_AD_BANNER(MyTestAd_MRECBannerTop)
TRACKING_TEST_AD_BANNER(MyTestAd_MRECBannerBottom)
#undef TRACKING_TEST_AD_BANNER

}  // namespace tracking
