/*
 * Turns the overlaps and contacts left by a step into enter, stay and exit calls on scripts.
 * ReportPairs builds fresh pair maps, Diff compares them with the stored ones and replaces those,
 * and Dispatch delivers the sorted events. Hooks may remove colliders in the middle of this, which
 * re-enters through SendExitsFor, so the stored maps are updated before any hook runs.
 * m_PendingEnters records how far each enter has got, so that a pair cut short sends its exit only
 * to sides that heard the enter.
 */
#include "engine/physics/PhysicsSystem2DInternal.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

// Trigger and collision pairs: found after each step, compared with the
// previous step's, and reported to the scripts of both sides.
namespace engine {

using detail::ColliderOf;

namespace {

// Runs the hook on the collider's own object, then on the body's object when that is a different
// one. An exception is logged and ends only that script's hook; the remaining scripts still run.
void Deliver(Collider2D* self, const char* hook, const std::function<void(Script*)>& fn,
             Rigidbody2D* body) {
  auto run = [&](GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    // Collected before any hook runs, because a hook may add or remove components and upset a loop
    // over the live list. A script destroyed by an earlier hook is skipped below.
    std::vector<Ref<Script>> scripts;
    for (auto& c : go->components())
      if (c->GetType().IsA(Script::StaticType())) scripts.emplace_back(static_cast<Script*>(c.get()));
    for (auto& r : scripts) {
      Script* s = r.get();
      if (!s) continue;
      try {
        fn(s);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + s->GetType().name + "." + hook + " of '" + s->GetName() +
                        "': " + e.what());
      }
    }
  };
  GameObject* own = self->gameObject();
  run(own);
  // The body is checked only now, since a hook on the first object may have destroyed it.
  if (body && IsAlive(body) && body->gameObject() != own) run(body->gameObject());
}

}  // namespace

void PhysicsSystem2D::Impl::ReportPairs() {
  PairMap triggers, collisions;
  FindTriggerPairs(triggers);
  FindCollisionPairs(collisions);
  std::vector<Event> events;
  // Diff also moves the new map into m_TriggerPairs, so Dispatch's check for live pairs already
  // sees this step's state.
  Diff(m_TriggerPairs, triggers, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit, events);
  Diff(m_CollisionPairs, collisions, Kind::CollisionEnter, Kind::CollisionStay, Kind::CollisionExit, events);
  // Exits first, then enters, then stays; within a kind by collider age.
  auto rank = [](Kind k) {
    switch (k) {
      case Kind::TriggerExit: case Kind::CollisionExit: return 0;
      case Kind::TriggerEnter: case Kind::CollisionEnter: return 1;
      default: return 2;
    }
  };
  // The maps have no useful order of their own, so ids settle it: enters for pairs (3,9), (2,8)
  // and (3,5) go out as (2,8), (3,5), (3,9).
  std::stable_sort(events.begin(), events.end(), [&](const Event& x, const Event& y) {
    if (rank(x.kind) != rank(y.kind)) return rank(x.kind) < rank(y.kind);
    int64_t xa = x.pair.a.raw()->GetInstanceID(), ya = y.pair.a.raw()->GetInstanceID();
    if (xa != ya) return xa < ya;
    return x.pair.b.raw()->GetInstanceID() < y.pair.b.raw()->GetInstanceID();
  });
  // All enters are entered at 0 before the first hook. Exits are sent first, and an exit hook may
  // disable a collider whose enter is still queued; SendExitsFor then finds 0 and sends nothing.
  m_PendingEnters.clear();
  for (const Event& ev : events)
    if (ev.kind == Kind::TriggerEnter || ev.kind == Kind::CollisionEnter)
      m_PendingEnters.emplace(KeyOf(ev.pair.a.raw(), ev.pair.b.raw()), 0);
  Dispatch(events);
  // Drops entries left by enters that Dispatch skipped because a collider was gone.
  m_PendingEnters.clear();
}

// The lower id comes first, so the key is the same whichever way round the pair is found: 7 and 4
// give {4, 7}, as do 4 and 7. Pair::a and Pair::b follow the same order.
PhysicsSystem2D::Impl::PairKey PhysicsSystem2D::Impl::KeyOf(const Collider2D* a, const Collider2D* b) {
  int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
  return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

// Needs a simulated body on at least one side, and refuses two colliders of the same body. Layers
// are tested here too, because trigger pairs never pass through ContactFilter.
bool PhysicsSystem2D::Impl::Reportable(const Collider2D* a, const Collider2D* b) const {
  bool bodyA = a->m_Rigidbody && a->m_Rigidbody->simulated;
  bool bodyB = b->m_Rigidbody && b->m_Rigidbody->simulated;
  if (!bodyA && !bodyB) return false;
  if (a->m_Rigidbody && a->m_Rigidbody == b->m_Rigidbody) return false;
  return !Physics2D::GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer);
}

