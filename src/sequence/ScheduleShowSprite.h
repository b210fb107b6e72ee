#pragma once
// A step action that shows (or, with m_ActiveAndGo false, hides) the objects
// of sprites after its delay and turns them back after `time` scaled seconds.
// It never reports its end: a step that holds it waits until another action
// ends or skips that step.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game {

class ScheduleShowSprite : public TweenEventModel {
  ENGINE_OBJECT(ScheduleShowSprite, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListGameObject;
  bool m_ActiveAndGo = true;
  float time = 0.5f;

  engine::Routine IETween() override;
  void PlayAction() override;

 private:
  engine::Routine IEBack(std::vector<engine::Ref<engine::SpriteRenderer>> list, bool on);

 public:
  static void Reflect(engine::TypeBuilder<ScheduleShowSprite>& t);
};

}  // namespace game
