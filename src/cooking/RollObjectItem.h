#pragma once
// A sheet rolled up by dragging a tool across it. While rolling, after each
// move of the tool, a sprite mask over the sheet grows upward (its bottom
// stays) so that its top follows the tool's top, and never shrinks; the
// rolled edge rides up with it. The roll sound loops while the tool's top is
// within 0.5 units of the mask's top. The roll completes when the mask
// reaches its full height, or at once when the tool's top passes the
// sheet's top (wherever the tool is).
//
// Invalid geometry (no mask sprite, a zero or negative scale, a result that
// is not finite) is logged to the error log and that update is skipped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Delegate.h"
#include "engine/core/Script.h"

namespace engine {
class Collider2D;
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DraggableItem;
class TweenEventModel;

class RollObjectItem : public engine::Script {
  ENGINE_OBJECT(RollObjectItem, engine::Script)
 public:
  static constexpr int kOrderLift = 100;
  static constexpr float kGrowMargin = 0.5f;  // world units below the mask's top

  engine::Ref<engine::SpriteRenderer> flatObject;
  engine::Ref<engine::SpriteRenderer> rolledObject;
  engine::Ref<engine::SpriteRenderer> otherRolledObject;  // optional: the edge until the roll passes it
  engine::Ref<engine::SpriteMask> spriteMask;
  engine::Ref<engine::Collider2D> rollCollider;           // covers the sheet
  engine::Ref<DraggableItem> draggableItem;               // the tool
  float maskStartScale = 0.01f;
  float maskEndScale = 1;
  std::shared_ptr<engine::AudioClip> rollAudioClip;
  std::function<void()> onRollStart, onRollComplete;
  bool isRolling = false;
  bool isComplete = false;
  engine::Ref<engine::Collider2D> toolCollider;
  bool isPlayingRollAudio = false;
  // Actions under holders for the roll's start, release and completion:
  // collected when the item wakes; nothing starts them.
  engine::Ref<engine::GameObject> m_TweenOnStartRollHolder, m_TweenOnReleaseRollHolder,
      m_TweenOnCompleteRollHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnStartRoll, m_ListTweenOnReleaseRoll,
      m_ListTweenOnCompleteRoll;

  void Awake() override;

  // Binds the tool and lifts the sheet's sprites; then onRollStart.
  void StartRolling();
  // Unbinds the tool; nothing is rolled or complete.
  void ResetRolling();
  // One move of the tool (its position-update callback).
  void UpdateRolling(DraggableItem* item);
  // After completion: orders restored, sound off, tool unbound, onRollComplete.
  void EndRolling();
  // Sets the transform's local y scale to `newLocalScaleY` and moves it so
  // that the mask's bottom stays at world y `fixedBottomY`.
  static void ScaleMaskYUpward(engine::Transform* t, float newLocalScaleY, float fixedBottomY);
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<RollObjectItem>& t);

 private:
  void Complete();
  void StartSound();
  void StopSound();
  void LiftOrders(int by);
  engine::DelegateHandle m_Bound;
};

}  // namespace game
