#pragma once
// A step action that switches tap items on or off (a tap item reacts only
// while its ACTIVE is set).
#include <vector>

#include "sequence/ClickObject.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetActiveClickObjectItem : public TweenEventModel {
  ENGINE_OBJECT(SetActiveClickObjectItem, TweenEventModel)
 public:
  engine::Ref<ClickObjectItem> m_ClickObjectItem;
  std::vector<engine::Ref<ClickObjectItem>> m_ClickObjectItems;
  bool m_Active = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetActiveClickObjectItem>& t);
};

}  // namespace game
