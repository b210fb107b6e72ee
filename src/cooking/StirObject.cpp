/*
 * Turns pointer movement around a centre into accumulated degrees and ends the step once enough
 * have been gathered. The tool's two delegates, subscribed at wake, switch stirring on and off.
 * While it is on, FixedUpdate turns the object and hands the degrees to AddAngle, which updates
 * the progress display. The end is reached through EndStir or CheckProgress, and both go through
 * DoEndStir, where one flag keeps the end single.
 */
#include "cooking/StirObject.h"

#include <cmath>

#include "cooking/CookingProgress.h"
#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

// The pointer's world point on the plane of `z`.
engine::Vector3 PointerWorld(float z) {
  // Without a main camera the raw screen position is returned, in pixels instead of world units.
  engine::Vector3 m = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return m;
  // The third value is the distance from the camera along z, so a camera at z -10 and a tool at z
  // 0 give 10.
  return cam->ScreenToWorldPoint({m.x, m.y, z - cam->transform()->position().z});
}
}  // namespace

void StirTool::FixedUpdate() { transform()->SetEulerAngles({0, 0, 0}); }

void StirTool::Reflect(engine::TypeBuilder<StirTool>& t) {
  t.Method("DoMouseDown", &StirTool::DoMouseDown).Method("DoMouseUp", &StirTool::DoMouseUp);
}

void StirObject::Awake() {
  InteractiveItem::Awake();
  if (m_StirTool) {
    // The handlers capture a reference and test it before use, so a call that finds it empty does
    // nothing.
    engine::Ref<StirObject> self = this;
    m_HStart = m_StirTool->m_OnStartDrag.Add([self] {
      if (self) self->StartStir();
    });
    m_HEnd = m_StirTool->m_OnEndDrag.Add([self] {
      if (self) self->EndStir();
    });
  }
  m_ListTweenonDone.clear();
  if (m_TweenOnDoneHolder) {
    for (auto* a : HolderActions(m_TweenOnDoneHolder.get())) m_ListTweenonDone.emplace_back(a);
  } else {
    SimpleLog::LogError("StirObject on '" + GetName() + "': field m_TweenOnDoneHolder is not set; no done actions");
  }
  if (!m_CookingProgress)
    SimpleLog::LogError("StirObject on '" + GetName() + "': field m_CookingProgress is not set; no progress is shown");
}

void StirObject::OnDestroy() {
  if (!m_StirTool) return;
  m_StirTool->m_OnStartDrag.Remove(m_HStart);
  m_StirTool->m_OnEndDrag.Remove(m_HEnd);
}

engine::Routine StirObject::IETween() {
  // The routine finishes at once. The end of the step comes later, from DoEndStir.
  if (m_StirTool) m_StirTool->gameObject()->SetActive(true);
  co_return;
}

void StirObject::StartStir() {
  if (m_Ended) return;
  m_IsStiring = true;
  if (m_SoundStir) SoundManager::getInstance()->PlaySound(m_SoundStir, true, 1, false, 3);
}

void StirObject::EndStir() {
  // Returns only when both hold. If CheckProgress ended the step while the tool was held, the
  // release must still get through to stop the looped sound.
  if (!m_IsStiring && m_Ended) return;
  m_IsStiring = false;
  if (m_SoundStir) SoundManager::getInstance()->StopSoundLoop(m_SoundStir);
  if (angleProgress >= m_ProgressAngle) DoEndStir();
}

