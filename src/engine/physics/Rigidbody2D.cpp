/*
 * Gives scripts access to a body that may not exist yet. Without a body, setters and forces store
 * values that CreateBody later hands to Box2D, and getters read those values or the transform;
 * with one, calls go straight to it. Degrees are used outside and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

ENGINE_ENUM(RigidbodyType2D, {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"},
            {RigidbodyType2D::Static, "Static"})

Vector2 Rigidbody2D::velocity() const {
  if (!m_Body) return m_PendingVelocity;
  b2Vec2 v = m_Body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  // Stored even when a body exists, because WriteBackBody restores this value after a kinematic
  // move.
  m_PendingVelocity = v;
  if (m_Body) m_Body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  return m_Body ? m_Body->GetAngularVelocity() * Mathf::Rad2Deg : m_PendingAngular;
}

void Rigidbody2D::SetAngularVelocity(float d) {
  m_PendingAngular = d;
  if (m_Body) m_Body->SetAngularVelocity(d * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!m_Body) return transform()->position();
  b2Vec2 p = m_Body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  // Box2D does not wrap its angle, so a spinning body can report more than 360 degrees.
  return m_Body ? m_Body->GetAngle() * Mathf::Rad2Deg : transform()->eulerAngles().z;
}

// Only records the target, so the last call before a step wins; SyncBodyBefore acts on it.
void Rigidbody2D::MovePosition(Vector2 p) {
  m_HasMove = true;
  m_MoveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  m_HasMoveRotation = true;
  m_MoveRotation = degrees;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  if (!m_Body) {
    // A force waits for the first step, while an impulse becomes velocity now: 6 with mass 2 adds
    // 3 units per second.
    if (mode == ForceMode2D::Force) m_Force += f;
    else m_PendingVelocity += f / (mass > 0 ? mass : 1.f);
    return;
  }
  if (mode == ForceMode2D::Force) m_Body->ApplyForceToCenter({f.x, f.y}, true);
  else m_Body->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!m_Body) {
    if (mode == ForceMode2D::Force) m_Torque += torque;
    return;
  }
  if (mode == ForceMode2D::Force) m_Body->ApplyTorque(torque, true);
  else m_Body->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsSleeping() const { return m_Body && !m_Body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (m_Body) m_Body->SetAwake(true);
}

void Rigidbody2D::OnEnable() { PhysicsSystem2D::Get().AddBody(this); }
void Rigidbody2D::OnDisable() {
  // Find can return null, and then there is nothing to leave.
  if (auto* sys = PhysicsSystem2D::Find()) sys->RemoveBody(this);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("simulated", &Rigidbody2D::simulated);
}

ENGINE_REGISTER(Rigidbody2D)

}  // namespace engine
