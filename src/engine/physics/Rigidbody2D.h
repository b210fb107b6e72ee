#pragma once
// A 2D body: dynamic bodies are moved by the simulation and write their pose
// to the transform; kinematic and static bodies follow their transform.
// Colliders on its object and its children are attached to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsSystem2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  ENGINE_OBJECT(Rigidbody2D, Component)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  float mass = 1;
  // Off: the body and its colliders take no part in the simulation, the
  // callbacks or the queries.
  bool simulated = true;

  // World units per second (the value set, until the body is in the simulation).
  Vector2 velocity() const;
  // Sets the linear velocity, world units per second.
  void SetVelocity(Vector2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  // Sets the angular velocity, degrees per second counter-clockwise.
  void SetAngularVelocity(float degPerSec);
  // The body's world position (its transform's until it is in the simulation).
  Vector2 position() const;
  float rotation() const;  // degrees
  // Moves the body to `p` during the next fixed step (kinematic bodies get
  // the velocity that takes them there, so they push dynamic bodies).
  void MovePosition(Vector2 p);
  // Turns the body to `degrees` during the next fixed step, as MovePosition moves it.
  void MoveRotation(float degrees);
  // Force: applied during the next step; Impulse: changes the velocity at once by force / mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Torque about the centre: Force during the next step, Impulse at once (dropped before the body exists).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // True when the simulation has put the body to sleep (false before it is simulated).
  bool IsSleeping() const;
  // Wakes a sleeping body (nothing before it is simulated).
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsSystem2D;
  b2Body* m_Body = nullptr;
  Vector2 m_PendingVelocity;
  float m_PendingAngular = 0;
  bool m_HasMove = false, m_HasMoveRotation = false;
  Vector2 m_MoveTarget;
  float m_MoveRotation = 0;
  Vector2 m_Force;
  float m_Torque = 0;
  // The pose last written to / read from the transform, to notice moves.
  Vector3 m_LastPosition;
  float m_LastAngle = 0;
  bool m_Registered = false;
  // Applied settings, to notice field changes.
  RigidbodyType2D m_AppliedType = RigidbodyType2D::Dynamic;
  float m_AppliedGravity = 1, m_AppliedMass = 1;
  bool m_AppliedSimulated = true;
  bool m_MassDirty = true;
};

}  // namespace engine
