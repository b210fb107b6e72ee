#pragma once
// The per-world 2D physics: a Box2D world whose bodies and fixtures mirror
// the colliders and Rigidbody2D components, synced from transforms before
// each step and before queries; trigger and collision pairs tracked across
// steps and reported to scripts after each step.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Fixture;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem2D : public WorldSystem {
 public:
  PhysicsSystem2D();
  ~PhysicsSystem2D() override;

  static PhysicsSystem2D& Get() { return World::Current().GetSystem<PhysicsSystem2D>(); }
  static PhysicsSystem2D* Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<PhysicsSystem2D>() : nullptr;
  }

  void FixedStep(float dt) override;
  int Order() const override { return -100; }

  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);

  // Colliders and bodies to their transforms' current poses.
  void SyncTransforms();

  // Queries (see Physics2D).
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                       bool firstOnly);
  std::vector<RaycastHit2D> RayIntersectionAll(const Ray& ray, float distance, int layerMask);
  std::vector<Collider2D*> OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 p, float r, int layerMask);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask);

  size_t colliderCount() const { return m_Colliders.size(); }
  size_t triggerPairCount() const { return m_TriggerPairs.size(); }
  size_t collisionPairCount() const { return m_CollisionPairs.size(); }

  // The colliders (of every active object, enabled) whose fixtures are in
  // the simulation.
  const std::vector<Collider2D*>& colliders() const { return m_Colliders; }

 private:
  struct PairKey {
    int64_t a, b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<int64_t>()(k.a * 1000003 + k.b);
    }
  };
  struct Pair {
    Ref<Collider2D> a, b;
    std::vector<ContactPoint2D> contacts;  // normal from b towards a
    Vector2 relVelocityBA;                 // b's velocity minus a's
  };
  using PairMap = std::unordered_map<PairKey, Pair, PairHash>;
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    Kind kind;
    Pair pair;
    int sides = 2;  // an exit goes to the first `sides` of a, b: those that heard the enter
  };

  void SyncCollider(Collider2D* c);
  void SyncBodyBefore(Rigidbody2D* rb, float dt);
  void WriteBackBody(Rigidbody2D* rb);
  void CreateBody(Rigidbody2D* rb);
  void DestroyFixtures(Collider2D* c);
  void BuildFixtures(Collider2D* c, const std::vector<float>& signature);
  void ApplyMass(Rigidbody2D* rb);
  void FindTriggerPairs(PairMap& out);
  void FindCollisionPairs(PairMap& out);
  void Diff(PairMap& previous, PairMap& current, Kind enter, Kind stay, Kind exit, std::vector<Event>& events);
  void Dispatch(const std::vector<Event>& events);
  void SendExitsFor(Collider2D* c);
  bool Reportable(const Collider2D* a, const Collider2D* b) const;
  bool Queryable(const Collider2D* c, int layerMask, bool includeTriggers) const;
  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
  void SortByDepth(std::vector<Collider2D*>& v) const;

  std::unique_ptr<b2World> m_World;
  struct Filter;
  std::unique_ptr<Filter> m_Filter;
  std::vector<Collider2D*> m_Colliders;
  std::vector<Rigidbody2D*> m_Bodies;
  uint64_t m_RigidbodyEpoch = 1;
  PairMap m_TriggerPairs, m_CollisionPairs;
  // Pairs of the step being reported whose enter has not reached both sides
  // yet, with the number of sides (a first, then b) it has reached.
  std::unordered_map<PairKey, int, PairHash> m_PendingEnters;
  std::unordered_map<b2Body*, Vector2> m_PreStepVelocity;
  std::vector<float> m_Scratch;
  bool m_Stepping = false;
};

}  // namespace engine
