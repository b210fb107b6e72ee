#pragma once
// A chop board: each press on the board's collider while it is armed is one
// chop. The knife jumps to the cut point, drops by m_ChopDeep and moves on to
// the next rest point; the mask widens from the board's left edge so that the
// cut look shows slice by slice; a pooled debris animation plays at the cut.
// After m_ChopCount chops the board ignores taps and, 0.5 s (scaled) later,
// ends: onDone, and the knife and the mask are hidden.
//
// The cuts are evenly spaced across the mask's width, or at m_KnifePositions
// when m_UseFixedPositions is set (the count is then the number of positions).
//
// KnifeChopObject is the interactive step that arms one board and ends when
// the board is done, after starting its done actions.
#include <functional>
#include <memory>
#include <vector>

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

// The chop helpers both board kinds share.
namespace chop {
constexpr float kDropTime = 0.2f;
constexpr float kMoveOnTime = 0.3f;
constexpr float kEndDelay = 0.5f;
constexpr int kDebrisPool = 5;
// A pool of the debris template (once per template).
void PrepareDebris(const std::shared_ptr<engine::Prefab>& debris);
// A debris instance under `board` at `local`, playing "debris" once and
// going back to its pool when that ends.
void PlayDebris(const std::shared_ptr<engine::Prefab>& debris, engine::Transform* board, engine::Vector3 local);
// The knife at (x, 0), down by `deep`, then on to (n, 0): one sequence.
engine::tween::Sequence MoveKnife(engine::Transform* knife, float x, float n, float deep);
// Lays a board out over a mask `width` wide for `count` even cuts: its left
// and right edges (board-local, y 0) and the cut spacing; the mask object,
// when set, is placed at the left edge and shown.
void LayOut(float width, int count, engine::GameObject* mask, engine::Vector2& start, engine::Vector2& end,
            float& step);
}  // namespace chop

class KnifeChop : public engine::Script {
  ENGINE_OBJECT(KnifeChop, engine::Script)
 public:
  bool ACTIVE = false;
  engine::Ref<engine::GameObject> m_Knife;
  engine::Ref<engine::GameObject> m_SpriteMask;
  engine::Ref<engine::Collider2D> m_ColMask;  // its bounds give the mask area
  std::shared_ptr<engine::AudioClip> m_ChopSound;
  std::shared_ptr<engine::Prefab> m_AnimChopDebris;
  std::function<void()> onDone;
  int m_ChopCount = 5;
  int m_CurrentChopStep = 0;
  float m_ChopDeep = 1;
  engine::Vector2 m_MaskSize;
  engine::Vector2 m_StartPos, m_EndPos;  // left and right edge, board-local
  bool m_HideMaskAfterEndChop = true;
  bool m_HideKnifeAfterEndChop = true;
  bool m_UseFixedPositions = false;
  std::vector<engine::Ref<engine::GameObject>> m_KnifePositions;
  float step_distance = 0;
  bool isEnding = false;

  void Awake() override;
  // Arms the board: measures the mask, places the mask and the knife, and
  // counts from 0.
  void StartAction();
  void OnMouseDown() override;
  // One chop (what a press does while armed).
  void Chop();

  static void Reflect(engine::TypeBuilder<KnifeChop>& t);

 private:
  bool Fixed() const { return m_UseFixedPositions && !m_KnifePositions.empty(); }
  float FixedX(size_t index) const;
  void SetMaskForStep(int s);
  void EndBoard();
  engine::tween::Sequence m_KnifeMove;
};

class KnifeChopObject : public InteractiveItem {
  ENGINE_OBJECT(KnifeChopObject, InteractiveItem)
 public:
  engine::Ref<KnifeChop> m_KnifeChop;
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;

  // Plays the action in the frame of the start (no delay).
  engine::Routine IETween() override;
  // Collects the done list and arms the board.
  void PlayAction() override;
  void OnKnifeChopDone();
  // Reports the end once; later calls do nothing.
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<KnifeChopObject>& t);

 private:
  bool m_Ended = false;
};

}  // namespace game
