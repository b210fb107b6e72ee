/*
 * Drives each order through its phases. StartPhase does a phase's entry work and loads its drag
 * items; animations, stations and tools then report back, and their handlers call AdvanceFrom,
 * which after a short delay runs DoAdvance to enter the next phase, start the next order or close
 * the step. m_CurrentPhase, m_AdvancePending and m_OrderSerial decide whether a request or delayed
 * callback still counts. Awake has to wire the cutting lines and roll stations before an order
 * reaches them, and StartNewCream must raise the serial before its first phase, because delayed
 * work captures it.
 */
#include "cooking/RollCreamController.h"

#include "cooking/CupCream.h"
#include "cooking/RollCream.h"
#include "cooking/RollCreamCutting.h"
#include "cooking/RollCreamDragItemController.h"
#include "cooking/RollCreamDraggableItem.h"
#include "cooking/RollCreamMixMilk.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/ShowEmoji.h"

namespace game {

namespace tw = engine::tween;
using Phase = RollCreamPhase;

void RollCreamController::Awake() {
  InteractiveItem::Awake();
  engine::Ref<RollCreamController> self = this;
  for (auto& c : m_ListCutting) {
    if (!c) continue;
    // Cutting events are added to, so other listeners stay. The roll stations below hold a single
    // std::function, and assigning it replaces an earlier one.
    c->onCuttingDone.Add([self] {
      if (self) self->OnCuttingDoneOne();
    });
    c->onTriggerCutting.Add([self](RollCreamCutting* line) {
      if (self) self->OnTriggerCuttingCream(line);
    });
  }
  for (auto& r : m_ListRollCream) {
    if (!r) continue;
    r->onTrigger = [self](RollCream* s) {
      if (self) self->OnTriggerRollCream(s);
    };
    r->onEndTrigger = [self](RollCream* s) {
      if (self) self->OnEndTriggerRollCream(s);
    };
  }
  // These checks only log. The methods below test the fields again and skip the work that needs a
  // missing one.
  if (!m_AnimMakeCream)
    SimpleLog::LogError("RollCreamController on '" + GetName() + "': field m_AnimMakeCream is not set; the base never pours");
  if (!m_CupCream || !m_CupCreamOrder || !m_DragItemController)
    SimpleLog::LogError("RollCreamController on '" + GetName() +
                        "': fields m_CupCream, m_CupCreamOrder and m_DragItemController are required");
}

void RollCreamController::Start() {
  TweenEventModel::Start();
  if (!m_AnimMakeCream) return;
  engine::Ref<RollCreamController> self = this;
  // Remembered so that a skeleton object that was hidden is hidden again after being activated
  // just to wake it.
  bool wasActive = m_AnimMakeCream->gameObject()->activeSelf();
  // The state exists once the skeleton has woken.
  if (!m_AnimMakeCream->AnimationState()) {
    m_AnimMakeCream->gameObject()->SetActive(true);
    m_AnimMakeCream->gameObject()->SetActive(wasActive);
  }
  if (auto* state = m_AnimMakeCream->AnimationState())
    state->Event.Add([self](engine::spine::TrackEntry* entry, engine::spine::Event* e) {
      if (self) self->HandleEventMilkDisappear(entry, e);
    });
}

// Only schedules the first order and then finishes; the step itself ends much later, when Close
// calls OnEndInterativeTask.
engine::Routine RollCreamController::IETween() {
  co_await engine::NextFrame{};
  engine::Ref<RollCreamController> self = this;
  CallFuncDelay::CallFunc(m_Delay, false, [self] {
    if (self) self->StartNewCream();
  });
}

void RollCreamController::HandleEventMilkDisappear(engine::spine::TrackEntry*, engine::spine::Event* e) {
  if (!e || !e->Data) return;
  if (e->Name() == "disappear") {
    // Despite its name, the "disappear" event makes the milk tool visible again, after DoPourMilk
    // hid it.
    if (m_Milk) m_Milk->gameObject()->SetActive(true);
  } else if (e->Name() == "SFX") {
    PlaySound(m_SoundDropCream);
  }
}

void RollCreamController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  // An unset clip is silently skipped. The first `false` means no loop, unlike the mixing sound,
  // which starts with `true` and has to be stopped by StopSoundLoop.
  if (clip) SoundManager::getInstance()->PlaySound(clip, false, 1, false, 3);
}

