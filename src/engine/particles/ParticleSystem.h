#pragma once
// Particle systems: emission over time and in bursts from a point, circle,
// cone or box, simple motion (start speed, gravity, constant velocity over
// lifetime) and a colour fade over lifetime, simulated in the animate phase
// by scaled time (or unscaled with main.useUnscaledTime), drawn as small
// coloured squares.
//
// States: Play starts (or resumes) emitting; a non-looping system stops
// emitting after main.duration and stops playing once its last particle is
// gone. Stop(StopEmitting) lets live particles finish; StopEmittingAndClear
// removes them. isStopped: not playing and no particle left.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Point, Circle, Cone, Box };

// A constant, or a random value between two constants.
struct MinMaxCurve {
  float constant = 0;
  float constantMin = 0, constantMax = 0;
  bool twoConstants = false;
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constant(c) {}  // NOLINT: assignable from a number
  // The constant, or the value `random01` (0..1) of the way from constantMin to constantMax.
  float Evaluate(float random01) const {
    return twoConstants ? constantMin + (constantMax - constantMin) * random01 : constant;
  }
  static void Reflect(TypeBuilder<MinMaxCurve>& t);
};

struct ParticleBurst {
  float time = 0;
  int count = 0;
  static void Reflect(TypeBuilder<ParticleBurst>& t);
};

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  MinMaxCurve startLifetime{5};
  MinMaxCurve startSpeed{5};
  MinMaxCurve startSize{0.1f};
  Color startColor = Color::white();
  float gravityModifier = 0;
  int maxParticles = 1000;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  static void Reflect(TypeBuilder<ParticleMainModule>& t);
};

struct ParticleEmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime{10};
  std::vector<ParticleBurst> bursts;
  static void Reflect(TypeBuilder<ParticleEmissionModule>& t);
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;  // cone half-angle around local up, degrees
  Vector3 scale{1, 1, 1};  // box size
  static void Reflect(TypeBuilder<ParticleShapeModule>& t);
};

struct ParticleVelocityModule {
  bool enabled = false;
  Vector3 velocity;  // added to the particle's own velocity, units/s
  static void Reflect(TypeBuilder<ParticleVelocityModule>& t);
};

struct ParticleColorModule {
  bool enabled = false;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  static void Reflect(TypeBuilder<ParticleColorModule>& t);
};

struct Particle {
  Vector3 position;  // world or local, by simulation space
  Vector3 velocity;
  float startLifetime = 1, remainingLifetime = 1;
  float startSize = 0.1f;
  Color startColor = Color::white();
};

class ParticleSystem : public Renderer {
  ENGINE_OBJECT(ParticleSystem, Renderer)
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleVelocityModule velocityOverLifetime;
  ParticleColorModule colorOverLifetime;
  uint32_t randomSeed = 1;

  // Starts emitting from time 0, or resumes a paused system; children too by default.
  void Play(bool withChildren = true);
  // Stops emitting; StopEmittingAndClear also removes the live particles.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  // Freezes emission and particles where they are (resumed by Play).
  void Pause(bool withChildren = true);
  // Removes the live particles; emission goes on.
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (respecting maxParticles).
  void Emit(int count);
  // Advances by `dt` seconds as the animate phase would.
  void Simulate(float dt);

  // Playing and not paused.
  bool isPlaying() const { return m_Playing && !m_Paused; }
  // Emitting and not paused (a non-looping system stops emitting after main.duration).
  bool isEmitting() const { return m_Emitting && !m_Paused; }
  // Held by Pause.
  bool isPaused() const { return m_Paused; }
  // Not playing, not paused and no particle left.
  bool isStopped() const { return !m_Playing && !m_Paused && m_Particles.empty(); }
  // Live particles.
  int particleCount() const { return static_cast<int>(m_Particles.size()); }
  // Seconds of emission since Play, on the system's own clock.
  float time() const { return m_Time; }
  // The live particles, oldest first.
  const std::vector<Particle>& particles() const { return m_Particles; }
  // The colour a particle is drawn with now.
  Color ColorOf(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  std::vector<ParticleSystem*> Family(bool withChildren);
  void SpawnOne();
  float Rand01();

  std::vector<Particle> m_Particles;
  bool m_Playing = false, m_Emitting = false, m_Paused = false;
  float m_Time = 0;
  float m_EmitCarry = 0;
  size_t m_NextBurst = 0;
  std::minstd_rand m_Rng{1};
  bool m_Seeded = false;
};

}  // namespace engine
