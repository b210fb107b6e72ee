/*
 * Describes the test ad screens to the engine, listing fields and methods under text names. The
 * shared helpers build on each other: banners use the label and id alone, and full-screen ads add
 * the close button and Hide.
 */
#include "tracking/MyTestAd.h"

#include "engine/core/Serialize.h"

namespace tracking {

namespace {
// A template because each screen is its own base instantiation, with no common non-template type
// to describe.
template <typename T>
void ReflectScreen(engine::TypeBuilder<T>& t) {
  t.Field("m_LbAdID", &T::m_LbAdID).Field("m_AdID", &T::m_AdID);
}
template <typename T>
void ReflectFullScreen(engine::TypeBuilder<T>& t) {
  ReflectScreen(t);
  // Hide is the ad's own override: it answers true for app-open and interstitial ads, but only
  // hides a rewarded video.
  t.Field("m_BtnClose", &T::m_BtnClose).Method("Hide", &T::Hide);
}
}  // namespace

void MyTestAd_AppOpen::Reflect(engine::TypeBuilder<MyTestAd_AppOpen>& t) { ReflectFullScreen(t); }
void MyTestAd_Interstitial::Reflect(engine::TypeBuilder<MyTestAd_Interstitial>& t) { ReflectFullScreen(t); }
void MyTestAd_RewardedVideo::Reflect(engine::TypeBuilder<MyTestAd_RewardedVideo>& t) {
  ReflectFullScreen(t);
  // These two give the rewarded video's answer: claim passes true, skip passes false.
  t.Method("OnClickClaimReward", &MyTestAd_RewardedVideo::OnClickClaimReward)
      .Method("OnClickSkipAd", &MyTestAd_RewardedVideo::OnClickSkipAd);
}
void MyTestAd_BannerTop::Reflect(engine::TypeBuilder<MyTestAd_BannerTop>& t) { ReflectScreen(t); }
void MyTestAd_BannerBottom::Reflect(engine::TypeBuilder<MyTestAd_BannerBottom>& t) { ReflectScreen(t); }
void MyTestAd_MRECBannerTop::Reflect(engine::TypeBuilder<MyTestAd_MRECBannerTop>& t) { ReflectScreen(t); }
void MyTestAd_MRECBannerBottom::Reflect(engine::TypeBuilder<MyTestAd_MRECBannerBottom>& t) { ReflectScreen(t); }

ENGINE_REGISTER(MyTestAd_AppOpen)
ENGINE_REGISTER(MyTestAd_Interstitial)
ENGINE_REGISTER(MyTestAd_RewardedVideo)
ENGINE_REGISTER(MyTestAd_BannerTop)
ENGINE_REGISTER(MyTestAd_BannerBottom)
ENGINE_REGISTER(MyTestAd_MRECBannerTop)
ENGINE_REGISTER(MyTestAd_MRECBannerBottom)

}  // namespace tracking
