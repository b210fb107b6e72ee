/*
 * Compares the version code of the build with a remotely configured one and, when the build is
 * older, opens a box that offers the update. CheckShow makes the box on demand and hands both
 * callbacks to Show, which fills the texts and decides whether the Later button appears. Update
 * leaves the box open and goes to the store page, while Later closes it. Showing the box and
 * clicking its buttons are reported as tracking events.
 */
#include "ui/common/PopupUpdateVersion.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/utils/MyUtils.h"
#include "tracking/KravelFirebase_RemoteConfig.h"
#include "tracking/KravelTracking.h"
#include "ui/common/UiLinks.h"
#include "ui/common/UiText.h"
#include "ui/popup/PopupManager.h"

namespace game {

namespace {
std::string Localize(const std::string& key, const std::string& fallback) {
  return UiText::GetLocalizeString(key, fallback, LanguageCategory::Common);
}

// A missing configuration counts as version 0. Any newest_version of 1 or more then opens the box,
// and a min_version_support of 1 or more takes the Later button away.
int VersionCode() {
  auto cfg = BuildConfigs::NullableInstance();
  if (!cfg) {
    engine::Debug::LogError("PopupUpdateVersion: the build configuration \"BuildConfigs\" is missing; version code 0");
    return 0;
  }
  return cfg->GetVersionCode();
}

// The cast gives the null pointer a type, which picks the LogEvent form with text parameters while
// passing none.
void SendEvent(const char* name) { tracking::KravelTracking::LogEvent(name, static_cast<const tracking::KravelTracking::TextParams*>(nullptr)); }
}  // namespace

PopupUpdateVersion* PopupUpdateVersion::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<PopupUpdateVersion>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupUpdateVersion: the template \"") + PATH +
                            "\" could not be instantiated with a PopupUpdateVersion");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void PopupUpdateVersion::CheckShow(std::function<void()> onClickUpdate, std::function<void()> onClickLater) {
  int local = VersionCode();
  int64_t newest = tracking::KravelFirebase_RemoteConfig::GetConfigInt("newest_version", DEFAULT_NEWEST_VERSION);
  engine::Debug::Log(fmt::format("Check version: -local:{0} -newest: {1}", local, newest));
  // Equal versions do not ask: for build 120 a newest_version of 120 opens nothing, while 121
  // opens the box.
  if (local < newest) {
    if (auto* popup = getInstance()) popup->Show(std::move(onClickUpdate), std::move(onClickLater));
  }
}

void PopupUpdateVersion::Show(std::function<void()> onClickUpdate, std::function<void()> onClickLater) {
  MyPopup::Show();
  m_OnClickUpdate = std::move(onClickUpdate);
  m_OnClickLater = std::move(onClickLater);
  std::string msg = Localize("update_version_msg", "A brand-new version is here with exciting improvements!");
  // The localized text serves as the default; a remote update_version_msg takes its place.
  if (m_LbMsg) m_LbMsg->text = tracking::KravelFirebase_RemoteConfig::GetConfigString("update_version_msg", msg);
  if (m_LbTitle) m_LbTitle->text = Localize("update_version_title", "New Update Available!");
  if (m_LbBtnUpdate) m_LbBtnUpdate->text = Localize("update_version_btn_update", "Update Now!");
  if (m_LbBtnLater) m_LbBtnLater->text = Localize("update_version_btn_later", "Later");
  int64_t minSupported = tracking::KravelFirebase_RemoteConfig::GetConfigInt("min_version_support", 0);
  // A build below the minimum cannot put the update off: build 120 loses the Later button at a
  // minimum of 130 and keeps it at 120 or at the default 0.
  if (m_BtnLater) m_BtnLater->gameObject()->SetActive(VersionCode() >= minSupported);
  PopupManager::getInstance()->OnShowPopup(gameObject());
  SendEvent("update_version_show");
}

void PopupUpdateVersion::HidePopup() {
  if (!instance) return;
  instance->Hide();
  // Counterpart of the OnShowPopup call in Show, so the manager is told of the closing as well.
  PopupManager::getInstance()->OnHidePopup(instance->gameObject());
  UiLinks::HideAd_MRECBanner();
}

void PopupUpdateVersion::OnClickUpdate() {
  // The box is not closed in this handler, so it stays up when the store page opens.
  if (m_OnClickUpdate) m_OnClickUpdate();
  SendEvent("update_version_click");
  engine::Application::OpenURL(MyUtils::GetAppstoreURL());
}

void PopupUpdateVersion::OnClickLater() {
  // Hidden before the callback runs, so a popup opened by the callback does not overlap with the
  // closing of this one.
  HidePopup();
  if (m_OnClickLater) m_OnClickLater();
  SendEvent("update_version_cancel");
}

void PopupUpdateVersion::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupUpdateVersion");
  // A missing reference is logged but does not stop the box: the code that uses these four tests
  // them first and goes on without that part.
  if (!m_BtnUpdate) engine::Debug::LogError("PopupUpdateVersion: Btn Update Null");
  if (!m_BtnLater) engine::Debug::LogError("PopupUpdateVersion: Btn Later Null");
  if (!m_LbMsg) engine::Debug::LogError("PopupUpdateVersion: Lb Message Null");
  if (!m_LbTitle) engine::Debug::LogError("PopupUpdateVersion: Lb Title Null");
}

void PopupUpdateVersion::Start() {
  MyPopup::Start();
  engine::Ref<PopupUpdateVersion> self = this;
  if (m_BtnUpdate) m_BtnUpdate->onClick.AddListener([self] {
      // The Ref is tested at the click, so a listener that outlives the box does nothing.
      if (self) self->OnClickUpdate();
    });
  if (m_BtnLater) m_BtnLater->onClick.AddListener([self] {
      if (self) self->OnClickLater();
    });
}

void PopupUpdateVersion::Reflect(engine::TypeBuilder<PopupUpdateVersion>& t) {
  t.Field("m_LbMsg", &PopupUpdateVersion::m_LbMsg)
      .Field("m_LbTitle", &PopupUpdateVersion::m_LbTitle)
      .Field("m_BtnUpdate", &PopupUpdateVersion::m_BtnUpdate)
      .Field("m_BtnLater", &PopupUpdateVersion::m_BtnLater)
      .Field("m_LbBtnUpdate", &PopupUpdateVersion::m_LbBtnUpdate)
      .Field("m_LbBtnLater", &PopupUpdateVersion::m_LbBtnLater);
}

ENGINE_REGISTER(PopupUpdateVersion)

}  // namespace game
