#pragma once
// The frame-rate overlay of test mode: while collecting, each frame rates the
// smoothed frame rate against the target (at most 50 % Bad, 70 % Warning,
// 85 % Medium, else Good), counts the Bad and Warning frames and shows the
// rate in the status colour. One instance, kept across scene changes.
#include <cstdint>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

class MyMiniProfiler : public engine::Script {
  ENGINE_OBJECT(MyMiniProfiler, engine::Script)
 public:
  enum class FPSStatus { Good = 0, Medium = 1, Warning = 2, Bad = 3 };
  static constexpr const char* PATH = "Prefabs/Utils/MyMiniProfiler";
  static inline engine::Ref<MyMiniProfiler> instance;

  engine::Color colorGood{0, 1, 0, 1};
  engine::Color colorMedium{1, 1, 1, 1};
  engine::Color colorWarning{1, 0.92156863f, 0.015686275f, 1};
  engine::Color colorBad{1, 0, 0, 1};
  bool COLLECTING = false;
  engine::Color m_ColorFPS{0, 1, 0, 1};
  float m_CurFPS = 0;
  int32_t m_CountLowFPS = 0, m_CountWarningFPS = 0;
  engine::Ref<engine::Text> m_LbFPS, m_LbCountLow, m_LbCountWarning;
  engine::Ref<engine::GameObject> m_UIInfo;
  FPSStatus m_Status = FPSStatus::Good;

  // The kept instance, else one in the loaded scenes, else a copy of the
  // template (null, with an error line, when it cannot be made).
  static MyMiniProfiler* getInstance();

  // With SHOW_FPS on: the overlay on and collecting.
  void Show();
  // The overlay off, collecting off.
  void Hide();
  // Both counters 0, collecting on, labels refreshed, then Show.
  void StartCollectData();
  void EndCollectData() { COLLECTING = false; }
  // The labels (only while collecting).
  void UpdateUI();
  // Rates this frame (while collecting, the game not paused and a frame
  // time known).
  void UpdateFPS();
  // Rates a measured frame rate against the target frame rate: status,
  // colour and counters, then the labels.
  void RateFPS(float fps);
  // The frame time smoothed over recent frames (unscaled seconds; 0 before
  // the first frame).
  float smoothDeltaTime() const { return m_SmoothDelta; }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<MyMiniProfiler>& t);

 private:
  float m_SmoothDelta = 0;
};

ENGINE_ENUM(MyMiniProfiler::FPSStatus, {MyMiniProfiler::FPSStatus::Good, "Good"},
            {MyMiniProfiler::FPSStatus::Medium, "Medium"}, {MyMiniProfiler::FPSStatus::Warning, "Warning"},
            {MyMiniProfiler::FPSStatus::Bad, "Bad"})

}  // namespace game
