#pragma once
// One option of a choice step: a press on its collider reports the option and
// its code to the step.
#include <functional>
#include <string>

#include "engine/core/Script.h"

namespace game {

class ChooseOptionItem : public engine::Script {
  ENGINE_OBJECT(ChooseOptionItem, engine::Script)
 public:
  std::function<void(ChooseOptionItem*, const std::string&)> m_OnClick;  // set by the step
  bool hasAds = true;                                                    // a rewarded video first
  std::string namecode;                                                  // the chosen path

  void OnMouseDown() override;

  static void Reflect(engine::TypeBuilder<ChooseOptionItem>& t);
};

}  // namespace game
