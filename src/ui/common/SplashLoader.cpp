/*
 * Reads the configured splash and logo names, and runs a logo's skeletal animation with an action
 * at its end. LogoAnim subscribes once to the animation state's Complete event in Start; ShowAnim
 * stores the action, and HandleEvent takes it out and runs it. ShowAnimAndRepeat builds on this by
 * storing an action that starts the loop.
 */
#include "ui/common/SplashLoader.h"

#include "engine/core/Serialize.h"
#include "foundation/data/DBHelper.h"
#include "engine/skeleton/SkeletonHost.h"

namespace game {

// ---- SplashLoader -------------------------------------------------------------

void SplashLoader::Start() { UpdateUI(); }

// Runs at Start and again from ScreenLoading::LoadScene, so a load picks up configuration values
// that changed in between. Only the names are stored; no image is touched.
void SplashLoader::UpdateUI() {
  m_SplashImgName = DBHelper::GetConfigString("splash_img", "");
  m_LogoImgName = DBHelper::GetConfigString("logo_img", "");
}

void SplashLoader::Reflect(engine::TypeBuilder<SplashLoader>& t) {
  t.Field("imgSplash", &SplashLoader::imgSplash).Field("imgLogo", &SplashLoader::imgLogo).Method("UpdateUI", &SplashLoader::UpdateUI);
}

ENGINE_REGISTER(SplashLoader)

// ---- LogoAnim -----------------------------------------------------------------

void LogoAnim::Start() {
  if (!skelGraphic || !skelGraphic->AnimationState()) return;
  // The state is remembered so that OnDestroy can tell whether the skeleton still uses the one
  // subscribed to.
  m_SubscribedState = skelGraphic->AnimationState();
  engine::Ref<LogoAnim> self = this;
  m_Complete = m_SubscribedState->Complete.Add([self](engine::spine::TrackEntry* e) {
    if (self) self->HandleEvent(e);
  });
}

void LogoAnim::OnDestroy() {
  // The plain pointer is compared with the skeleton's present state before it is used; if the
  // skeleton is gone or has another state, it is not dereferenced.
  if (m_SubscribedState && skelGraphic && skelGraphic->AnimationState() == m_SubscribedState)
    m_SubscribedState->Complete.Remove(m_Complete);
}

void LogoAnim::ShowAnim(const std::string& animName, std::function<void()> onFinish) {
  // Replaces an action still waiting from an earlier animation, which then never runs.
  OnAnimFinish = std::move(onFinish);
  if (!skelGraphic || !skelGraphic->AnimationState()) return;
  skelGraphic->AnimationState()->SetAnimation(0, animName, false);
  // A zero time step applies the new animation's first pose without advancing it.
  skelGraphic->SkeletonHost::Update(0);
}

void LogoAnim::HandleEvent(engine::spine::TrackEntry*) {
  // Taken out first: the action may set a new one.
  auto action = std::move(OnAnimFinish);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
  // the call so that an action set by the call survives.
  OnAnimFinish = nullptr;
  if (action) action();
}

void LogoAnim::SetRepeatAnim(const std::string& animName) {
  if (skelGraphic && skelGraphic->AnimationState()) {
    if (auto entry = skelGraphic->AnimationState()->SetAnimation(0, animName, true)) entry->MixDuration = 0;
    skelGraphic->SkeletonHost::Update(0);
  }
  // A looping animation raises Complete at the end of each pass; with no action stored, those
  // events do nothing.
  OnAnimFinish = nullptr;
}

void LogoAnim::ShowAnimAndRepeat(const std::string& firstAnim, const std::string& nextAnim) {
  engine::Ref<LogoAnim> self = this;
  ShowAnim(firstAnim, [self, nextAnim] {
    if (self) self->SetRepeatAnim(nextAnim);
  });
}

void LogoAnim::Reflect(engine::TypeBuilder<LogoAnim>& t) {
  // The cast picks the one-argument overload, which plays without an end action.
  t.Field("skelGraphic", &LogoAnim::skelGraphic)
      .Method("ShowAnim", static_cast<void (LogoAnim::*)(const std::string&)>(&LogoAnim::ShowAnim));
}

ENGINE_REGISTER(LogoAnim)

}  // namespace game