void PhysicsSystem2D::Impl::FindTriggerPairs(PairMap& out) {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  for (Collider2D* t : m_Colliders) {
    // The empty test must precede the use of m_Host, which DestroyFixtures sets to null as it
    // clears the fixtures.
    if (!t->isTrigger || t->m_Fixtures.empty() || !t->m_Host->IsEnabled()) continue;
    for (b2Fixture* f : t->m_Fixtures) {
      q.hits.clear();
      // The broad phase compares bounding boxes only, so its hits are candidates; b2TestOverlap
      // below decides on the real shapes.
      m_World->QueryAABB(&q, f->GetAABB(0));
      for (b2Fixture* g : q.hits) {
        Collider2D* o = ColliderOf(g);
        if (o == t) continue;
        // Two triggers: the older one's pass handles the pair.
        if (o->isTrigger && o->GetInstanceID() < t->GetInstanceID()) continue;
        PairKey key = KeyOf(t, o);
        // Several fixtures of the same two colliders still make one pair, and a known pair skips
        // the costlier shape test.
        if (out.count(key) || !Reportable(t, o)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                           g->GetBody()->GetTransform()))
          continue;
        Pair p;
        bool tFirst = t->GetInstanceID() < o->GetInstanceID();
        p.a = tFirst ? t : o;
        p.b = tFirst ? o : t;
        out.emplace(key, std::move(p));
      }
    }
  }
}

