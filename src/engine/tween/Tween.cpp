/*
 * Implements the Tween handle as a thin front over a shared Core: settings are written into it and
 * return the handle for chaining, control calls steer it, and queries read it. Settings and
 * control calls go through Edit first, so the Core is synced before it is touched. Control calls
 * also pass Controllable, which turns away inactive tweens and those owned by a sequence. An empty
 * handle is accepted throughout: settings and control calls do nothing, and queries give false or
 * 0.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

using detail::Core;

namespace {
// Takes the tween back from the tween system's batched pass before a call
// reads or changes it.
Core* Edit(const std::shared_ptr<Core>& c) {
  if (c) c->Sync();
  return c.get();
}
// An empty handle or inactive tween is refused silently, since calling a finished tween is
// ordinary use; a tween inside a sequence is refused with an error.
bool Controllable(const std::shared_ptr<Core>& c, const char* what) {
  if (!Edit(c) || !c->active) return false;
  if (c->nested) {
    Debug::LogError(std::string("Tween.") + what + ": the tween belongs to a sequence; control the sequence instead");
    return false;
  }
  return true;
}
}  // namespace

// --- settings

Tween& Tween::SetEase(Ease ease) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->ease.type = ease;
    // Overshoot and period are reset so that values from an earlier SetEase do not carry over into
    // this ease.
    m_Core->ease.overshoot = kDefaultOvershoot;
    m_Core->ease.period = 0;
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->ease.type = ease;
    m_Core->ease.overshoot = overshootOrAmplitude;
    m_Core->ease.period = 0;
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->ease.type = ease;
    m_Core->ease.overshoot = amplitude;
    m_Core->ease.period = period;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->ease.type = Ease::Curve;
    m_Core->extras().curve = curve;
  }
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  Edit(m_Core);
  if (!m_Core) return *this;
  if (loops < 0 && m_Core->nested)
    Debug::LogWarning("Tween.SetLoops: the " + detail::Describe(*m_Core) +
                      " belongs to a sequence, where endless loops are not allowed; it plays once");
  // Any negative count is stored as -1, meaning endless, and 0 is raised to 1.
  m_Core->loops = loops < 0 ? -1 : std::max(1, loops);
  m_Core->loopType = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  Edit(m_Core);
  if (!m_Core) return *this;
  if (m_Core->started) {
    Debug::LogError("Tween.SetDelay: the tween has already started");
    return *this;
  }
  m_Core->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  Edit(m_Core);
  if (!m_Core) return *this;
  if (!m_Core->SupportsRelative()) {
    Debug::LogError("Tween.SetRelative: this kind of tween has no end value to make relative");
    return *this;
  }
  if (m_Core->started) {
    Debug::LogError("Tween.SetRelative: the tween has already started");
    return *this;
  }
  m_Core->relative = relative;
  return *this;
}
Tween& Tween::From(bool relative) {
  Edit(m_Core);
  if (!m_Core || !m_Core->active) return *this;
  if (!m_Core->SupportsRelative()) {
    Debug::LogError("Tween.From: this kind of tween has no end value to play from");
    return *this;
  }
  if (m_Core->started) {
    Debug::LogError("Tween.From: the tween has already started");
    return *this;
  }
  // With a dead target the call ends quietly, before ApplyFrom can work on it.
  if (!m_Core->TargetsAlive()) return *this;
  m_Core->ApplyFrom(relative);
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  Edit(m_Core);
  if (m_Core) m_Core->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetId(const std::string& id) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->extras().stringId = id;
    m_Core->hasStringId = true;
  }
  return *this;
}
Tween& Tween::SetId(int64_t id) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->extras().intId = id;
    m_Core->hasIntId = true;
  }
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  Edit(m_Core);
  if (m_Core) {
    // The life token is stored beside the pointer and must always belong to the same object.
    m_Core->target = target;
    m_Core->targetLife = target ? target->Life() : nullptr;
  }
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  Edit(m_Core);
  if (m_Core) {
    m_Core->target = target;
    // A plain pointer has no life token. One left from an earlier Object target would speak for
    // the wrong target, so it is dropped.
    m_Core->targetLife.reset();
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  Edit(m_Core);
  if (m_Core) m_Core->autoKill = autoKill;
  return *this;
}
// Each of these setters replaces the callback set before it; callbacks do not add up.
Tween& Tween::OnStart(Callback cb) { if (Edit(m_Core)) m_Core->extras().onStart = std::move(cb); return *this; }
Tween& Tween::OnPlay(Callback cb) { if (Edit(m_Core)) m_Core->extras().onPlay = std::move(cb); return *this; }
Tween& Tween::OnUpdate(Callback cb) { if (Edit(m_Core)) m_Core->extras().onUpdate = std::move(cb); return *this; }
Tween& Tween::OnStepComplete(Callback cb) { if (Edit(m_Core)) m_Core->extras().onStepComplete = std::move(cb); return *this; }
Tween& Tween::OnComplete(Callback cb) { if (Edit(m_Core)) m_Core->extras().onComplete = std::move(cb); return *this; }
Tween& Tween::OnKill(Callback cb) { if (Edit(m_Core)) m_Core->extras().onKill = std::move(cb); return *this; }

// --- control

void Tween::Kill(bool complete) {
  if (Controllable(m_Core, "Kill")) m_Core->Kill(complete);
}
void Tween::Complete(bool withCallbacks) {
  if (Controllable(m_Core, "Complete")) m_Core->ForceComplete(withCallbacks);
}
void Tween::Pause() {
  if (Controllable(m_Core, "Pause")) m_Core->playing = false;
}
void Tween::Play() {
  // A completed tween is not resumed by Play.
  if (!Controllable(m_Core, "Play") || m_Core->playing || m_Core->complete) return;
  m_Core->playing = true;
  // The Play event is fired here only for a tween that has already started.
  if (m_Core->started) m_Core->Fire(Core::Event::Play);
}
void Tween::TogglePause() {
  if (!Edit(m_Core) || !m_Core->active) return;
  if (m_Core->playing) Pause();
  else Play();
}
void Tween::Restart(bool includeDelay) {
  // Restart and Rewind make the same Core call and differ only in the last flag.
  if (Controllable(m_Core, "Restart")) m_Core->Restart(includeDelay, true);
}
void Tween::Rewind(bool includeDelay) {
  if (Controllable(m_Core, "Rewind")) m_Core->Restart(includeDelay, false);
}
void Tween::Goto(float seconds, bool andPlay) {
  if (!Controllable(m_Core, "Goto")) return;
  // A second reference keeps the Core alive until Goto returns, even if the calls below release
  // the others.
  auto keep = m_Core;
  if (!m_Core->EnsureStarted()) {
    m_Core->KillQuietly();
    return;
  }
  m_Core->Render(seconds, false);
  m_Core->rendered = true;
  // Landing on the end ignores `andPlay`. `active` is tested again because the tween may have been
  // killed during Render.
  if (m_Core->complete) {
    if (m_Core->active && m_Core->autoKill) m_Core->Kill(false);
    return;
  }
  m_Core->playing = andPlay;
}

bool Tween::IsActive() const { return m_Core && m_Core->active; }
bool Tween::IsPlaying() const { return IsActive() && m_Core->playing && !m_Core->complete; }
bool Tween::IsComplete() const { return m_Core && m_Core->complete; }
float Tween::Elapsed(bool includeLoops) const {
  if (!Edit(m_Core)) return 0;
  if (includeLoops) return static_cast<float>(m_Core->position);
  // After the last loop the subtraction below would give 0, so a complete tween reports its full
  // duration instead.
  if (m_Core->complete) return m_Core->duration;
  // Time within the current loop: with a duration of 2, position 5 and 2 completed loops give 1.
  return static_cast<float>(m_Core->position - m_Core->completedLoops * static_cast<double>(m_Core->duration));
}
float Tween::Duration(bool includeLoops) const {
  if (!m_Core) return 0;
  return includeLoops ? static_cast<float>(m_Core->TotalDuration()) : m_Core->duration;
}
int Tween::CompletedLoops() const { return m_Core ? m_Core->completedLoops : 0; }
float Tween::Delay() const { return m_Core ? m_Core->delay : 0; }

}  // namespace engine::tween