// The working cup, the bubble cup and the shelf cup are all given the same model. The working cup
// does not get ShowDoneCream, since the player fills it during the phases.
void RollCreamController::StartNewCream() {
  auto model = CupCreamModel::GetNewRandomCupCreamModel();
  if (m_CupCream) m_CupCream->ApplyCupCreamModel(model);
  if (m_CupCreamOrder) {
    m_CupCreamOrder->ApplyCupCreamModel(model);
    m_CupCreamOrder->ShowDoneCream();
    engine::Transform* t = m_CupCreamOrder->transform();
    // Starts from zero so the ordered cup pops in; OutBack overshoots full size slightly before
    // settling at 1.
    t->SetLocalScale({0, 0, 0});
    tw::DOScale(t, 1.f, 1.f).SetEase(tw::Ease::OutBack);
  }
  m_CurrentCreamModel = model;
  SetSkin(model->m_CreamType);
  // Makes delayed phase work of the previous order stale, because it compares the serial it
  // captured with this one.
  ++m_OrderSerial;
  // A pending advance of the old order now fails the serial test in DoAdvance before it can clear
  // this flag. Left set, it would block every advance of the new order.
  m_AdvancePending = false;
  // Has to run before StartPhase: EndPourCream advances only if m_CurrentPhase is CreamBase.
  ResetStep();
  StartPhase(Phase::CreamBase);
  // An index beyond the shelf list is skipped, so there may be more orders than shelf cups.
  if (m_CreamIndex >= 0 && m_CreamIndex < static_cast<int>(m_ListCompleteCream.size())) {
    if (auto& shelf = m_ListCompleteCream[static_cast<size_t>(m_CreamIndex)]) {
      shelf->ApplyCupCreamModel(model);
      shelf->ShowDoneCream();
    }
  }
}

// Resets the phase and the counters within one order. m_CreamIndex, the serial and the pending
// flag are not touched.
void RollCreamController::ResetStep() {
  m_CurrentPhase = Phase::CreamBase;
  m_IngredientIndex = m_RollCreamInCupIndex = m_CuttingCount = m_RollCreamCompleteCount = m_RollCreamToppingCount = 0;
}

void RollCreamController::SetSkin(RollCreamType type) {
  if (m_AnimMakeCream && m_AnimMakeCream->Skeleton()) {
    m_AnimMakeCream->Skeleton()->SetSkin(RollCreamSkinName(type));
    // In Spine a slot can keep showing an attachment of the old skin after SetSkin, so the state
    // is cleared afterwards. This also has to come before the base pour is started, not after it.
    m_AnimMakeCream->ClearState();
  }
  for (auto& r : m_ListRollCream)
    if (r) r->SetCreamSkin(type);
  auto i = static_cast<size_t>(type);
  // Returns only after the skeleton and the roll stations have their new look; just the rolled
  // pieces keep their old sprites.
  if (i >= m_ListRollCreamSprite.size()) {
    SimpleLog::LogError("RollCreamController on '" + GetName() + "': m_ListRollCreamSprite has no sprite for flavour " +
                        engine::EnumName(type, "?"));
    return;
  }
  for (auto& piece : m_ListRollCreamComplete) {
    if (!piece) continue;
    if (auto* r = piece->GetComponentInChildren<engine::SpriteRenderer>(true)) r->sprite = m_ListRollCreamSprite[i];
  }
}

