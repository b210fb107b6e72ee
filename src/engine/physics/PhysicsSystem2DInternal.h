#pragma once
// The state and steps of PhysicsSystem2D; included by its .cpp files only.
//
// PhysicsSystem2D.cpp: registration and the fixed step;
// PhysicsSystem2DSync.cpp: bodies and fixtures from transforms and back;
// PhysicsSystem2DContacts.cpp: trigger and collision pairs and their calls;
// PhysicsSystem2DQueries.cpp: rays and overlaps.
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

namespace detail {
// The collider a fixture was made for.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
}  // namespace detail

struct PhysicsSystem2D::Impl {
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

  Impl();
  ~Impl();

  // ---- registration (PhysicsSystem2D.cpp)
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void DestroyFixtures(Collider2D* c);
  void FixedStep(float dt);

  // ---- syncing (PhysicsSystem2DSync.cpp)
  void SyncTransforms();
  void SyncCollider(Collider2D* c);
  void SyncBodyBefore(Rigidbody2D* rb, float dt);
  void WriteBackBody(Rigidbody2D* rb);
  void CreateBody(Rigidbody2D* rb);
  void ApplyMass(Rigidbody2D* rb);

  // ---- pairs (PhysicsSystem2DContacts.cpp)
  // Finds this step's pairs, diffs them against the last step's and sends
  // the calls: exits first, then enters, then stays.
  void ReportPairs();
  void FindTriggerPairs(PairMap& out);
  void FindCollisionPairs(PairMap& out);
  void Diff(PairMap& previous, PairMap& current, Kind enter, Kind stay, Kind exit, std::vector<Event>& events);
  void Dispatch(const std::vector<Event>& events);
  void SendExitsFor(Collider2D* c);
  bool Reportable(const Collider2D* a, const Collider2D* b) const;
  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);

  // ---- queries (PhysicsSystem2DQueries.cpp)
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                       bool firstOnly);
  std::vector<RaycastHit2D> RayIntersectionAll(const Ray& ray, float distance, int layerMask);
  std::vector<Collider2D*> OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 p, float r, int layerMask);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask);
  bool Queryable(const Collider2D* c, int layerMask, bool includeTriggers) const;
  void SortByDepth(std::vector<Collider2D*>& v) const;

  std::unique_ptr<b2World> m_World;
  std::unique_ptr<b2ContactFilter> m_Filter;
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
