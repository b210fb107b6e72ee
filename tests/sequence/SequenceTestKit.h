#pragma once
// Small level trees built in code: probe actions that record when they
// start, report and perform, an interactive probe ended by the test, and a
// script that runs a function in a chosen frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "sequence/SceneGame.h"
#include "sequence/SequenceManager.h"
#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"
#include "support/LevelTestWorld.h"

namespace seqtest {

// What the probes saw, in order: "<name> start@<frame>", "<name> play@<frame>".
inline std::vector<std::string>* g_Trace = nullptr;
inline void Trace(const std::string& s) {
  if (g_Trace) g_Trace->push_back(s);
}

class ProbeAction : public game::TweenEventModel {
  ENGINE_OBJECT(ProbeAction, game::TweenEventModel)
 public:
  int64_t startFrame = -1, playFrame = -1;
  double playTime = -1;
  int plays = 0;
  bool activeAtPlay = true;
  void StartTween() override {
    startFrame = engine::Time::frameCount;
    Trace(GetName() + " start@" + std::to_string(startFrame));
    TweenEventModel::StartTween();
  }
  void PlayAction() override {
    if (GateClosed()) return;
    ++plays;
    playFrame = engine::Time::frameCount;
    playTime = engine::Time::time;
    activeAtPlay = ACTIVE;
    Trace(GetName() + " play@" + std::to_string(playFrame));
  }
};

class ProbeStep : public game::InteractiveItem {
  ENGINE_OBJECT(ProbeStep, game::InteractiveItem)
 public:
  void StartTween() override {
    Trace(GetName() + " start@" + std::to_string(engine::Time::frameCount));
    InteractiveItem::StartTween();
  }
};

// Runs `fn` in the Update of frame `frame` (Time::frameCount).
class FrameHook : public engine::Script {
  ENGINE_OBJECT(FrameHook, engine::Script)
 public:
  int64_t frame = -1;
  std::function<void()> fn;
  void Update() override {
    if (engine::Time::frameCount == frame && fn) fn();
  }
};

class SequenceTest : public testsupport::LevelWorldTest {
 protected:
  void SetUp() override {
    LevelWorldTest::SetUp();
    g_Trace = &trace;
  }
  void TearDown() override {
    g_Trace = nullptr;
    LevelWorldTest::TearDown();
  }
  static engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
  }
  template <typename T>
  static T* Add(engine::GameObject* parent, const std::string& name) {
    return Obj(name, parent)->AddComponent<T>();
  }
  // A step under `stage` with probe actions of the given delays.
  static game::TweenStep* StepWith(engine::GameObject* stage, const std::string& name, std::vector<float> delays,
                                   std::vector<ProbeAction*>* out = nullptr) {
    auto* step = Add<game::TweenStep>(stage, name);
    for (size_t i = 0; i < delays.size(); ++i) {
      auto* a = Add<ProbeAction>(step->gameObject(), name + "A" + std::to_string(i));
      a->m_Delay = delays[i];
      if (out) out->push_back(a);
    }
    return step;
  }
  // A level root with a runner; stages are added under the runner.
  game::SequenceManager* Runner(const std::string& namecode = "lv_test") {
    auto* root = Obj("Level");
    level = root->AddComponent<game::LevelModel>();
    level->TEST_MODE = false;
    level->namecode = namecode;
    return Add<game::SequenceManager>(root, "Runner");
  }
  // A game scene with two bars.
  game::SceneGame* Scene() {
    auto* go = Obj("SceneGame");
    auto* s = go->AddComponent<game::SceneGame>();
    s->m_ProgressBar = Obj("ProgressBar", go);
    s->imgProgressMain = engine::GameObject::CreateUI("Main", s->m_ProgressBar->transform())->AddComponent<engine::Image>();
    s->imgProgressComplete =
        engine::GameObject::CreateUI("Preview", s->m_ProgressBar->transform())->AddComponent<engine::Image>();
    s->imgProgressMain->fillAmount = 0;
    s->imgProgressComplete->fillAmount = 0;
    return s;
  }
  // Runs fn in the next frame's Update.
  void InNextFrame(std::function<void()> fn) {
    auto* h = Obj("Hook")->AddComponent<FrameHook>();
    h->frame = engine::Time::frameCount;
    h->fn = std::move(fn);
  }

  std::vector<std::string> trace;
  game::LevelModel* level = nullptr;
};

}  // namespace seqtest
