#pragma once
// A chop board with several ingredients. The player brings an ingredient
// (a drag step whose done actions call DoStartChopObject) and the knife (the
// knife drag step, whose done actions call DoSetKnife), chops it, and repeats
// until every ingredient is done. Only one ingredient is on the board at a
// time; once the knife has been placed, each later ingredient is armed at
// once.
//
// ParallelKnifeChopMultiObject is one ingredient: it chops like KnifeChop
// with even spacing; with ObjectChange each chop also swaps to the next look
// of m_ListChopObject. After its last chop it is done at once and, 0.5 s
// later, slides 10 units to the right and hides.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
class Collider2D;
class Prefab;
}  // namespace engine

namespace game {

class DragObject;

enum class KnifeChopType { ReplaceMask = 0, ObjectChange = 1 };
ENGINE_ENUM(KnifeChopType, {KnifeChopType::ReplaceMask, "ReplaceMask"}, {KnifeChopType::ObjectChange, "ObjectChange"})

class ParallelKnifeChopMultiObject : public engine::Script {
  ENGINE_OBJECT(ParallelKnifeChopMultiObject, engine::Script)
 public:
  static constexpr float kSlideDistance = 10;
  static constexpr float kSlideTime = 1;

  bool ACTIVE = false;
  bool m_IsDone = false;
  KnifeChopType m_KnifeChopType = KnifeChopType::ReplaceMask;
  std::shared_ptr<engine::Prefab> m_AnimChopDebris;
  std::vector<engine::Ref<engine::GameObject>> m_ListChopObject;
  engine::Ref<engine::GameObject> m_Knife;
  engine::Ref<engine::GameObject> m_SpriteMask;
  engine::Ref<engine::Collider2D> m_ColMask;  // measured as it is: a disabled collider measures 0
  std::shared_ptr<engine::AudioClip> m_ChopSound;
  std::function<void()> onDone;
  int m_ChopCount = 5;
  int m_CurrentChopStep = 0;
  float m_ChopDeep = 1;
  engine::Vector2 m_MaskSize;
  engine::Vector2 m_StartPos, m_EndPos;
  float step_distance = 0;

  void Awake() override;
  void StartAction();
  void OnMouseDown() override;
  void Chop();

  static void Reflect(engine::TypeBuilder<ParallelKnifeChopMultiObject>& t);

 private:
  void SetMaskForStep(int s);
  void EndBoard();
  engine::tween::Sequence m_KnifeMove;
};

class ParallelKnifeChopMulti : public InteractiveItem {
  ENGINE_OBJECT(ParallelKnifeChopMulti, InteractiveItem)
 public:
  std::vector<engine::Ref<ParallelKnifeChopMultiObject>> m_ListKnifeChopMultiObject;
  engine::Ref<ParallelKnifeChopMultiObject> m_CurrentChopObject;
  std::vector<engine::Ref<DragObject>> m_ListDragObject;
  engine::Ref<DragObject> m_DragObject_Knife;
  bool m_ActiveKnife = false;

  // Every board reports its end to CheckOnDone.
  void Awake() override;
  // Hides the knife's drag step; the step then waits.
  engine::Routine IETween() override;
  // Puts `board` on the chop board (while running, for a board not done,
  // when none is current).
  void DoStartChopObject(ParallelKnifeChopMultiObject* board);
  // The knife is placed: arms the current board.
  void DoSetKnife();
  // A board ended: the ingredient drags come back; the step ends when every
  // board is done.
  void CheckOnDone();
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<ParallelKnifeChopMulti>& t);

 private:
  bool m_Ended = false;
};

}  // namespace game
