#pragma once
// Scoop and pour: the player carries a utensil to a source, which fills it
// (the source's scoop actions), then to that source's target collider, where
// releasing pours it (the source's pour actions); every release returns the
// utensil to its empty look. The step ends on the release that pours the
// last source.
//
// ScoopAndPourObject is one source, on the collider the utensil touches to
// scoop; it holds its own target and its scoop and pour actions.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
class Collider2D;
}  // namespace engine

namespace game {

class DraggableItem;

class ScoopAndPourObject : public engine::Script {
  ENGINE_OBJECT(ScoopAndPourObject, engine::Script)
 public:
  bool ACTIVE = false;  // from the step's start until poured
  bool m_IsDone = false;
  engine::Ref<engine::Collider2D> m_TargetCollider;
  engine::Ref<engine::GameObject> m_TweenScoop;  // required
  engine::Ref<engine::GameObject> m_TweenPour;   // required
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenScoop;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenPour;
  bool m_IsSelected = false;
  bool m_IsPourGoal = false;
  std::shared_ptr<engine::AudioClip> m_SoundScoop, m_SoundPour;

  // Collects the scoop and pour lists.
  void Start() override;
  // Fills the utensil: the scoop actions, the scoop sound once per action.
  void DoTriggerScoop();
  void CheckTriggerEnterPour(engine::Collider2D* c);
  void CheckTriggerExitPour(engine::Collider2D* c);
  // Pours when scooped and over the target; true when it did.
  bool DoPour();
  bool IsDone() const { return m_IsDone; }
  void DoRemoveSelected() { m_IsSelected = false; }

  static void Reflect(engine::TypeBuilder<ScoopAndPourObject>& t);
};

class DraggableItemScoopAndPour : public InteractiveItem {
  ENGINE_OBJECT(DraggableItemScoopAndPour, InteractiveItem)
 public:
  bool m_TaskDone = false;
  engine::Ref<DraggableItem> m_DragItem;
  std::vector<engine::Ref<ScoopAndPourObject>> m_ListScoopAndPourObj;
  std::vector<engine::Ref<TweenEventModel>> m_TweenDoDefaultState;
  std::vector<engine::Ref<TweenEventModel>> m_TweenDoPour;
  engine::Ref<engine::GameObject> m_DoneTweenObject;
  std::vector<engine::Ref<TweenEventModel>> m_TweenOnDone;
  int m_SelectedIndex = -1;
  engine::Ref<ScoopAndPourObject> m_SelectedScoopPourObj;

  // Makes the utensil draggable and subscribes to it (added).
  void Start() override;
  void OnDestroy() override;
  // Waits one frame and readies every source; the step then waits.
  engine::Routine IETween() override;
  void OnTriggerEnterItem(engine::Collider2D* c);
  void OnTriggerExitItem(engine::Collider2D* c);
  void OnStartDrag(DraggableItem* item);
  void OnEndDrag(DraggableItem* item);
  bool ISDone() const;
  // Unsubscribes from the utensil and reports the end, once.
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<DraggableItemScoopAndPour>& t);

 private:
  void Unwire();
  bool m_Ended = false;
  engine::DelegateHandle m_HEnter, m_HExit, m_HStart, m_HEnd;
};

}  // namespace game
