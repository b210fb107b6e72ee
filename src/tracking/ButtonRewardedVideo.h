#pragma once
// A watch-ad button that shows its active look while a rewarded video is
// ready and its inactive look otherwise, refreshed when it is enabled, when
// it starts and on the bus notification "OnRewardedVideoStateChange".
#include <memory>

#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace tracking {

class ButtonRewardedVideo : public engine::Script {
  ENGINE_OBJECT(ButtonRewardedVideo, engine::Script)
 public:
  engine::Ref<engine::Image> m_ImgCurrent;
  // Replaced at wake by the image's own sprite.
  std::shared_ptr<engine::Sprite> m_SpriteBtnActive;
  std::shared_ptr<engine::Sprite> m_SpriteBtnInActive;

  // The bus handler.
  void OnRewardedVideoStateChange();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  static void Reflect(engine::TypeBuilder<ButtonRewardedVideo>& t);

 private:
  void Refresh();
};

}  // namespace tracking
