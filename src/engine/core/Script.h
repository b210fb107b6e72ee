#pragma once
// The base of game scripts: per-frame hooks, physics and pointer hooks,
// application events and routines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;

class Script : public Behaviour {
  ENGINE_OBJECT(Script, Behaviour)
 public:
  Script() { m_Script = this; }
  ~Script() override;

  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // 2D physics, on the collider's object and on its body's object.
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*c*/) {}

  // The pointer on this object's colliders.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}

  // Runs `routine` at once up to its first wait. Empty handle (and a
  // warning) when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();
  size_t RunningRoutines() const;

  bool HasStarted() const { return m_Started; }
  int executionOrder() const { return m_Order; }

 private:
  friend class World;
  friend class RoutineScheduler;
  bool m_Started = false;
  bool m_Registered = false;
  bool m_QueuedForStart = false;
  // The per-frame hooks (FixedUpdate, Update, LateUpdate) the script's type
  // overrides, one bit each: the world's passes hold only those scripts.
  uint8_t m_Passes = 0;
  int m_Order = 0;
  // Indexes of the script in the world's script lists (every script, then
  // one list per pass) and in its start queue.
  size_t m_Slot[4] = {};
  size_t m_StartSlot = 0;
  std::vector<std::shared_ptr<RoutineState>> m_Routines;
};

}  // namespace engine
