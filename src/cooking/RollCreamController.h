#pragma once
// The roll ice cream shop, one interactive step: a customer orders a cup
// with a random flavour and toppings, and the player makes it in ten
// phases (pour the base, drop the fruit twice, mix, pour milk, mix the milk,
// cut, roll, put the rolls in the cup, add the toppings, hand it over) with
// the game's drag tools and stations; after m_CreamCount orders the order
// bubble closes and the step ends. The make-cream skeleton plays the base,
// fruit, mixing and milk animations; the customer cheers at every phase
// change and frowns at a tool dropped out of turn.
//
// A phase advance is asked for the phase it belongs to: while one is
// pending (0.25 s of game time) or once the phase has moved on, further
// asks are ignored, so a late check or a repeated drop cannot skip a phase.
#include <memory>
#include <vector>

#include "cooking/CupCreamModel.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
class SkeletonAnimation;
class Sprite;
namespace spine {
class TrackEntry;
struct Event;
}  // namespace spine
}  // namespace engine

namespace game {

class CupCream;
class RollCream;
class RollCreamCutting;
class RollCreamDraggableItem;
class RollCreamDragItemController;
class RollCreamMixMilk;
class ShowEmoji;

class RollCreamController : public InteractiveItem {
  ENGINE_OBJECT(RollCreamController, InteractiveItem)
 public:
  static constexpr float kAdvanceDelay = 0.25f;     // scaled seconds of every phase change
  static constexpr float kToppingCheckDelay = 1.f;  // an order without toppings moves on
  static constexpr float kHandOverDelay = 2.f;
  static constexpr float kMilkSoundDelay = 0.8f;
  static constexpr float kMixMilkEndDelay = 0.5f;
  static constexpr float kCloseTime = 0.5f;

  RollCreamPhase m_CurrentPhase = RollCreamPhase::CreamBase;
  std::shared_ptr<CupCreamModel> m_CurrentCreamModel;
  engine::Ref<RollCreamMixMilk> m_RollCreamMixMilk;
  engine::Ref<CupCream> m_CupCream;       // the working cup
  engine::Ref<CupCream> m_CupCreamOrder;  // the cup in the order bubble
  engine::Ref<engine::GameObject> m_BubbleOrder;  // optional
  engine::Ref<RollCreamDragItemController> m_DragItemController;
  std::vector<std::shared_ptr<engine::Sprite>> m_ListRollCreamSprite;  // a rolled piece, by flavour
  std::vector<engine::Ref<CupCream>> m_ListCompleteCream;              // shelf cups, by order index
  std::vector<engine::Ref<RollCream>> m_ListRollCream;                 // roll stations
  engine::Ref<RollCream> m_SelectedRollCream;
  engine::Ref<RollCreamDraggableItem> m_Milk;
  engine::Ref<RollCreamDraggableItem> m_Knife;
  std::vector<engine::Ref<RollCreamCutting>> m_ListCutting;
  engine::Ref<RollCreamCutting> m_SelectedCutting;
  std::vector<engine::Ref<RollCreamDraggableItem>> m_ListRollCreamComplete;  // the rolled pieces
  engine::Ref<engine::SkeletonAnimation> m_AnimCustomer;  // optional
  bool m_OverrideAnim = false;  // a happy reaction is playing
  engine::Ref<engine::SkeletonAnimation> m_AnimMakeCream;  // required
  engine::Ref<ShowEmoji> m_EmojiSuccess, m_EmojiFail;      // declared for templates
  int m_CreamCount = 2;
  int m_CreamIndex = 0;
  int m_IngredientIndex = 0, m_RollCreamInCupIndex = 0, m_CuttingCount = 0, m_RollCreamCompleteCount = 0,
      m_RollCreamToppingCount = 0;
  engine::Ref<engine::GameObject> m_PosMilkMove;
  std::shared_ptr<engine::AudioClip> m_SoundDropCream, m_SoundMixCream, m_SoundPourMilk, m_SoundEmojiHappy,
      m_SoundEmojiSad, m_SoundBlendMilk, m_SoundRollCream;

  // Subscribes to the cutting lines and roll stations.
  void Awake() override;
  // Subscribes to the make-cream skeleton's events.
  void Start() override;
  // One frame, then the first order after m_Delay (scaled).
  engine::Routine IETween() override;

  // Bound to the drag items' events in the template.
  void DoDropIngredient();
  void DoMixCream();
  void DoPourMilk();
  void DoMixMilk() {}
  void DoPickCream();
  void PickToppingCandy();
  void PickToppingWaffle();
  void PickToppingWaffleRoll();
  void PickToppingStrawBerry();
  void PickToppingCream();
  void StartAction() { StartNewCream(); }
  void DoNextCream() { StartNewCream(); }
  void ResetStep();
  void StartPhaseCreamBase();
  void StartPhaseDone();
  void StartPhaseDropIngredient() {}
  void StartPhaseMixCream() {}
  void StartPhasePourMilk() {}
  void PlayAnimDropIngredient();
  void OnEnAnimPourMilk();

  // A new random order: cups, skins, counters, the base pour.
  void StartNewCream();
  void SetSkin(RollCreamType type);
  // The phase's start work, then its drag items.
  void StartPhase(RollCreamPhase phase);
  // Asks for the change from the current phase (see the header comment).
  void NextPhase();
  // True while a phase change has been asked for and not yet made.
  bool AdvancePending() const { return m_AdvancePending; }

  void ShowEmojiSuccess();
  void ShowEmojiFail();
  void OnTriggerCuttingCream(RollCreamCutting* cutting);
  void OnCuttingDoneOne();
  void OnTriggerRollCream(RollCream* rollCream);
  void OnEndTriggerRollCream(RollCream* rollCream);
  void HandleEventMilkDisappear(engine::spine::TrackEntry* entry, engine::spine::Event* e);

  static void Reflect(engine::TypeBuilder<RollCreamController>& t);

 private:
  // Asks for the change from `from`; ignored when the phase differs or a
  // change is pending.
  void AdvanceFrom(RollCreamPhase from);
  void DoAdvance(RollCreamPhase from, int order);
  // Plays `anim` once on track 0 of the make-cream skeleton (tracks
  // cleared); `onEnd` runs at its end when given.
  void PlayMakeCream(const char* anim, void (RollCreamController::*onEnd)());
  void EndPourCream();
  void EndMixCream();
  void EndPourMilk();
  void EndMixMilk();
  void CheckToppingCount();
  void PickTopping(bool (CupCream::*can)() const, void (CupCream::*add)());
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  void Close();

  bool m_AdvancePending = false;
  int m_OrderSerial = 0;  // counts StartNewCream calls; delayed work checks it
  bool m_Closing = false;
};

}  // namespace game
