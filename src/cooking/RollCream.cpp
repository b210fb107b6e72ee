/*
 * Runs one roll station on three flags: ACTIVE, m_OnRolling and m_Holding. ResetRollCream arms it,
 * and OnTriggerEnter2D reports the spatula through onTrigger, whose listener has to call StartRoll
 * for the pull to begin. FixedUpdate then lowers m_CurrentLength, from which SetHandlePos sets
 * strip, handle and roll together, until DoComplete disarms the station and fires onEndTrigger.
 * Awake must have measured m_CreamLength before that, because the rolled fraction is relative to
 * it.
 */
#include "cooking/RollCream.h"

#include <algorithm>

#include "cooking/RollCreamDraggableItem.h"
#include "cooking/RollCreamHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"

namespace game {

using engine::Vector3;

namespace {
// Passes the negated camera z as depth, so a camera at z = -10 facing along +z projects onto the z
// = 0 plane. Without a main camera the raw screen position comes back.
Vector3 PointerWorld() {
  engine::Camera* cam = engine::Camera::main();
  Vector3 m = engine::Input::mousePosition();
  if (!cam) return m;
  Vector3 w = cam->ScreenToWorldPoint({m.x, m.y, -cam->transform()->position().z});
  return w;
}
// A Simple sprite draws at its own size and ignores `size`, so its height comes from the sprite. A
// missing sprite gives 0.
float DrawnHeight(const engine::SpriteRenderer* r) {
  if (r->drawMode != engine::SpriteDrawMode::Simple) return r->size.y;
  return r->sprite ? r->sprite->worldSize().y : 0;
}
}  // namespace

void RollCream::Awake() {
  if (m_CreamRoll) m_StartCreamRollSize = m_CreamRoll->transform()->localScale().y;
  if (m_Cream) m_CreamLength = DrawnHeight(m_Cream.get()) * transform()->lossyScale().y;
  // With no length RollFraction returns 1, so the first upward pull completes the roll.
  if (m_CreamLength <= 0)
    SimpleLog::LogError("RollCream on '" + GetName() + "': the strip m_Cream has no drawn height; it rolls at once");
  if (m_HandleStartPos) m_HandleStartPos->transform()->SetLocalPosition({0, -m_CreamLength, 0});
  if (m_Handle) {
    engine::Ref<RollCream> self = this;
    m_Handle->onStartCkickHandle = [self] {
      if (self) self->OnStartClickHandle();
    };
    m_Handle->onEndHoldHandle = [self] {
      if (self) self->OnEndHoldHandle();
    };
  }
}

// The lists are checked separately: if one is too short, its renderer keeps the old sprite while
// the other still changes.
void RollCream::SetCreamSkin(RollCreamType type) {
  auto i = static_cast<size_t>(type);
  if (m_Cream && i < m_ListRollCreamFlatSprite.size()) m_Cream->sprite = m_ListRollCreamFlatSprite[i];
  if (m_CreamRoll && i < m_ListRollCreamSprite.size()) m_CreamRoll->sprite = m_ListRollCreamSprite[i];
  if (i >= m_ListRollCreamFlatSprite.size() || i >= m_ListRollCreamSprite.size())
    SimpleLog::LogError("RollCream on '" + GetName() + "': no sprites for flavour " + engine::EnumName(type, "?") +
                        " in m_ListRollCreamSprite / m_ListRollCreamFlatSprite");
}

// Leaves m_Progress alone; SetUpStartPose zeroes it when a roll begins.
void RollCream::ResetRollCream() {
  ACTIVE = true;
  m_ShouldRepickKnife = false;
  if (m_Cream) m_Cream->gameObject()->SetActive(true);
  m_CurrentLength = m_CreamLength;
  SetHandlePos(m_CreamLength);
}

// With a full length of 2 and 0.5 left this gives 1 - 0.5 / 2 = 0.75. The zero case avoids a
// division by zero.
float RollCream::RollFraction(float length) const { return m_CreamLength > 0 ? 1 - length / m_CreamLength : 1; }

void RollCream::SetHandlePos(float length) {
  SetCreamLength(length);
  if (m_Handle) m_Handle->transform()->SetLocalPosition({0, -length, 0});
  if (m_CreamRoll) m_CreamRoll->transform()->SetLocalScale({1, RollFraction(length), 1});
}

void RollCream::SetCreamLength(float length) {
  if (m_Cream) m_Cream->size = {m_Cream->size.x, length};
}

void RollCream::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!ACTIVE || m_OnRolling || !m_Knife || !m_Knife->m_DragCollider || !m_Knife->IsDragging()) return;
  // Contact by another collider of the spatula does not count.
  if (other != m_Knife->m_DragCollider->GetComponent<engine::Collider2D>()) return;
  if (onTrigger) onTrigger(this);
}

