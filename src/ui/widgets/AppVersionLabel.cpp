/*
 * Composes the version text and puts it in a label. Start empties the label and schedules
 * UpdateVersionInfo, which calls Compose; that reads the environment, the application version and
 * the build number, and in test mode the build configuration too. An exception from Compose ends
 * as a logged warning.
 */
#include "ui/widgets/AppVersionLabel.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/utils/CallFuncDelay.h"
#include "ui/common/KravelBuildInfo.h"

namespace game {

namespace {
const char* EnvName(GameEnv env) {
  switch (env) {
    case GameEnv::Test: return "Test";
    case GameEnv::Product: return "Product";
    case GameEnv::Staging: return "Staging";
    case GameEnv::Cheat: return "Cheat";
  }
  // Reached by a value that none of the cases name; it is labelled as Product.
  return "Product";
}
}  // namespace

std::string AppVersionLabel::Compose() {
  const std::string env = EnvName(ApplicationConfig::m_GameEnv);
  const std::string version = engine::Application::version + GetBuildNum::GetIOSBuildNum();
  if (!ApplicationConfig::TEST_MODE) return version + "-" + env;
  auto cfg = BuildConfigs::NullableInstance();
  if (!cfg) throw std::runtime_error("the build configuration \"BuildConfigs\" is missing");
  return "Version " + env + "-" + version + "." + std::to_string(cfg->CONFIG_VERSION) + " Date:" +
         KravelBuildInfo::BUILD_TIME;
}

void AppVersionLabel::Start() {
  if (!text) text = GetComponent<engine::Text>();
  if (text) text->text.clear();
  engine::Ref<AppVersionLabel> self = this;
  CallFuncDelay::CallFunc(0.25f, true, [self] {
    if (self) self->UpdateVersionInfo();
  });
}

void AppVersionLabel::UpdateVersionInfo() {
  if (!text) return;
  try {
    text->text = Compose();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("AppVersionLabel: the version text is left as it is: ") + e.what());
  }
}

void AppVersionLabel::Reflect(engine::TypeBuilder<AppVersionLabel>& t) { t.Field("text", &AppVersionLabel::text); }

ENGINE_REGISTER(AppVersionLabel)

}  // namespace game
