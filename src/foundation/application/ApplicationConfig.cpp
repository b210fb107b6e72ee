/*
 * Puts the shared static flags back to the values their in-class initialisers give them, with the
 * environment at Product.
 */
#include "foundation/application/ApplicationConfig.h"

namespace game {

void ApplicationConfig::Reset() {
  MAX_LEVEL = 96;
  TEST_MODE = SHOW_LOG = SHOW_FPS = false;
  m_GameEnv = GameEnv::Product;
  ENABLE_ALL_FEATURES = TEST_SHOP_ITEM = USE_ASSET_BUNDLE = TEST_ASSETBUNDLE_LOCAL = false;
  CHEAT_MODE = USE_SERVER_TIME = SKIP_ADS = false;
  ENABLE_APPSFLYER = true;
}

}  // namespace game
