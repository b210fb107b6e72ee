/*
 * Links each receiving bottle's press and release to the one main bottle. Start installs the
 * handlers, a press starts both the pour and the fill, and a release stops them and then checks
 * the amount poured. Passing that check only starts the done actions; the end report goes through
 * OnEndInterativeTask.
 */
#include "cooking/WaterSorting.h"

#include "cooking/BottleController.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void WaterSorting::Start() {
  if (!m_MainBottle)
    SimpleLog::LogError("WaterSorting on '" + GetName() +
                        "': field m_MainBottle is not set; pressing a bottle pours nothing");
  engine::Ref<WaterSorting> self = this;
  for (size_t i = 0; i < m_ReceiveBottle.size(); ++i) {
    auto& b = m_ReceiveBottle[i];
    if (!b) {
      SimpleLog::LogError("WaterSorting on '" + GetName() + "': field m_ReceiveBottle[" + std::to_string(i) +
                          "] is not set; skipped");
      // An empty entry costs only itself: the receivers after it are still connected.
      continue;
    }
    b->m_OnStartDrag.Assign([self](BottleController* bottle) {
      if (self) self->OnStartDrag(bottle);
    });
    b->m_OnEndDrag.Assign([self](BottleController* bottle) {
      if (self) self->OnEndDrag(bottle);
    });
  }
}

void WaterSorting::Update() {
  if (m_MainBottle) m_CurMainBottleWater = m_MainBottle->m_CurAmountWater;
}

void WaterSorting::OnStartDrag(BottleController* bottle) {
  if (!m_MainBottle || !bottle) return;
  m_MainBottle->DoPour();
  bottle->FillWater(m_MaxLevelOfWater);
}

void WaterSorting::OnEndDrag(BottleController* bottle) {
  if (!m_MainBottle || m_MainBottle->m_CurStatus != BottleController::Status::Pouring) return;
  m_MainBottle->StopPour();
  if (bottle) bottle->StopFillWater();
  // Read from the bottle itself after the pour stops, because m_CurMainBottleWater is copied once
  // per frame and may lag. The comparison is strict: exactly 89 starts nothing.
  if (m_MainBottle->m_CurAmountWater > kDoneAmount && !m_MainDone) {
    // Set before the actions start, so a release triggered by one of them cannot start the list
    // again.
    m_MainDone = true;
    StartActions(m_ListTweenMainDone);
  }
}

void WaterSorting::OnEndInterativeTask() {
  if (m_Ended) return;
  // Set before the base call, so a nested end report returns at once.
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

void WaterSorting::Reflect(engine::TypeBuilder<WaterSorting>& t) {
  t.Field("m_MainBottle", &WaterSorting::m_MainBottle)
      .Field("m_ReceiveBottle", &WaterSorting::m_ReceiveBottle)
      .Field("m_ListTweenMainDone", &WaterSorting::m_ListTweenMainDone)
      .Field("m_MaxLevelOfWater", &WaterSorting::m_MaxLevelOfWater);
}

ENGINE_REGISTER(WaterSorting)

}  // namespace game
