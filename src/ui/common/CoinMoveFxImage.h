#pragma once
// The image of one flying reward icon, set from a packaged sprite or a given
// sprite.
#include <memory>
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace game {

class CoinMoveFxImage : public engine::Script {
  ENGINE_OBJECT(CoinMoveFxImage, engine::Script)
 public:
  engine::Ref<engine::Image> imgIcon;
  // The reward flight this icon belongs to.
  engine::Ref<engine::Script> coinMoveFX;

  // The packaged sprite at `path` (a bundle's `fileName` when bundles are on).
  void LoadImage(const std::string& fileName, const std::string& path);
  void LoadImage(const std::shared_ptr<engine::Sprite>& avatar);

  static void Reflect(engine::TypeBuilder<CoinMoveFxImage>& t);
};

}  // namespace game