void PhysicsSystem2D::Impl::FindCollisionPairs(PairMap& out) {
  // Box2D has one contact per pair of fixtures, so two colliders may own several. They share one
  // Pair: the first contact sets the sides and velocity, and each adds its points.
  for (b2Contact* ct = m_World->GetContactList(); ct; ct = ct->GetNext()) {
    // A contact exists as soon as the bounding boxes overlap, so touching has to be asked for
    // separately.
    if (!ct->IsTouching() || !ct->IsEnabled()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (ca == cb || !Reportable(ca, cb)) continue;
    PairKey key = KeyOf(ca, cb);
    bool swap = ca->GetInstanceID() > cb->GetInstanceID();
    Pair& p = out[key];
    if (!p.a.WasSet()) {
      p.a = swap ? cb : ca;
      p.b = swap ? ca : cb;
      // Velocities from before the solver separated them.
      auto before = [&](b2Body* body) {
        // Only bodies of a Rigidbody2D are in the snapshot; a collider hosted on another body
        // counts as standing still.
        auto it = m_PreStepVelocity.find(body);
        return it == m_PreStepVelocity.end() ? Vector2{} : it->second;
      };
      Vector2 rel = before(fb->GetBody()) - before(fa->GetBody());  // B's minus A's
      // Box2D's A may be the newer collider. If A has id 9 and rests while B has id 4 and moves at
      // (0, -5), rel is (0, -5); here a is B, so b minus a is (0, 5).
      p.relVelocityBA = swap ? -rel : rel;
    }
    b2WorldManifold wm;
    ct->GetWorldManifold(&wm);
    // The manifold normal points from A to B; stored from b towards a.
    Vector2 n{wm.normal.x, wm.normal.y};
    // Unswapped, a is A, so the direction from b to a is the reverse of Box2D's normal. Swapped,
    // the two already agree.
    if (!swap) n = -n;
    for (int i = 0; i < ct->GetManifold()->pointCount; ++i)
      p.contacts.push_back({{wm.points[i].x, wm.points[i].y}, n});
  }
}

// With P and Q stored and Q and R found, Q stays, R enters and P exits. The stored map is replaced
// last, as both loops still need it.
void PhysicsSystem2D::Impl::Diff(PairMap& previous, PairMap& current, Kind enter, Kind stay, Kind exit,
                           std::vector<Event>& events) {
  for (auto& [k, p] : current) events.push_back({previous.count(k) ? stay : enter, p});
  for (auto& [k, p] : previous)
    if (!current.count(k)) {
      Pair e = p;
      // The pair no longer touches, so its old points are dropped; the last relative velocity
      // stays.
      e.contacts.clear();
      events.push_back({exit, std::move(e)});
    }
  previous = std::move(current);
}

// Erases every pair of the collider before dispatching. An exit hook that removes another collider
// comes back into this method, and then finds these pairs already gone, so no exit is sent twice.
void PhysicsSystem2D::Impl::SendExitsFor(Collider2D* c) {
  std::vector<Event> events;
  for (auto* map : {&m_TriggerPairs, &m_CollisionPairs}) {
    Kind kind = map == &m_TriggerPairs ? Kind::TriggerExit : Kind::CollisionExit;
    for (auto it = map->begin(); it != map->end();) {
      if (it->second.a.raw() == c || it->second.b.raw() == c) {
        // A pair ends for the sides that heard its enter; one whose enter
        // has not been reported yet ends unheard.
        int sides = 2;
        if (auto pending = m_PendingEnters.find(it->first); pending != m_PendingEnters.end()) {
          sides = pending->second;
          m_PendingEnters.erase(pending);
        }
        if (sides > 0) {
          Pair e = it->second;
          e.contacts.clear();
          events.push_back({kind, std::move(e), sides});
        }
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
  Dispatch(events);
}

void PhysicsSystem2D::Impl::Dispatch(const std::vector<Event>& events) {
  for (const Event& ev : events) {
    Collider2D* a = ev.pair.a.get();
    Collider2D* b = ev.pair.b.get();
    if (!a || !b) continue;
    bool exit = ev.kind == Kind::TriggerExit || ev.kind == Kind::CollisionExit;
    bool enter = ev.kind == Kind::TriggerEnter || ev.kind == Kind::CollisionEnter;
    PairKey key = KeyOf(a, b);
    // Only enters and stays look at this map, so it does not matter which one an exit gets.
    const PairMap& live = ev.kind == Kind::TriggerEnter || ev.kind == Kind::TriggerStay ? m_TriggerPairs
                                                                                        : m_CollisionPairs;
    // Read before any hook runs: a hook that removes a collider clears its m_Rigidbody, yet the
    // second side still needs the body.
    Rigidbody2D* rbA = a->m_Rigidbody;
    Rigidbody2D* rbB = b->m_Rigidbody;
    for (int side = 0; side < (exit ? ev.sides : 2); ++side) {
      Collider2D* self = side == 0 ? a : b;
      Collider2D* other = side == 0 ? b : a;
      if (!IsAlive(self) || !IsAlive(other)) break;
      // A callback of this step, the other side's hook of this very event
      // included, may have ended the pair (a collider disabled or
      // destroyed): its enter and stay are no longer news.
      if (!exit) {
        if (!live.count(key)) break;
        // Counted before the hook is called, so if the hook itself ends the pair, this side is
        // owed an exit. During a's enter the count is 1, and only a gets that exit.
        if (enter) m_PendingEnters[key] = side + 1;
      }
      Rigidbody2D* selfBody = side == 0 ? rbA : rbB;
      switch (ev.kind) {
        case Kind::TriggerEnter:
          Deliver(self, "OnTriggerEnter2D", [&](Script* s) { s->OnTriggerEnter2D(other); }, selfBody);
          break;
        case Kind::TriggerStay:
          Deliver(self, "OnTriggerStay2D", [&](Script* s) { s->OnTriggerStay2D(other); }, selfBody);
          break;
        case Kind::TriggerExit:
          Deliver(self, "OnTriggerExit2D", [&](Script* s) { s->OnTriggerExit2D(other); }, selfBody);
          break;
        default: {
          Collision2D col;
          col.collider = other;
          col.otherCollider = self;
          col.rigidbody = side == 0 ? rbB : rbA;
          col.otherRigidbody = selfBody;
          // Each side sees the other's velocity minus its own. The stored value is b minus a,
          // right for a and negated for b; the normals are flipped likewise, so they point from
          // the other collider towards the receiver.
          col.relativeVelocity = side == 0 ? ev.pair.relVelocityBA : -ev.pair.relVelocityBA;
          col.contacts = ev.pair.contacts;
          if (side == 1)
            for (auto& cp : col.contacts) cp.normal = -cp.normal;
          const char* hook = ev.kind == Kind::CollisionEnter  ? "OnCollisionEnter2D"
                             : ev.kind == Kind::CollisionStay ? "OnCollisionStay2D"
                                                              : "OnCollisionExit2D";
          Deliver(self, hook, [&](Script* s) {
            if (ev.kind == Kind::CollisionEnter) s->OnCollisionEnter2D(col);
            else if (ev.kind == Kind::CollisionStay) s->OnCollisionStay2D(col);
            else s->OnCollisionExit2D(col);
          }, selfBody);
        }
      }
    }
    // Both sides heard it: from here on the pair ends for both.
    if (enter) m_PendingEnters.erase(key);
  }
}

}  // namespace engine
