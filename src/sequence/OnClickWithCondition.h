#pragma once
// A tappable switch: each press flips m_Activate, reports it to a watching
// gate and starts the activate or the deactivate holder's actions (inactive
// ones included).
#include <functional>
#include <vector>

#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/TweenEventModel.h"

namespace game {

class OnClickWithCondition : public engine::Script, public ConditionSource {
  ENGINE_OBJECT(OnClickWithCondition, engine::Script)
 public:
  bool m_Activate = false;
  engine::Ref<engine::GameObject> m_TweenActivateHolder;
  engine::Ref<engine::GameObject> m_TweenDeActivateHolder;
  engine::Ref<engine::Collider2D> m_Collider;  // not read
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenActivate;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenDeActivate;
  std::function<void(bool)> m_OnClick;  // installed by a gate

  void Start() override;
  void OnMouseDown() override;
  void AssignConditionReport(std::function<void(bool)> report) override { m_OnClick = std::move(report); }

  static void Reflect(engine::TypeBuilder<OnClickWithCondition>& t);
};

}  // namespace game
