#pragma once
// The current world's tweens: generic value tweens, new sequences, and
// control of live tweens by target or id. Every call works on
// World::Current(). Kill and the other by-target/by-id calls return the
// number of top-level tweens they touched; tweens nested in a sequence are
// controlled through their sequence.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

class Tweens {
 public:
  // A tween of any float, Vector2, Vector3 or Color property from its value
  // when the tween starts to `endValue` (whose type picks the kind). Set a
  // target (SetTarget) to kill it by target and to stop it when that object
  // is destroyed.
  // The setter is any callable taking a T; it is kept in the tween and
  // called inline every frame.
  template <typename T, typename Setter>
  static Tween To(std::type_identity_t<std::function<T()>> getter, Setter setter, T endValue, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                      std::is_same_v<T, Color>,
                  "Tweens::To tweens float, Vector2, Vector3 and Color values");
    static_assert(std::is_invocable_v<Setter&, T>, "Tweens::To: the setter must take the tweened value");
    return detail::MakeTweener<T>(std::move(getter), std::move(setter), endValue, duration);
  }
  // The alpha of a colour property only.
  static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration);
  // A new empty sequence (plays like any tween; an empty one completes on
  // its first update).
  static tween::Sequence Sequence();

  // Kills the target's tweens (completing them first when asked); answers how many.
  static int Kill(const void* target, bool complete = false);
  // Kills the tweens with this text id; answers how many.
  static int KillById(const std::string& id, bool complete = false);
  // Kills the tweens with this number id; answers how many.
  static int KillById(int64_t id, bool complete = false);
  // Kills every top-level tween; answers how many.
  static int KillAll(bool complete = false);
  // Completes the target's tweens; answers how many.
  static int Complete(const void* target);
  // Completes the tweens with this text id.
  static int CompleteById(const std::string& id);
  // Completes the tweens with this number id.
  static int CompleteById(int64_t id);
  // Pauses the target's tweens; answers how many.
  static int Pause(const void* target);
  // Pauses the tweens with this text id.
  static int PauseById(const std::string& id);
  // Pauses the tweens with this number id.
  static int PauseById(int64_t id);
  // Plays the target's tweens (resuming paused ones); answers how many.
  static int Play(const void* target);
  // Plays the tweens with this text id.
  static int PlayById(const std::string& id);
  // Plays the tweens with this number id.
  static int PlayById(int64_t id);
  // Restarts the target's tweens from their start; answers how many.
  static int Restart(const void* target);
  // Restarts the tweens with this text id.
  static int RestartById(const std::string& id);
  // Restarts the tweens with this number id.
  static int RestartById(int64_t id);
  // Rewinds the target's tweens to their start, paused; answers how many.
  static int Rewind(const void* target);
  // Pauses every top-level tween; answers how many.
  static int PauseAll();
  // Plays every top-level tween; answers how many.
  static int PlayAll();

  // Live (not killed) top-level tweens, and those of them playing.
  static int TotalActiveTweens();
  // The live top-level tweens that are playing.
  static int TotalPlayingTweens();
  // True when a live tween has this target (and, when asked, is playing).
  static bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false);

  // Multiplies the time of every tween of the world (scaled and unscaled);
  // 1 by default.
  static float timeScale();
  // Sets the time multiplier of every tween of the world.
  static void SetTimeScale(float scale);

};

// Kills the tweens of a target (Tweens::Kill).
inline int DOKill(const void* target, bool complete = false) { return Tweens::Kill(target, complete); }

}  // namespace engine::tween
