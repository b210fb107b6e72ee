/*
 * Runs particles from spawn to drawing. Play resets the emission clock and enlists the system with
 * ParticleSystemManager, whose Animate calls Simulate with the frame's delta. Simulate ages and
 * moves the live particles, drops expired ones, then walks the emission cycle, where SpawnOne
 * appends to m_Particles. Draw and bounds read that same vector and must interpret positions by
 * main.simulationSpace.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_ENUM(ParticleSystemSimulationSpace, {ParticleSystemSimulationSpace::Local, "Local"},
            {ParticleSystemSimulationSpace::World, "World"})
ENGINE_ENUM(ParticleSystemShapeType, {ParticleSystemShapeType::Point, "Point"},
            {ParticleSystemShapeType::Circle, "Circle"}, {ParticleSystemShapeType::Cone, "Cone"},
            {ParticleSystemShapeType::Box, "Box"})

void MinMaxCurve::Reflect(TypeBuilder<MinMaxCurve>& t) {
  t.Field("constant", &MinMaxCurve::constant)
      .Field("constantMin", &MinMaxCurve::constantMin)
      .Field("constantMax", &MinMaxCurve::constantMax)
      .Field("twoConstants", &MinMaxCurve::twoConstants);
}
void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}
void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& t) {
  t.Field("duration", &ParticleMainModule::duration)
      .Field("loop", &ParticleMainModule::loop)
      .Field("startLifetime", &ParticleMainModule::startLifetime)
      .Field("startSpeed", &ParticleMainModule::startSpeed)
      .Field("startSize", &ParticleMainModule::startSize)
      .Field("startColor", &ParticleMainModule::startColor)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Field("maxParticles", &ParticleMainModule::maxParticles)
      .Field("simulationSpace", &ParticleMainModule::simulationSpace)
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}
void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& t) {
  t.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .Field("bursts", &ParticleEmissionModule::bursts);
}
void ParticleShapeModule::Reflect(TypeBuilder<ParticleShapeModule>& t) {
  t.Field("enabled", &ParticleShapeModule::enabled)
      .Field("shapeType", &ParticleShapeModule::shapeType)
      .Field("radius", &ParticleShapeModule::radius)
      .Field("angle", &ParticleShapeModule::angle)
      .Field("scale", &ParticleShapeModule::scale);
}
void ParticleVelocityModule::Reflect(TypeBuilder<ParticleVelocityModule>& t) {
  t.Field("enabled", &ParticleVelocityModule::enabled).Field("velocity", &ParticleVelocityModule::velocity);
}
void ParticleColorModule::Reflect(TypeBuilder<ParticleColorModule>& t) {
  t.Field("enabled", &ParticleColorModule::enabled)
      .Field("startColor", &ParticleColorModule::startColor)
      .Field("endColor", &ParticleColorModule::endColor);
}

// Seeds on the first draw, so a randomSeed set after construction still counts, while changing it
// after that draw has no effect. A seed of 0 is replaced by 1. Subtracting the generator's minimum
// makes the result span 0 to 1, both ends included.
float ParticleSystem::Rand01() {
  if (!m_Seeded) {
    m_Rng.seed(randomSeed ? randomSeed : 1);
    m_Seeded = true;
  }
  return static_cast<float>(m_Rng() - m_Rng.min()) / static_cast<float>(m_Rng.max() - m_Rng.min());
}

// Without children the list is this system alone, which is how OnEnable and OnDisable leave other
// systems untouched.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (auto* ps : Family(withChildren)) {
    // Resuming only lifts the pause: clock, carry and burst index stay as they were. No Add is
    // needed, because a paused system never counts as stopped and so keeps its place in the
    // manager.
    if (ps->m_Paused) {
      ps->m_Paused = false;
      continue;
    }
    // A system that is already emitting keeps its clock, so a second Play does not restart it. One
    // that has stopped emitting starts again from 0 even if old particles are still alive.
    if (!ps->m_Emitting) {
      ps->m_Time = 0;
      ps->m_EmitCarry = 0;
      ps->m_NextBurst = 0;
    }
    ps->m_Playing = ps->m_Emitting = true;
    World::Current().GetSystem<ParticleSystemManager>().Add(ps);
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  for (auto* ps : Family(withChildren)) {
    // The pause is lifted too; otherwise particles left by StopEmitting would stay frozen instead
    // of living out their time.
    ps->m_Playing = ps->m_Emitting = ps->m_Paused = false;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->m_Particles.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  // An idle system is left unpaused. If it were marked, the next Play would only clear the flag
  // and start nothing.
  for (auto* ps : Family(withChildren))
    if (ps->m_Playing || !ps->m_Particles.empty()) ps->m_Paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
  for (auto* ps : Family(withChildren)) ps->m_Particles.clear();
}

// Works without Play, since Simulate moves particles even when the system is not emitting. The Add
// is what gets them ticked; a count of zero or less spawns nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
  World::Current().GetSystem<ParticleSystemManager>().Add(this);
}

void ParticleSystem::SpawnOne() {
  // At the cap the spawn is dropped, not queued, and no random number is drawn for it.
  if (static_cast<int>(m_Particles.size()) >= main.maxParticles) return;
  Particle p;
  Vector3 local, dir{0, 1, 0};
  if (shape.enabled) {
    float a = Rand01() * 2 * Mathf::PI;
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Point: dir = {std::cos(a), std::sin(a), 0}; break;
      case ParticleSystemShapeType::Circle: {
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, so a quarter of them land in the inner quarter of the area.
        float r = shape.radius * std::sqrt(Rand01());
        dir = {std::cos(a), std::sin(a), 0};
        local = dir * r;
        break;
      }
      case ParticleSystemShapeType::Cone: {
        float half = shape.angle * Mathf::Deg2Rad;
        // One offset sets both lean and start point, so particles starting further out lean
        // further out. With angle 25 and radius 1, an offset of 0.5 starts at x = 0.5 and leans
        // 12.5 degrees.
        float off = (Rand01() * 2 - 1);
        float ang = off * half;
        dir = {std::sin(ang), std::cos(ang), 0};
        local = Vector3{off * shape.radius, 0, 0};
        break;
      }
      case ParticleSystemShapeType::Box:
        local = {(Rand01() - 0.5f) * shape.scale.x, (Rand01() - 0.5f) * shape.scale.y, 0};
        dir = {0, 1, 0};
        break;
    }
  }
  // Evaluate gets a fresh draw even when the curve is constant, so switching a curve's mode does
  // not shift the random numbers used after it.
  float speed = main.startSpeed.Evaluate(Rand01());
  p.velocity = dir * speed;
  p.position = local;
  // World particles are converted once, here, and ignore later movement of the transform. Local
  // ones follow it, because Draw and bounds apply the transform each time.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform()->TransformPoint(local);
    p.velocity = transform()->TransformDirection(p.velocity);
  }
  // The floor keeps startLifetime above zero, as ColorOf divides by it.
  p.startLifetime = p.remainingLifetime = std::max(0.0001f, main.startLifetime.Evaluate(Rand01()));
  p.startSize = main.startSize.Evaluate(Rand01());
  p.startColor = main.startColor;
  m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (m_Paused || dt <= 0) return;
  // Age and move what is alive.
  float g = -9.81f * main.gravityModifier;
  for (auto& p : m_Particles) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so a particle at rest with gravityModifier 1 and dt 0.1
    // reaches -0.981 and moves -0.0981 in this step. Gravity acts along y of the simulation space.
    p.velocity.y += g * dt;
    Vector3 v = p.velocity;
    // Added to a copy, so the extra velocity stays constant instead of building up in the particle
    // every step.
    if (velocityOverLifetime.enabled) v += velocityOverLifetime.velocity;
    p.position += v * dt;
  }
  // remove_if keeps the order, so the vector stays oldest first. Erasing before emission frees
  // room under maxParticles, and particles spawned below are not aged by this step.
  m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= 0; }),
                    m_Particles.end());
  if (m_Emitting) {
    float left = dt;
    // Walk the emission cycle, restarting it when a loop ends.
    for (int guard = 0; left > 0 && m_Emitting && guard < 1000; ++guard) {
      // The step is cut at the end of the cycle. With duration 5, time 4.9 and dt 0.3, a looping
      // system emits for 0.1, wraps, then emits for 0.2 from time 0. The guard bounds the passes
      // when the duration is tiny.
      float step = std::min(left, std::max(0.f, main.duration - m_Time));
      float from = m_Time, to = m_Time + step;
      if (emission.enabled) {
        // Fractions of a particle carry over between steps: a rate of 10 at dt 0.016 adds 0.16, so
        // the seventh step reaches 1.12, spawns one and keeps 0.12. The small epsilon stops
        // rounding error from delaying a particle by a step.
        m_EmitCarry += emission.rateOverTime.Evaluate(Rand01()) * step;
        int n = static_cast<int>(std::floor(m_EmitCarry + 1e-4f));
        m_EmitCarry -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) SpawnOne();
        // Bursts must be listed in ascending time, since the index only moves forward. Those
        // already behind the start of this step, for example after emission was disabled for a
        // while, are passed over without spawning.
        while (m_NextBurst < emission.bursts.size() && emission.bursts[m_NextBurst].time <= to + 1e-5f) {
          if (emission.bursts[m_NextBurst].time + 1e-5f >= from)
            for (int i = 0; i < emission.bursts[m_NextBurst].count; ++i) SpawnOne();
          ++m_NextBurst;
        }
      }
      m_Time = to;
      left -= step;
      if (m_Time + 1e-5f >= main.duration) {
        // Resetting the index lets the bursts fire again in the next cycle; m_EmitCarry is kept,
        // so the fraction survives the wrap.
        if (main.loop) {
          m_Time = 0;
          m_NextBurst = 0;
          // With no duration the step is 0 and the remaining time would never shrink.
          if (main.duration <= 0) break;
        } else {
          m_Emitting = false;
        }
      }
    }
  }
  // Playing outlasts emitting until the last particle is gone; isStopped then turns true and the
  // manager drops the system.
  if (m_Playing && !m_Emitting && m_Particles.empty()) m_Playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  Color c = p.startColor;
  if (colorOverLifetime.enabled) {
    // Runs from 0 at spawn to 1 at expiry: with 1 of 4 seconds remaining it is 0.75. The fade
    // multiplies the start colour rather than replacing it.
    float t = 1 - p.remainingLifetime / p.startLifetime;
    c = c * Color::Lerp(colorOverLifetime.startColor, colorOverLifetime.endColor, t);
  }
  return c;
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
  if (auto* m = World::Current().FindSystem<ParticleSystemManager>()) m->Remove(this);
}

// Starts as a zero-size box at the transform, so an empty system still has a position. Particles
// count by their centres, not their drawn size.
Bounds ParticleSystem::bounds() const {
  Bounds b(transform()->position(), Vector3{});
  for (auto& p : m_Particles)
    b.Encapsulate(main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                                : transform()->TransformPoint(p.position));
  return b;
}

void ParticleSystem::Draw(RenderContext& ctx) {
  Matrix2D local = LocalToWorld2D(transform());
  for (auto& p : m_Particles) {
    Matrix2D m = ctx.worldToPixels;
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local) m = m * local;
    float s = p.startSize;
    // The quad is centred on the particle: size 0.1 at x = 2 starts at 1.95.
    ctx.FillQuad(m, {p.position.x - s / 2, p.position.y - s / 2, s, s}, ColorOf(p));
  }
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

ENGINE_REGISTER(ParticleSystem)

}  // namespace engine
