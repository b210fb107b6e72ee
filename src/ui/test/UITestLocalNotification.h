#pragma once
// The local-notification sub-panel of the test panel: schedules the
// first-session notifications or the session-start reminders at once.
#include "engine/core/Script.h"

namespace game {

class UITestLocalNotification : public engine::Script {
  ENGINE_OBJECT(UITestLocalNotification, engine::Script)
 public:
  void OnClick_Noti_FirstSession();
  void OnClick_Noti_SessionStart();

  static void Reflect(engine::TypeBuilder<UITestLocalNotification>& t);
};

}  // namespace game
