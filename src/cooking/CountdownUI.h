#pragma once
// The 3-2-1-"GO!" countdown before a timed mini-game, in game time: after
// initialDelay, each number and then "GO!" pops in (scale 0 to 1, OutBack,
// numberScaleTime) with its sound and stays numberDisplayTime; then the
// panel hides and the completion runs. Without a text the timing is the
// same, but nothing is shown or played. With the defaults the completion
// comes 3.7 s after the start.
#include <functional>
#include <string>

#include "engine/core/Script.h"

namespace engine {
class Text;
}

namespace game {

class CountdownUI : public engine::Script {
  ENGINE_OBJECT(CountdownUI, engine::Script)
 public:
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::GameObject> countdownPanel;
  float numberScaleTime = 0.5f;
  float numberDisplayTime = 0.8f;
  float initialDelay = 0.5f;
  std::string countdownSound = "countdown_beep";  // sound names (packaged resource paths)
  std::string startSound = "countdown_go";
  std::function<void()> onCountdownComplete;

  // Starts (or restarts) the countdown; `onComplete` runs once at its end.
  void StartCountdown(std::function<void()> onComplete);
  bool IsCounting() const { return m_Routine.IsRunning(); }

  static void Reflect(engine::TypeBuilder<CountdownUI>& t);

 private:
  engine::Routine Run();
  void Pop(const std::string& text, const std::string& sound);
  engine::Coroutine m_Routine;
};

}  // namespace game
