/*
 * Forwards two panel handlers to LocalNotificationMgr, passing true in both calls; the class keeps
 * no state of its own.
 */
#include "ui/test/UITestLocalNotification.h"

#include "engine/core/Serialize.h"
#include "foundation/application/LocalNotificationMgr.h"

namespace game {

void UITestLocalNotification::OnClick_Noti_FirstSession() { LocalNotificationMgr::SendFirstSessionNotifications(true); }
void UITestLocalNotification::OnClick_Noti_SessionStart() { LocalNotificationMgr::SendNotiSessionStart(true); }

void UITestLocalNotification::Reflect(engine::TypeBuilder<UITestLocalNotification>& t) {
  // The handlers are registered by name, so a reference stored as text depends on these strings
  // staying the same.
  t.Method("OnClick_Noti_FirstSession", &UITestLocalNotification::OnClick_Noti_FirstSession)
      .Method("OnClick_Noti_SessionStart", &UITestLocalNotification::OnClick_Noti_SessionStart);
}

ENGINE_REGISTER(UITestLocalNotification)

}  // namespace game
