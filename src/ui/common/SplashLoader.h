#pragma once
// The splash and logo images of the loading screen, and a logo that plays a
// named skeletal animation once, optionally followed by a looping one.
#include <functional>
#include <string>

#include "engine/core/Script.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"

namespace game {

class SplashLoader : public engine::Script {
  ENGINE_OBJECT(SplashLoader, engine::Script)
 public:
  engine::Ref<engine::Image> imgSplash, imgLogo;
  // The configured image names; read, while the images stay those of the
  // template.
  std::string m_SplashImgName, m_LogoImgName;

  void Start() override;
  // Reads the game-configuration values "splash_img" and "logo_img".
  void UpdateUI();

  static void Reflect(engine::TypeBuilder<SplashLoader>& t);
};

class LogoAnim : public engine::Script {
  ENGINE_OBJECT(LogoAnim, engine::Script)
 public:
  engine::Ref<engine::SkeletonGraphic> skelGraphic;
  std::function<void()> OnAnimFinish;  // runs once when the played animation completes

  void Start() override;
  void OnDestroy() override;
  // Plays `animName` once on track 0, its first pose at once.
  void ShowAnim(const std::string& animName, std::function<void()> onFinish);
  void ShowAnim(const std::string& animName) { ShowAnim(animName, nullptr); }
  void HandleEvent(engine::spine::TrackEntry* trackEntry);
  // Loops `animName` on track 0 without blending from the previous one.
  void SetRepeatAnim(const std::string& animName);
  // Plays `firstAnim` once, then loops `nextAnim`.
  void ShowAnimAndRepeat(const std::string& firstAnim, const std::string& nextAnim);

  static void Reflect(engine::TypeBuilder<LogoAnim>& t);

 private:
  engine::DelegateHandle m_Complete;
  engine::spine::AnimationState* m_SubscribedState = nullptr;
};

}  // namespace game