void RollCreamController::PlayMakeCream(const char* anim, void (RollCreamController::*onEnd)()) {
  // Without an animation state nothing plays and `onEnd` is not called, so a phase that relies on
  // it does not advance from here.
  if (!m_AnimMakeCream || !m_AnimMakeCream->AnimationState()) return;
  auto* state = m_AnimMakeCream->AnimationState();
  // Drops the animation that was playing. Spine raises no Complete for a cleared entry, so the
  // `onEnd` of an interrupted animation does not run.
  state->ClearTracks();
  auto entry = state->SetAnimation(0, anim, false);
  if (!onEnd) return;
  engine::Ref<RollCreamController> self = this;
  // Attached to this entry, not to the whole state, so it reports only this one playback.
  entry->Complete.Add([self, onEnd](engine::spine::TrackEntry*) {
    if (self) (self.get()->*onEnd)();
  });
}

// Does the entry work for `phase`; it does not set m_CurrentPhase, which the caller must have done
// already.
void RollCreamController::StartPhase(Phase phase) {
  engine::Ref<RollCreamController> self = this;
  int order = m_OrderSerial;
  switch (phase) {
    case Phase::CreamBase: StartPhaseCreamBase(); break;
    case Phase::MixMilk:
      if (m_RollCreamMixMilk) m_RollCreamMixMilk->StartActive();
      PlayMakeCream("Mix_Milk", &RollCreamController::EndMixMilk);
      // Freezes Mix_Milk at its start, so EndMixMilk cannot run until the time scale is raised.
      // This class sets it back to 1 only in StartPhaseCreamBase.
      if (m_AnimMakeCream) m_AnimMakeCream->timeScale = 0;
      break;
    case Phase::CutCream:
      for (auto& c : m_ListCutting) {
        if (!c) continue;
        c->gameObject()->SetActive(true);
        c->StartActive();
      }
      break;
    case Phase::RollCream:
      for (auto& c : m_ListCutting)
        if (c) c->gameObject()->SetActive(false);
      for (auto& r : m_ListRollCream) {
        if (!r) continue;
        r->gameObject()->SetActive(true);
        r->ResetRollCream();
      }
      // Puts the pieces back at their snap positions before rolling, since an earlier order may
      // have moved them into the cup.
      for (auto& piece : m_ListRollCreamComplete)
        if (piece) piece->ForceSetToSnapPos();
      // Hides the skeleton for the rest of the order; StartPhaseCreamBase shows it again for the
      // next one.
      if (m_AnimMakeCream) m_AnimMakeCream->gameObject()->SetActive(false);
      break;
    case Phase::PickCream:
      for (auto& piece : m_ListRollCreamComplete) {
        if (!piece) continue;
        // Pieces can be picked only from here on: a station that finishes shows its roll with the
        // box collider off.
        piece->ACTIVE = true;
        if (auto* box = piece->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
      }
      break;
    case Phase::PickTopping:
      // An order without toppings gets no PickTopping call that could end the phase, so this check
      // does it. The count is read later because LoadActiveAction runs only after this switch.
      CallFuncDelay::CallFunc(kToppingCheckDelay, false, [self, order] {
        // Only for the same order, still at its toppings: the toppings may
        // already have moved the phase on.
        if (!self || self->m_OrderSerial != order || self->m_CurrentPhase != Phase::PickTopping) return;
        if (!self->m_DragItemController || self->m_DragItemController->ActiveCount() == 0)
          self->AdvanceFrom(Phase::PickTopping);
      });
      break;
    case Phase::Done: StartPhaseDone(); break;
    // No entry work: these phases wait for their drag item, whose event calls DoDropIngredient,
    // DoMixCream or DoPourMilk.
    case Phase::DropIngredient:
    case Phase::MixCream:
    case Phase::PourMilk: break;
  }
  if (m_DragItemController) m_DragItemController->LoadActiveAction(phase);
}

void RollCreamController::StartPhaseCreamBase() {
  if (!m_AnimMakeCream) return;
  // The previous order left the object hidden by RollCream and the time scale possibly at 0 from
  // MixMilk. Both have to be restored or the pour would not be seen to play.
  m_AnimMakeCream->gameObject()->SetActive(true);
  m_AnimMakeCream->timeScale = 1;
  PlayMakeCream("Pour_Cream", &RollCreamController::EndPourCream);
}

// The serial is tested twice, after the delay and again after the cup has moved out, because a new
// order can start during either wait. Without a working cup the hand-over happens right after the
// delay.
void RollCreamController::StartPhaseDone() {
  engine::Ref<RollCreamController> self = this;
  int order = m_OrderSerial;
  CallFuncDelay::CallFunc(kHandOverDelay, false, [self, order] {
    if (!self || self->m_OrderSerial != order) return;
    auto handOver = [self, order] {
      if (self && self->m_OrderSerial == order) self->AdvanceFrom(Phase::Done);
    };
    if (self->m_CupCream)
      self->m_CupCream->MoveOutAndClear(handOver);
    else
      handOver();
  });
}

void RollCreamController::EndPourCream() { AdvanceFrom(Phase::CreamBase); }

// The first drop plays Topping_1 and raises the index to 1; the second plays Topping_2, raises it
// to 2 and asks for the next phase. A third drop during the advance delay plays nothing, and its
// request is ignored as one is already pending.
void RollCreamController::DoDropIngredient() {
  if (m_IngredientIndex <= 1) {
    PlayAnimDropIngredient();
    ++m_IngredientIndex;
  }
  if (m_IngredientIndex >= 2) AdvanceFrom(Phase::DropIngredient);
}

void RollCreamController::PlayAnimDropIngredient() {
  // Uses the index before DoDropIngredient raises it, so index 0 gives "Topping_1".
  std::string name = "Topping_" + std::to_string(m_IngredientIndex + 1);
  PlayMakeCream(name.c_str(), nullptr);
}

// The spatula is hidden while the skeleton shows the mixing. EndMixCream brings it back and stops
// the looping sound, so both depend on the animation reaching its end.
void RollCreamController::DoMixCream() {
  if (m_Knife) m_Knife->gameObject()->SetActive(false);
  PlayMakeCream("Mix_Cream", &RollCreamController::EndMixCream);
  if (m_SoundMixCream) SoundManager::getInstance()->PlaySound(m_SoundMixCream, true, 1, false, 3);
}

void RollCreamController::EndMixCream() {
  // Only schedules the change, so the spatula is back and the loop is silent before DoAdvance
  // runs.
  AdvanceFrom(Phase::MixCream);
  if (m_Knife) m_Knife->gameObject()->SetActive(true);
  if (m_SoundMixCream) SoundManager::getInstance()->StopSoundLoop(m_SoundMixCream);
}

void RollCreamController::DoPourMilk() {
  if (m_Milk) {
    // Hidden before it is moved, so the milk tool is not seen jumping to m_PosMilkMove; it
    // reappears there.
    m_Milk->gameObject()->SetActive(false);
    if (m_PosMilkMove) m_Milk->transform()->SetPosition(m_PosMilkMove->transform()->position());
  }
  PlayMakeCream("Pour_Milk", &RollCreamController::EndPourMilk);
  engine::Ref<RollCreamController> self = this;
  // Captures no order serial: the callback only plays a sound and does not touch the phase.
  CallFuncDelay::CallFunc(kMilkSoundDelay, false, [self] {
    if (self) self->PlaySound(self->m_SoundPourMilk);
  });
}

void RollCreamController::EndPourMilk() {
  AdvanceFrom(Phase::PourMilk);
  // Shows the milk tool even if the animation raised no "disappear" event; if it did, this changes
  // nothing.
  if (m_Milk) m_Milk->gameObject()->SetActive(true);
}

// Can arrive as well as EndPourMilk for the same pour. Whichever comes second within the advance
// delay is ignored, so the phase moves once.
void RollCreamController::OnEnAnimPourMilk() { NextPhase(); }

// Tells the mixing tool at once but holds the phase for 0.5 s. With the advance delay of 0.25 s,
// cutting begins about 0.75 s after the animation ends.
void RollCreamController::EndMixMilk() {
  if (m_RollCreamMixMilk) m_RollCreamMixMilk->OnDonePhase();
  engine::Ref<RollCreamController> self = this;
  int order = m_OrderSerial;
  CallFuncDelay::CallFunc(kMixMilkEndDelay, false, [self, order] {
    if (self && self->m_OrderSerial == order) self->AdvanceFrom(Phase::MixMilk);
  });
}

// m_SelectedCutting acts as a lock: while one line is being cut, touching another does nothing.
// OnCuttingDoneOne releases it.
void RollCreamController::OnTriggerCuttingCream(RollCreamCutting* cutting) {
  if (m_SelectedCutting || !cutting) return;
  m_SelectedCutting = cutting;
  cutting->StartShowCutting();
}

void RollCreamController::OnCuttingDoneOne() {
  m_SelectedCutting = nullptr;
  ++m_CuttingCount;
  // With three lines, the first two reports only free the lock, and the third makes 3 >= 3 and
  // asks for the roll phase.
  if (m_CuttingCount >= static_cast<int>(m_ListCutting.size())) AdvanceFrom(Phase::CutCream);
}

// Same lock as for cutting, so only one station rolls at a time. StartRoll is called from here,
// not by the station itself, so a refused station stays armed and can be touched again.
void RollCreamController::OnTriggerRollCream(RollCream* rollCream) {
  if (m_SelectedRollCream || !rollCream) return;
  m_SelectedRollCream = rollCream;
  rollCream->StartRoll();
}

// Called at the very end of RollCream::DoComplete, when the station has already disarmed itself.
// Freeing the lock lets the next station start.
void RollCreamController::OnEndTriggerRollCream(RollCream*) {
  m_SelectedRollCream = nullptr;
  ++m_RollCreamCompleteCount;
  if (m_RollCreamCompleteCount >= static_cast<int>(m_ListRollCream.size())) AdvanceFrom(Phase::RollCream);
}

void RollCreamController::DoPickCream() {
  if (!m_CupCream) return;
  m_CupCream->AddRollCream();
  // Asked after the roll has been added, so the roll that fills the cup also ends the phase. The
  // cup decides how many rolls that takes.
  if (m_CupCream->IsFullRoll()) AdvanceFrom(Phase::PickCream);
}

void RollCreamController::PickTopping(bool (CupCream::*can)() const, void (CupCream::*add)()) {
  // A topping the cup refuses is neither added nor counted, so repeated drops of it cannot finish
  // the phase early.
  if (!m_CupCream || !(m_CupCream.get()->*can)()) return;
  (m_CupCream.get()->*add)();
  CheckToppingCount();
}

void RollCreamController::PickToppingCandy() { PickTopping(&CupCream::CanAddToppingCandy, &CupCream::AddToppingCandy); }
void RollCreamController::PickToppingWaffle() {
  PickTopping(&CupCream::CanAddToppingWaffle, &CupCream::AddToppingWaffle);
}
void RollCreamController::PickToppingWaffleRoll() {
  PickTopping(&CupCream::CanAddToppingWaffleRoll, &CupCream::AddToppingWaffleRoll);
}
void RollCreamController::PickToppingStrawBerry() {
  PickTopping(&CupCream::CanAddToppingStrawBerry, &CupCream::AddToppingStrawBerry);
}
void RollCreamController::PickToppingCream() {
  PickTopping(&CupCream::CanAddToppingWhippedCream, &CupCream::AddToppingWhippedCream);
}

void RollCreamController::CheckToppingCount() {
  ++m_RollCreamToppingCount;
  // The target is the number of active drag items: with three, the third accepted topping asks for
  // the next phase. Without a drag item controller the target is 0 and the first accepted topping
  // is enough.
  size_t wanted = m_DragItemController ? m_DragItemController->ActiveCount() : 0;
  if (static_cast<size_t>(m_RollCreamToppingCount) >= wanted) AdvanceFrom(Phase::PickTopping);
}

// Passes the current phase, so the phase test in AdvanceFrom cannot fail here; only closing or a
// pending change stops it.
void RollCreamController::NextPhase() { AdvanceFrom(m_CurrentPhase); }

// `from` is the phase the caller's work belongs to, which lets a late report be told from a
// current one. The pending flag is set before the delay and is cleared by DoAdvance or
// StartNewCream.
void RollCreamController::AdvanceFrom(Phase from) {
  if (m_Closing || m_CurrentPhase != from || m_AdvancePending) return;
  m_AdvancePending = true;
  engine::Ref<RollCreamController> self = this;
  int order = m_OrderSerial;
  CallFuncDelay::CallFunc(kAdvanceDelay, false, [self, from, order] {
    if (self) self->DoAdvance(from, order);
  });
}

void RollCreamController::DoAdvance(Phase from, int order) {
  // Tests everything again, because a new order or a ResetStep may have come in during the delay.
  if (order != m_OrderSerial || from != m_CurrentPhase || !m_AdvancePending) return;
  // Has to be cleared before StartPhase or StartNewCream, or requests made by the new phase would
  // be ignored.
  m_AdvancePending = false;
  if (auto* items = GetComponent<RollCreamDragItemController>()) items->RemoveActiveAction();
  if (from != Phase::Done) {
    ShowEmojiSuccess();
    // Relies on the RollCreamPhase values being consecutive and in playing order. Done never gets
    // here, so the cast does not run past the last phase.
    m_CurrentPhase = static_cast<Phase>(static_cast<int>(from) + 1);
    StartPhase(m_CurrentPhase);
    return;
  }
  // Raised before StartNewCream, which uses it to choose the shelf cup. With m_CreamCount 2, the
  // first hand-over gives 1 and starts the second order; the next gives 2 and closes.
  ++m_CreamIndex;
  if (m_CreamIndex < m_CreamCount)
    StartNewCream();
  else
    Close();
}

void RollCreamController::Close() {
  // Never reset in this class, so no phase advance is accepted after closing has begun.
  m_Closing = true;
  if (m_BubbleOrder) tw::DOScale(m_BubbleOrder->transform(), 0.f, kCloseTime).SetEase(tw::Ease::InBack);
  engine::Ref<RollCreamController> self = this;
  // Waits as long as the bubble takes to shrink, so the step ends once it is gone.
  CallFuncDelay::CallFunc(kCloseTime, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void RollCreamController::ShowEmojiSuccess() {
  if (!m_AnimCustomer || m_OverrideAnim || !m_AnimCustomer->AnimationState()) return;
  // Blocks further reactions, happy or sad, while this one plays, so quick phase changes do not
  // restart it.
  m_OverrideAnim = true;
  auto* state = m_AnimCustomer->AnimationState();
  state->ClearTrack(0);
  auto entry = state->SetAnimation(0, "happy", false);
  engine::Ref<RollCreamController> self = this;
  auto clear = [self](engine::spine::TrackEntry*) {
    if (self) self->m_OverrideAnim = false;
  };
  // Both events release the flag: Complete when "happy" plays through, End when it is cut off
  // before that. If the entry is not attached neither can be relied on, so the flag is released at
  // once, or the customer would never react again.
  if (entry->IsAttached()) {
    entry->Complete.Add(clear);
    entry->End.Add(clear);
  } else {
    m_OverrideAnim = false;
  }
  // Queued behind "happy", so the customer returns to the idle loop without further code.
  state->AddAnimation(0, "idle", true, 0);
  PlaySound(m_SoundEmojiHappy);
}

void RollCreamController::ShowEmojiFail() {
  // These three cases stay quiet: a drop while the milk is being mixed, a roll dropped when the
  // cup is already full, and a drop once the first ingredient is in.
  if (m_CurrentPhase == Phase::MixMilk) return;
  if (m_CurrentPhase == Phase::PickCream && m_CupCream && m_CupCream->IsFullRoll()) return;
  if (m_CurrentPhase == Phase::DropIngredient && m_IngredientIndex >= 1) return;
  if (!m_AnimCustomer || m_OverrideAnim || !m_AnimCustomer->AnimationState()) return;
  // Does not set m_OverrideAnim, so a happy reaction or another sad one may cut this off.
  auto* state = m_AnimCustomer->AnimationState();
  state->ClearTrack(0);
  state->SetAnimation(0, "sad", false);
  state->AddAnimation(0, "idle", true, 0);
  PlaySound(m_SoundEmojiSad);
}

void RollCreamController::Reflect(engine::TypeBuilder<RollCreamController>& t) {
  using C = RollCreamController;
  // The strings are the names under which fields and methods can be reached from outside the code,
  // so renaming one here breaks whatever refers to it. Some registered methods, such as DoMixMilk
  // and StartPhaseMixCream, have empty bodies, and calling them changes nothing.
  t.Field("m_RollCreamMixMilk", &C::m_RollCreamMixMilk)
      .Field("m_CupCream", &C::m_CupCream)
      .Field("m_CupCreamOrder", &C::m_CupCreamOrder)
      .Field("m_BubbleOrder", &C::m_BubbleOrder)
      .Field("m_DragItemController", &C::m_DragItemController)
      .Field("m_ListRollCreamSprite", &C::m_ListRollCreamSprite)
      .Field("m_ListCompleteCream", &C::m_ListCompleteCream)
      .Field("m_ListRollCream", &C::m_ListRollCream)
      .Field("m_Milk", &C::m_Milk)
      .Field("m_Knife", &C::m_Knife)
      .Field("m_ListCutting", &C::m_ListCutting)
      .Field("m_ListRollCreamComplete", &C::m_ListRollCreamComplete)
      .Field("m_AnimCustomer", &C::m_AnimCustomer)
      .Field("m_AnimMakeCream", &C::m_AnimMakeCream)
      .Field("m_EmojiSuccess", &C::m_EmojiSuccess)
      .Field("m_EmojiFail", &C::m_EmojiFail)
      .Field("m_CreamCount", &C::m_CreamCount)
      .Field("m_PosMilkMove", &C::m_PosMilkMove)
      .Field("m_SoundDropCream", &C::m_SoundDropCream)
      .Field("m_SoundMixCream", &C::m_SoundMixCream)
      .Field("m_SoundPourMilk", &C::m_SoundPourMilk)
      .Field("m_SoundEmojiHappy", &C::m_SoundEmojiHappy)
      .Field("m_SoundEmojiSad", &C::m_SoundEmojiSad)
      .Field("m_SoundBlendMilk", &C::m_SoundBlendMilk)
      .Field("m_SoundRollCream", &C::m_SoundRollCream)
      .Method("DoDropIngredient", &C::DoDropIngredient)
      .Method("DoMixCream", &C::DoMixCream)
      .Method("DoPourMilk", &C::DoPourMilk)
      .Method("DoMixMilk", &C::DoMixMilk)
      .Method("DoPickCream", &C::DoPickCream)
      .Method("PickToppingCandy", &C::PickToppingCandy)
      .Method("PickToppingWaffle", &C::PickToppingWaffle)
      .Method("PickToppingWaffleRoll", &C::PickToppingWaffleRoll)
      .Method("PickToppingStrawBerry", &C::PickToppingStrawBerry)
      .Method("PickToppingCream", &C::PickToppingCream)
      .Method("StartAction", &C::StartAction)
      .Method("DoNextCream", &C::DoNextCream)
      .Method("ResetStep", &C::ResetStep)
      .Method("StartPhaseCreamBase", &C::StartPhaseCreamBase)
      .Method("StartPhaseDone", &C::StartPhaseDone)
      .Method("StartPhaseDropIngredient", &C::StartPhaseDropIngredient)
      .Method("StartPhaseMixCream", &C::StartPhaseMixCream)
      .Method("StartPhasePourMilk", &C::StartPhasePourMilk)
      .Method("PlayAnimDropIngredient", &C::PlayAnimDropIngredient)
      .Method("OnEnAnimPourMilk", &C::OnEnAnimPourMilk)
      .Method("ShowEmojiFail", &C::ShowEmojiFail)
      .Method("NextPhase", &C::NextPhase);
}

ENGINE_REGISTER(RollCreamController)

}  // namespace game