void StirObject::FixedUpdate() {
  if (!ACTIVE || m_IsDone || !m_IsStiring || !m_StirTool || !m_RotateObj) return;
  engine::Vector3 center = m_RotateObj->transform()->position();
  engine::Vector3 tool = m_StirTool->transform()->position();
  engine::Vector3 pointer = PointerWorld(tool.z);
  engine::Vector2 u{tool.x - center.x, tool.y - center.y};
  engine::Vector2 v{pointer.x - center.x, pointer.y - center.y};
  // The cross product over the dot product gives the signed angle, counterclockwise positive,
  // without normalising either vector. For u = (1, 0) and v = (0, 2) it is atan2(2, 0), which is
  // 90 degrees.
  float a = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y) * kRadToDeg;
  if (a <= -180.f) a += 360.f;
  if (a > 180.f) a -= 360.f;
  angleOffset = a;
  float c = a;
  // The cap comes first and the floor second, both keeping the sign of the angle. With the default
  // values 120 degrees becomes 90, and times 0.05 that is 4.5 degrees in this step, so 1800
  // degrees take at least 400 steps.
  if (std::fabs(a) > m_RotateMaxSpeed) c = std::copysign(m_RotateMaxSpeed, a);
  if (std::fabs(a) < m_RotateMinSpeed) c = c < 0 ? -m_RotateMinSpeed : m_RotateMinSpeed;
  float delta = m_RotateLerpSpeed * c;
  engine::Vector3 e = m_RotateObj->transform()->eulerAngles();
  m_RotateObj->transform()->SetEulerAngles({0, 0, e.z + delta});
  // Upright whichever of the two runs first in the physics step.
  m_StirTool->transform()->SetEulerAngles({0, 0, 0});
  // The absolute value makes both directions count, so stirring back and forth adds up instead of
  // cancelling out.
  AddAngle(std::fabs(delta));
}

// With m_ReleaseOnDone the invoke at the end reaches EndStir through the subscription from Awake.
// That clears m_IsStiring, so the following steps neither turn the object nor fire again.
void StirObject::AddAngle(float degrees) {
  angleProgress += degrees;
  // A required angle of 0 or less counts as full, which also avoids dividing by zero.
  if (m_CookingProgress) m_CookingProgress->SetProgress(m_ProgressAngle > 0 ? angleProgress / m_ProgressAngle : 1.f);
  // The angle can keep growing while the tool is held, so the flag limits the emoji to one start.
  if (!m_IsDoneProgress && angleProgress >= m_ProgressAngle) {
    m_IsDoneProgress = true;
    if (m_EmojiDone) m_EmojiDone->StartTween();
  }
  // Released for the player: the tool reports exactly as a release would.
  if (m_IsStiring && m_IsDoneProgress && m_ReleaseOnDone && m_StirTool) m_StirTool->m_OnEndDrag.Invoke();
}

void StirObject::CheckProgress() {
  if (angleProgress >= m_ProgressAngle) DoEndStir();
}

void StirObject::DoEndStir() {
  if (m_Ended) return;
  // Set before the actions and the report run, so a call back into this method from either of them
  // returns at once.
  m_Ended = true;
  if (m_CookingProgress) m_CookingProgress->SetProgress(1);
  StartActions(m_ListTweenonDone);
  OnEndInterativeTask();
}

void StirObject::Reflect(engine::TypeBuilder<StirObject>& t) {
  t.Field("m_ReleaseOnDone", &StirObject::m_ReleaseOnDone)
      .Field("m_StirTool", &StirObject::m_StirTool)
      .Field("m_RotateObj", &StirObject::m_RotateObj)
      .Field("m_SoundStir", &StirObject::m_SoundStir)
      .Field("m_CookingProgress", &StirObject::m_CookingProgress)
      .Field("m_TweenOnDoneHolder", &StirObject::m_TweenOnDoneHolder)
      .Field("m_EmojiDone", &StirObject::m_EmojiDone)
      .Field("m_ProgressAngle", &StirObject::m_ProgressAngle)
      .Field("m_RotateLerpSpeed", &StirObject::m_RotateLerpSpeed)
      .Field("m_RotateMaxSpeed", &StirObject::m_RotateMaxSpeed)
      .Field("m_RotateMinSpeed", &StirObject::m_RotateMinSpeed)
      .Method("CheckProgress", &StirObject::CheckProgress);
}

ENGINE_REGISTER(StirTool)
ENGINE_REGISTER(StirObject)

}  // namespace game
