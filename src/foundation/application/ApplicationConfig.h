#pragma once
// Static environment and feature flags of the run.
namespace game {

enum class GameEnv { Test = 0, Product = 1, Staging = 2, Cheat = 3 };

class ApplicationConfig {
 public:
  static inline int MAX_LEVEL = 96;
  static inline bool TEST_MODE = false;
  static inline bool SHOW_LOG = false;
  static inline GameEnv m_GameEnv = GameEnv::Product;
  static inline bool SHOW_FPS = false;
  static inline bool ENABLE_ALL_FEATURES = false;
  static inline bool TEST_SHOP_ITEM = false;
  static inline bool USE_ASSET_BUNDLE = false;
  static inline bool TEST_ASSETBUNDLE_LOCAL = false;
  static inline bool CHEAT_MODE = false;
  static inline bool USE_SERVER_TIME = false;
  static inline bool ENABLE_APPSFLYER = true;
  static inline bool SKIP_ADS = false;
  static constexpr const char* INFINITY_SYNTAX = "\u221e";

  // TEST_MODE and SHOW_LOG follow whether the environment is Test.
  static void UpdateENV() { TEST_MODE = SHOW_LOG = (m_GameEnv == GameEnv::Test); }
  static void SwitchEnv(GameEnv env) {
    m_GameEnv = env;
    UpdateENV();
  }
  static void ShowLog(bool on) { SHOW_LOG = on; }
  // Back to the start-of-run values (tests).
  static void Reset();
};

}  // namespace game
