/*
 * Smooths the unscaled frame time every frame, turns it into a frame rate, rates that against the
 * target and writes the labels. COLLECTING gates both the rating and the label updates, while the
 * smoothing runs regardless, so a usable value is ready when collecting starts. Showing the
 * overlay depends on SHOW_FPS; hiding it does not.
 */
#include "ui/test/MyMiniProfiler.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

MyMiniProfiler* MyMiniProfiler::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<MyMiniProfiler>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // Awake on the new copy is what fills instance. If it is still null here, the template carried
  // no MyMiniProfiler, and the copy is destroyed instead of being left in the scene.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("MyMiniProfiler: the template \"") + PATH +
                            "\" could not be instantiated with a MyMiniProfiler");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void MyMiniProfiler::Awake() {
  // A second copy removes itself and returns early, so the first one stays the shared instance.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("MyMiniProfiler");
}

void MyMiniProfiler::Start() {
  if (!ApplicationConfig::SHOW_FPS) Hide();
}

void MyMiniProfiler::Update() {
  // The smoothing follows the engine's own: a fifth of the way each frame.
  float dt = engine::Time::unscaledDeltaTime;
  // The first positive frame time is taken whole, so the average does not have to climb from 0.
  // After that, 0.016 s followed by a 0.036 s frame gives 0.016 + 0.020 * 0.2 = 0.020 s, or 50
  // frames per second instead of 62.5. A zero frame time changes nothing.
  if (dt > 0) m_SmoothDelta = m_SmoothDelta > 0 ? m_SmoothDelta + (dt - m_SmoothDelta) * 0.2f : dt;
  UpdateFPS();
}

void MyMiniProfiler::UpdateFPS() {
  // The last test also protects the division below, since the smoothed time is 0 until a frame
  // time has been measured.
  if (!COLLECTING || engine::Time::timeScale == 0 || m_SmoothDelta <= 0) return;
  RateFPS(1 / m_SmoothDelta);
}

void MyMiniProfiler::RateFPS(float fps) {
  m_CurFPS = fps;
  int target = engine::Application::targetFrameRate;
  // With a target of 60, a rate of 30 gives 0.5 and is Bad, 40 gives 0.67 and is Warning, 50 gives
  // 0.83 and is Medium, and 55 gives 0.92 and is Good. A target of zero or less has nothing to
  // compare with, so the ratio is 1 and the frame counts as Good.
  float ratio = target > 0 ? fps / static_cast<float>(target) : 1;
  if (ratio <= 0.5f) {
    m_Status = FPSStatus::Bad;
    m_ColorFPS = colorBad;
    ++m_CountLowFPS;
  } else if (ratio <= 0.7f) {
    m_Status = FPSStatus::Warning;
    m_ColorFPS = colorWarning;
    ++m_CountWarningFPS;
  } else if (ratio <= 0.85f) {
    m_Status = FPSStatus::Medium;
    m_ColorFPS = colorMedium;
  } else {
    m_Status = FPSStatus::Good;
    m_ColorFPS = colorGood;
  }
  UpdateUI();
}

void MyMiniProfiler::UpdateUI() {
  if (!COLLECTING) return;
  if (m_LbFPS) {
    m_LbFPS->text = NumberHelper::FPSToStringScientific(static_cast<int>(m_CurFPS), engine::Application::targetFrameRate);
    m_LbFPS->color = m_ColorFPS;
  }
  if (m_LbCountLow) m_LbCountLow->text = std::to_string(m_CountLowFPS);
  if (m_LbCountWarning) m_LbCountWarning->text = std::to_string(m_CountWarningFPS);
}

void MyMiniProfiler::Show() {
  if (!ApplicationConfig::SHOW_FPS) return;
  if (m_UIInfo) m_UIInfo->SetActive(true);
  COLLECTING = true;
}

void MyMiniProfiler::Hide() {
  if (m_UIInfo) m_UIInfo->SetActive(false);
  COLLECTING = false;
}

void MyMiniProfiler::StartCollectData() {
  m_CountLowFPS = m_CountWarningFPS = 0;
  // Collecting must be on before UpdateUI, which otherwise returns at once and leaves the old
  // counts on the labels.
  COLLECTING = true;
  UpdateUI();
  Show();
}

void MyMiniProfiler::Reflect(engine::TypeBuilder<MyMiniProfiler>& t) {
  t.Field("colorGood", &MyMiniProfiler::colorGood)
      .Field("colorMedium", &MyMiniProfiler::colorMedium)
      .Field("colorWarning", &MyMiniProfiler::colorWarning)
      .Field("colorBad", &MyMiniProfiler::colorBad)
      .Field("m_LbFPS", &MyMiniProfiler::m_LbFPS)
      .Field("m_LbCountLow", &MyMiniProfiler::m_LbCountLow)
      .Field("m_LbCountWarning", &MyMiniProfiler::m_LbCountWarning)
      .Field("m_UIInfo", &MyMiniProfiler::m_UIInfo)
      .Method("Show", &MyMiniProfiler::Show)
      .Method("Hide", &MyMiniProfiler::Hide)
      .Method("StartCollectData", &MyMiniProfiler::StartCollectData)
      .Method("EndCollectData", &MyMiniProfiler::EndCollectData);
}

ENGINE_REGISTER(MyMiniProfiler)

}  // namespace game
