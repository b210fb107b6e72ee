/*
 * Controls the live tweens of the current world by target, by id or all together. The bulk calls
 * pair a filter with an action and hand both to one helper, which runs the action on each match
 * and returns the count. New tweens are built from a getter and setter, or from an empty sequence
 * core that is registered before its handle is returned. The tween system is looked up on every
 * call, so a change of current world takes effect at once.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenCore.h"

namespace engine::tween {
namespace detail {
std::shared_ptr<Core> NewSequenceCore();
}

using detail::Core;
using detail::TweenSystem;

namespace {

TweenSystem& System() { return World::Current().GetSystem<TweenSystem>(); }

bool Playing(const Core& c) { return c.playing && !c.complete; }

// Counts the tweens that pass the filter, whether or not the action changes them: pausing three
// tweens of which one is already paused still returns 3.
template <typename Pred, typename Act>
int Each(Pred pred, Act act) {
  return System().ForEachLive([&](Core& c) {
    if (!pred(c)) return false;
    // A strong reference keeps the core alive through the action, even if the action drops its
    // last other owner.
    auto keep = c.shared_from_this();
    c.Sync();
    act(c);
    return true;
  });
}

// A null target matches nothing, so Kill(nullptr) returns 0 instead of reaching tweens that have
// no target.
auto ByTarget(const void* target) {
  return [target](const Core& c) { return target && c.target == target; };
}
auto ById(const std::string& id) {
  // The flag is tested first, so the extras are only dereferenced for a tween that has a text id.
  return [id](const Core& c) { return c.hasStringId && c.extrasOrNull()->stringId == id; };
}
auto ById(int64_t id) {
  return [id](const Core& c) { return c.hasIntId && c.extrasOrNull()->intId == id; };
}
auto All() {
  return [](const Core&) { return true; };
}

// Does nothing for a tween that is playing or complete. The Play event fires only if the tween had
// already started, so it marks a resume and not a first run.
void DoPlay(Core& c) {
  if (c.playing || c.complete) return;
  c.playing = true;
  if (c.started) c.Fire(Core::Event::Play);
}

}  // namespace

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                      float duration) {
  auto get = [getter] { return getter().a; };
  auto set = [getter, setter](float a) {
    // The colour is read again on each write, so red, green and blue changes made while the alpha
    // runs are kept.
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return detail::MakeTweener<float>(get, set, endAlpha, duration);
}

tween::Sequence Tweens::Sequence() { return tween::Sequence(detail::Register(detail::NewSequenceCore()).core()); }

int Tweens::Kill(const void* target, bool complete) {
  return Each(ByTarget(target), [complete](Core& c) { c.Kill(complete); });
}
int Tweens::KillById(const std::string& id, bool complete) {
  return Each(ById(id), [complete](Core& c) { c.Kill(complete); });
}
int Tweens::KillById(int64_t id, bool complete) {
  return Each(ById(id), [complete](Core& c) { c.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
  return Each(All(), [complete](Core& c) { c.Kill(complete); });
}
int Tweens::Complete(const void* target) {
  return Each(ByTarget(target), [](Core& c) { c.ForceComplete(false); });
}
int Tweens::CompleteById(const std::string& id) {
  return Each(ById(id), [](Core& c) { c.ForceComplete(false); });
}
int Tweens::CompleteById(int64_t id) {
  return Each(ById(id), [](Core& c) { c.ForceComplete(false); });
}
int Tweens::Pause(const void* target) {
  return Each(ByTarget(target), [](Core& c) { c.playing = false; });
}
int Tweens::PauseById(const std::string& id) {
  return Each(ById(id), [](Core& c) { c.playing = false; });
}
int Tweens::PauseById(int64_t id) {
  return Each(ById(id), [](Core& c) { c.playing = false; });
}
int Tweens::Play(const void* target) { return Each(ByTarget(target), DoPlay); }
int Tweens::PlayById(const std::string& id) { return Each(ById(id), DoPlay); }
int Tweens::PlayById(int64_t id) { return Each(ById(id), DoPlay); }
int Tweens::Restart(const void* target) {
  return Each(ByTarget(target), [](Core& c) { c.Restart(true, true); });
}
int Tweens::RestartById(const std::string& id) {
  return Each(ById(id), [](Core& c) { c.Restart(true, true); });
}
int Tweens::RestartById(int64_t id) {
  return Each(ById(id), [](Core& c) { c.Restart(true, true); });
}
int Tweens::Rewind(const void* target) {
  return Each(ByTarget(target), [](Core& c) { c.Restart(true, false); });
}
int Tweens::PauseAll() {
  return Each(All(), [](Core& c) { c.playing = false; });
}
int Tweens::PlayAll() { return Each(All(), DoPlay); }

int Tweens::TotalActiveTweens() {
  return System().ForEachLive([](Core&) { return true; });
}
int Tweens::TotalPlayingTweens() {
  return System().ForEachLive([](Core& c) { return Playing(c); });
}
bool Tweens::IsTweening(const void* target, bool alsoCheckIfIsPlaying) {
  return System().ForEachLive([&](Core& c) {
           return c.target == target && (!alsoCheckIfIsPlaying || Playing(c));
         }) > 0;
}

float Tweens::timeScale() { return System().timeScale; }
// A negative scale is stored as 0, so -2 stops time instead of running it backwards.
void Tweens::SetTimeScale(float scale) { System().timeScale = scale < 0 ? 0 : scale; }

}  // namespace engine::tween
