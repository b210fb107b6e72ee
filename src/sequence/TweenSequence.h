#pragma once
// Stages (TweenSequence) run their steps one after another; steps
// (TweenStep) run their actions one after another. Both take their children
// from the components on their direct child objects, inactive ones included,
// in hierarchy order.
//
// A stage or step follows only the end report of the child it is running: a
// report from another child, a second report of a child that already ended,
// or any report while it is not running is ignored, so that a child that
// reports more than once never skips its siblings.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SequenceManager;
class TweenSequence;
class DraggableItem;

class TweenStep : public engine::Script {
  ENGINE_OBJECT(TweenStep, engine::Script)
 public:
  engine::Ref<TweenSequence> m_SequenceManager;  // the step's stage
  std::vector<engine::Ref<TweenEventModel>> m_ListTween;
  int m_CurTweenIndex = 0;
  std::function<void(TweenStep*)> m_OnEndStep;
  std::string m_Namecode;

  virtual void LoadListTween();
  virtual void StartSequence();
  virtual void StartTween(int index);
  virtual void OnSkipTween();
  virtual void OnEndTween(TweenEventModel* model);
  virtual void OnEndStep();
  std::string GetNamecode() const;
  // Between StartSequence and the own end report.
  bool IsRunning() const { return m_Running; }

  static void Reflect(engine::TypeBuilder<TweenStep>& t);

 private:
  bool m_Running = false;
};

class TweenSequence : public engine::Script {
  ENGINE_OBJECT(TweenSequence, engine::Script)
 public:
  engine::Ref<SequenceManager> m_SequenceManager;  // the level runner
  std::vector<engine::Ref<TweenStep>> m_ListStep;
  int m_CurStepIndex = 0;
  std::function<void(TweenSequence*)> m_OnEndSequence;
  std::string m_Namecode;

  virtual void LoadListTween();
  virtual void StartSequence();
  virtual void StartTween(int index);
  virtual void OnSkipTween();
  virtual void OnEndTween(TweenStep* step);
  virtual void OnEndSequence();
  std::string GetNamecode() const;
  bool IsRunning() const { return m_Running; }

  static void Reflect(engine::TypeBuilder<TweenSequence>& t);

 protected:
  bool m_Running = false;
};

// A plain stage with two template fields that nothing reads.
class TweenSequenceOptionTools : public TweenSequence {
  ENGINE_OBJECT(TweenSequenceOptionTools, TweenSequence)
 public:
  std::vector<engine::Ref<DraggableItem>> m_SelectedOptionTools;
  engine::Ref<engine::GameObject> m_OptionToolPos;
  virtual void CallbackTools() {}
  static void Reflect(engine::TypeBuilder<TweenSequenceOptionTools>& t);
};

// The closing stage of a level: it reports its end as soon as it starts, so
// that the level completes while its steps still play, and reports nothing
// when its steps end.
class EndingSequence : public TweenSequence {
  ENGINE_OBJECT(EndingSequence, TweenSequence)
 public:
  void StartSequence() override;
  void OnEndSequence() override;

 private:
  bool m_Reported = false;
};

}  // namespace game
