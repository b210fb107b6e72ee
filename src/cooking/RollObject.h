#pragma once
// An interactive step that rolls a sheet (a RollObjectItem): when it starts
// it plays its start actions, shows the item and starts the rolling; when
// the roll completes it plays its completion actions and ends 0.5 s (game
// time) later, not on the release of the tool. Without an item it logs an
// error and ends at once, so the level goes on. It ends once.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class RollObjectItem;

class RollObject : public InteractiveItem {
  ENGINE_OBJECT(RollObject, InteractiveItem)
 public:
  static constexpr float kEndDelay = 0.5f;

  engine::Ref<RollObjectItem> rollObjectItem;
  engine::Ref<engine::GameObject> tweenOnStartHolder;
  engine::Ref<engine::GameObject> tweenOnStageCompleteHolder;  // collected, never started
  engine::Ref<engine::GameObject> tweenOnCompleteHolder;
  std::vector<engine::Ref<TweenEventModel>> listTweenOnStart, listTweenOnStageComplete, listTweenOnComplete;

  // Collects the three lists from their holders (active actions only).
  void Awake() override;
  // Binds the item's start and completion.
  void Start() override;
  void OnDestroy() override;
  // Plays the action in the frame of the start.
  engine::Routine IETween() override;
  void PlayAction() override;
  void OnEndMiniTask() override { InteractiveItem::OnEndMiniTask(); }
  void OnEndInterativeTask() override;
  // The item's rolling state is reset and the step is no longer done.
  void ResetRoll();

  static void Reflect(engine::TypeBuilder<RollObject>& t);

 private:
  void OnRollStart() {}
  void OnRollComplete();
  bool m_Ended = false;
};

}  // namespace game
