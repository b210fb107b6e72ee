/*
 * Switches a set of sprite objects to one state and, after a wait, to the opposite one. IETween
 * lets one frame pass and schedules PlayAction after m_Delay; PlayAction applies m_ActiveAndGo to
 * the list and starts IEBack, which waits and then applies the inverse.
 */
#include "sequence/ScheduleShowSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

engine::Routine ScheduleShowSprite::IETween() {
  co_await engine::NextFrame{};
  engine::Ref<ScheduleShowSprite> self = this;
  CallFuncDelay::CallFunc(m_Delay, false, [self] {
    if (self) self->PlayAction();
  });
}

void ScheduleShowSprite::PlayAction() {
  auto setAll = [](const std::vector<engine::Ref<engine::SpriteRenderer>>& list, bool on) {
    for (auto& s : list)
      if (s) s->gameObject()->SetActive(on);
  };
  setAll(m_ListGameObject, m_ActiveAndGo);
  StartCoroutine(IEBack(m_ListGameObject, !m_ActiveAndGo));
}

// The list and flag are taken by value, so the coroutine keeps its own copies and later changes to
// the members do not alter what is turned back.
engine::Routine ScheduleShowSprite::IEBack(std::vector<engine::Ref<engine::SpriteRenderer>> list, bool on) {
  co_await engine::Seconds{time};
  for (auto& s : list)
    if (s) s->gameObject()->SetActive(on);
}

void ScheduleShowSprite::Reflect(engine::TypeBuilder<ScheduleShowSprite>& t) {
  t.Field("m_ListGameObject", &ScheduleShowSprite::m_ListGameObject)
      .Field("m_ActiveAndGo", &ScheduleShowSprite::m_ActiveAndGo)
      .Field("time", &ScheduleShowSprite::time);
}

ENGINE_REGISTER(ScheduleShowSprite)

}  // namespace game
