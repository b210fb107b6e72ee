/*
 * Gives a flying icon its picture, either looked up through GameUtils or handed in by the caller;
 * with no imgIcon assigned both loads do nothing, so callers check the result themselves.
 */
#include "ui/common/CoinMoveFxImage.h"

#include "engine/core/Serialize.h"
#include "foundation/utils/GameUtils.h"

namespace game {

void CoinMoveFxImage::LoadImage(const std::string& fileName, const std::string& path) {
  if (imgIcon) imgIcon->sprite = GameUtils::LoadImage(fileName, path);
}

void CoinMoveFxImage::LoadImage(const std::shared_ptr<engine::Sprite>& avatar) {
  if (imgIcon) imgIcon->sprite = avatar;
}

void CoinMoveFxImage::Reflect(engine::TypeBuilder<CoinMoveFxImage>& t) {
  t.Field("imgIcon", &CoinMoveFxImage::imgIcon).Field("coinMoveFX", &CoinMoveFxImage::coinMoveFX);
}

ENGINE_REGISTER(CoinMoveFxImage)

}  // namespace game
