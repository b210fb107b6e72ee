#pragma once
// A tappable object that walks through its holders: every press starts the
// default list and the next holder's actions; the half-done list starts at
// half of the holders and the done list at the last one, which also turns
// its collider off.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/TweenEventModel.h"

namespace game {

class OnClickRunTween : public engine::Script, public ConditionSource {
  ENGINE_OBJECT(OnClickRunTween, engine::Script)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_TweenDefault;
  std::vector<engine::Ref<engine::GameObject>> m_ListTweenHolder;
  bool m_Random = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenHalfDone;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;
  std::vector<engine::Ref<engine::GameObject>> m_ShuffleTweenHolder;
  std::map<int, std::vector<engine::Ref<TweenEventModel>>> m_DictionTween;
  std::vector<engine::Ref<TweenEventModel>> m_ListTween;  // the list of the current press
  int m_curIndex = 0;
  engine::Ref<engine::Collider2D> collider;  // its own 2D collider
  std::function<void(bool)> m_OnDone;        // installed by a gate

  void Awake() override;
  void OnMouseDown() override;
  void OnHalfDone();
  void OnDone();
  void AssignConditionReport(std::function<void(bool)> report) override { m_OnDone = std::move(report); }

  static void Reflect(engine::TypeBuilder<OnClickRunTween>& t);
};

}  // namespace game
