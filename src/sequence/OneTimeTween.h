#pragma once
// A step action that starts its list once (optionally skipping its first run)
// and then tells a watching gate it is spent.
#include <functional>
#include <vector>

#include "sequence/CheckTweenCondition.h"

namespace game {

class OneTimeTween : public TweenEventModel, public ConditionSource {
  ENGINE_OBJECT(OneTimeTween, TweenEventModel)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_TweenModel;
  bool m_IsSkipFirstTime = false;
  bool m_IsUsed = false;
  std::function<void(bool)> Available;  // installed by a gate

  void PlayAction() override;
  void AssignConditionReport(std::function<void(bool)> report) override { Available = std::move(report); }

  static void Reflect(engine::TypeBuilder<OneTimeTween>& t);
};

}  // namespace game
