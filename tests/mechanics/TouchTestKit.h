#pragma once
// A step of a list built in code around one interactive step, with a probe
// after it that shows when the list went on, and helpers for circling and
// pulling the pointer around a point.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/sound/SoundManager.h"
#include "support/SequenceTestKit.h"

namespace touchtest {

class TouchStepTest : public seqtest::SequenceTest {
 protected:
  // A list step holding an inactive object with the step `T`; `setup` runs
  // before the object wakes. The list starts at once; the step's start
  // hook runs in the next frame.
  template <typename T>
  T* StepInList(std::function<void(T*)> setup = {}, bool startList = true) {
    engine::GameObject* stage = Obj("Stage");
    list = Add<game::TweenStep>(stage, "Step");
    engine::GameObject* go = Obj("Interactive", list->gameObject());
    go->SetActive(false);
    T* step = go->template AddComponent<T>();
    if (setup) setup(step);
    go->SetActive(true);
    next = Add<seqtest::ProbeAction>(list->gameObject(), "Next");
    step->InteractiveItem::onDone = [this](game::InteractiveItem*) { ++taskEnds; };
    list->LoadListTween();
    if (startList) list->StartSequence();
    Frame();
    return step;
  }
  bool ListWentOn() const { return next && next->startFrame != -1; }
  // Moves the held pointer around `c` at radius `r` from angle a0 to a1
  // (degrees), `step` degrees a frame.
  void Circle(engine::Vector3 c, float r, float a0, float a1, float step = 10) {
    float dir = a1 >= a0 ? 1.f : -1.f;
    for (float a = a0 + dir * step; dir * (a1 - a) >= -1e-3f; a += dir * step) {
      float rad = a * 3.14159265358979f / 180.f;
      Move({c.x + r * std::cos(rad), c.y + r * std::sin(rad), 0});
      Frame();
    }
  }
  // Log lines containing `needle`, in order.
  std::vector<std::string> Lines(const std::string& needle) const {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.message.find(needle) != std::string::npos) out.push_back(l.message);
    return out;
  }
  // Loop sources of the sound manager playing `clip`.
  static int LoopsPlaying(const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    if (auto* sm = game::SoundManager::Instance())
      for (auto& src : sm->loopAudioSources)
        if (src && src->clip == clip && src->isPlaying()) ++n;
    return n;
  }
  // The haptics manager's repeating pulse is on.
  static bool Vibrating() { return game::MyDeviceVibrationManager::getInstance()->m_Vibrating; }
  // Index of the last log line containing `needle`, or -1.
  int LastLine(const std::string& needle) const {
    int at = -1, i = 0;
    for (auto& l : log.lines()) {
      if (l.message.find(needle) != std::string::npos) at = i;
      ++i;
    }
    return at;
  }

  game::TweenStep* list = nullptr;
  seqtest::ProbeAction* next = nullptr;
  int taskEnds = 0;
};

}  // namespace touchtest