void RollCream::StartRoll() {
  if (m_Knife) m_Knife->gameObject()->SetActive(false);
  // Holding starts without a click on the handle, so the finger that carried the spatula here goes
  // straight on pulling.
  m_OnRolling = m_Holding = true;
  StartSoundRoll();
  if (m_Handle) m_Handle->gameObject()->SetActive(true);
  SetUpStartPose();
}

void RollCream::SetUpStartPose() {
  if (m_Handle && m_HandleStartPos) m_Handle->transform()->SetPosition(m_HandleStartPos->transform()->position());
  m_Progress = 0;
  m_CurrentLength = m_CreamLength;
}

void RollCream::FixedUpdate() {
  if (!ACTIVE || !m_OnRolling || !m_Holding) return;
  float handleY = m_Handle ? m_Handle->transform()->position().y : transform()->position().y - m_CurrentLength;
  float d = PointerWorld().y - handleY;
  // A pointer level with or below the handle does nothing, so the strip never grows back.
  if (d <= 0) return;
  // The distance serves as the speed: 0.5 above the handle pulls at 0.5 units per second, while 3
  // above is capped at m_MaxSpeed, 2 by default.
  m_CurrentLength -= std::min(d, m_MaxSpeed) * engine::Time::fixedDeltaTime;
  m_Progress = RollFraction(m_CurrentLength);
  SetHandlePos(m_CurrentLength);
  CheckProgress();
}

void RollCream::CheckProgress() {
  // At the default 0.9 a strip of length 2 completes once less than 0.2 is left.
  if (m_Progress > m_CompleteThreshold) {
    m_Progress = 1;
    DoComplete();
  }
}

void RollCream::Update() {
  // Catches a release away from the handle. If the handle reports it too, the guard in
  // OnEndHoldHandle ignores the second call.
  if (m_OnRolling && m_Holding && engine::Input::GetMouseButtonUp(0)) OnEndHoldHandle();
}

void RollCream::OnStartClickHandle() {
  m_Holding = true;
  StartSoundRoll();
}

void RollCream::OnEndHoldHandle() {
  if (!m_OnRolling || !m_Holding) return;
  m_Holding = false;
  // Stays set even if the handle is grabbed again, until ResetRollCream clears it.
  m_ShouldRepickKnife = true;
  EndSoundRoll();
}

void RollCream::DoComplete() {
  if (m_Knife) {
    engine::GameObject* knife = m_Knife->gameObject();
    knife->SetActive(true);
    knife->transform()->SetPosition(transform()->position());
    // After a release the spatula has to be picked up anew, so it moves under the pointer before
    // OnMouseDown is called.
    if (m_ShouldRepickKnife) {
      Vector3 p = PointerWorld();
      knife->transform()->SetPosition({p.x, p.y, 0});
      m_Knife->OnMouseDown();
    }
  }
  ACTIVE = m_OnRolling = false;
  if (m_Cream) m_Cream->gameObject()->SetActive(false);
  if (m_Handle) m_Handle->gameObject()->SetActive(false);
  if (m_CreamComplete) {
    m_CreamComplete->SetActive(true);
    // The finished roll shows with its box off; the controller enables the boxes of its rolled
    // pieces in PickCream.
    if (auto* box = m_CreamComplete->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  }
  EndSoundRoll();
  // Comes last, so the listener finds the station disarmed and its loop stopped.
  if (onEndTrigger) onEndTrigger(this);
}

void RollCream::StartSoundRoll() {
  if (m_SoundRoll) SoundManager::getInstance()->PlaySound(m_SoundRoll, true, 1, false, 3);
}

void RollCream::EndSoundRoll() {
  if (m_SoundRoll) SoundManager::getInstance()->StopSoundLoop(m_SoundRoll);
}

void RollCream::Reflect(engine::TypeBuilder<RollCream>& t) {
  t.Field("m_Cream", &RollCream::m_Cream)
      .Field("m_CreamRoll", &RollCream::m_CreamRoll)
      .Field("m_Handle", &RollCream::m_Handle)
      .Field("m_CreamComplete", &RollCream::m_CreamComplete)
      .Field("m_Knife", &RollCream::m_Knife)
      .Field("m_SoundRoll", &RollCream::m_SoundRoll)
      .Field("m_ListRollCreamSprite", &RollCream::m_ListRollCreamSprite)
      .Field("m_ListRollCreamFlatSprite", &RollCream::m_ListRollCreamFlatSprite)
      .Field("m_HandleStartPos", &RollCream::m_HandleStartPos)
      .Field("m_MaxSpeed", &RollCream::m_MaxSpeed)
      .Field("m_CompleteThreshold", &RollCream::m_CompleteThreshold)
      .Method("CheckProgress", &RollCream::CheckProgress)
      .Method("ResetRollCream", &RollCream::ResetRollCream);
}

ENGINE_REGISTER(RollCream)

}  // namespace game
