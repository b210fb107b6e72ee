#pragma once
// The base of every action of a level: step actions (TweenEventModel) that
// let their step go on one frame after their start and perform their effect
// after their own delay, and interactive steps (InteractiveItem) that hold
// their step until the player has done what they ask.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class CheckTweenCondition;
class ChooseOptionItem;

class TweenEventModel : public engine::Script {
  ENGINE_OBJECT(TweenEventModel, engine::Script)
 public:
  bool ACTIVE = false;   // from StartTween until the end report
  float m_Time = 1;      // duration of subclasses that have one
  float m_Delay = 0;     // scaled seconds from the end report to PlayAction
  std::string namecode;  // tracking code
  engine::Coroutine ieTween;
  // The end report; set by the owning step before each start.
  std::function<void(TweenEventModel*)> m_OnEndTween;
  engine::Ref<CheckTweenCondition> m_TweenChecker;
  bool isMainStep = false;  // set by the level runner for actions of a step list

  // A template gate on another object is replaced by the gate of this
  // object, or cleared when it has none; an unset gate stays unset.
  void Start() override;
  virtual void StartTween();
  // The run: wait one frame, queue PlayAction after m_Delay (scaled), then
  // report the end.
  virtual engine::Routine IETween();
  virtual void PlayAction() {}
  virtual void OnEndAction();
  virtual void OnEndTween();
  virtual bool ShowAdsOption(ChooseOptionItem* item, const std::string& pathAnim);

  bool IsMainStep() const { return isMainStep; }
  void SetIsMainStep(bool v) { isMainStep = v; }
  // namecode, or the object's name when it is empty.
  std::string GetNamecode() const;
  // Reports the end at once (bound to controls and animation events).
  void SkipStep();
  // True when a gate is attached and closed: an action that honours its
  // gate performs nothing then.
  bool GateClosed() const;

  static void Reflect(engine::TypeBuilder<TweenEventModel>& t);
};

class InteractiveItem : public TweenEventModel {
  ENGINE_OBJECT(InteractiveItem, TweenEventModel)
 public:
  bool m_IsDone = false;
  // A second end report, for runners that wait for several steps at once.
  std::function<void(InteractiveItem*)> onDone;

  void Awake() override;
  // Calls UpdateCompLogic every frame, started or not.
  void Update() override;
  // Ends at once: starting only sets ACTIVE.
  engine::Routine IETween() override;
  void OnEndTween() override;
  virtual void UpdateCompLogic() {}
  // m_IsDone, then onDone(this), then the end report.
  virtual void OnEndInterativeTask();
  virtual void CheckActiveStartedHint() {}
  // Called by drag and touch steps when the player picks an item up.
  virtual void OnEndMiniTask() {}
  bool IsDone() const { return m_IsDone; }

  static void Reflect(engine::TypeBuilder<InteractiveItem>& t);
};

// A step action that invokes a template event list.
class RemoteEvent : public TweenEventModel {
  ENGINE_OBJECT(RemoteEvent, TweenEventModel)
 public:
  engine::EventList tweenEvent;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<RemoteEvent>& t);
};

// Components that level templates may carry; they do nothing.
class TweenEventSubModel : public engine::Script {
  ENGINE_OBJECT(TweenEventSubModel, engine::Script)
 public:
  void Start() override {}
  void Update() override {}
};
class SkincareStep : public engine::Script {
  ENGINE_OBJECT(SkincareStep, engine::Script)
};
class TaskManager : public engine::Script {
  ENGINE_OBJECT(TaskManager, engine::Script)
};
class LevelSkincare : public engine::Script {
  ENGINE_OBJECT(LevelSkincare, engine::Script)
};
class InputManager : public engine::Script {
  ENGINE_OBJECT(InputManager, engine::Script)
 public:
  engine::Vector2 mousePosition;
  // The main camera's screen point of (mousePosition, 0).
  engine::Vector2 GetMousePos() const;
  void OnMouseDown() override {}
  static void Reflect(engine::TypeBuilder<InputManager>& t);
};

// The actions of a holder: TweenEventModel components on the holder and
// below it, inactive objects skipped, in hierarchy order.
std::vector<TweenEventModel*> HolderActions(engine::GameObject* holder);
// The same actions as references, for lists kept past the frame (an action
// destroyed later is then skipped when the list starts).
std::vector<engine::Ref<TweenEventModel>> HolderActionRefs(engine::GameObject* holder);
// Starts each action in order, without an end callback of its own.
void StartActions(const std::vector<TweenEventModel*>& actions);
void StartActions(const std::vector<engine::Ref<TweenEventModel>>& actions);

}  // namespace game
