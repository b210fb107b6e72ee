#pragma once
// A roll station of the roll ice cream game: a flat strip of ice cream that
// the player rolls up by pulling its handle upwards. While armed, the
// carried spatula touching the station asks the controller to start the
// roll; each physics step the pointer's height above the handle shortens
// the strip (at most m_MaxSpeed world units per second), the roll sprite
// grows as the strip shortens, and past m_CompleteThreshold the roll is
// complete: the finished roll shows and the spatula comes back (under the
// finger, picked up, when the player had let go during the roll).
#include <functional>
#include <memory>
#include <vector>

#include "cooking/CupCreamModel.h"
#include "engine/core/Script.h"

namespace engine {
class AudioClip;
class Collider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class RollCreamDraggableItem;
class RollCreamHandle;

class RollCream : public engine::Script {
  ENGINE_OBJECT(RollCream, engine::Script)
 public:
  bool ACTIVE = false;      // armed
  bool m_OnRolling = false;  // a roll is in progress
  bool m_Holding = false;    // the player is pulling
  engine::Ref<engine::SpriteRenderer> m_Cream;      // the flat strip (drawn with a settable size)
  engine::Ref<engine::SpriteRenderer> m_CreamRoll;  // the growing roll
  engine::Ref<RollCreamHandle> m_Handle;
  engine::Ref<engine::GameObject> m_CreamComplete;  // the finished roll (with a box collider)
  engine::Ref<RollCreamDraggableItem> m_Knife;      // the spatula (optional)
  std::shared_ptr<engine::AudioClip> m_SoundRoll;   // looped while pulling
  std::vector<std::shared_ptr<engine::Sprite>> m_ListRollCreamSprite;      // by flavour
  std::vector<std::shared_ptr<engine::Sprite>> m_ListRollCreamFlatSprite;  // by flavour
  std::function<void(RollCream*)> onTrigger;
  std::function<void(RollCream*)> onEndTrigger;
  float m_CreamLength = 0;  // the strip's full length, world units
  engine::Ref<engine::GameObject> m_HandleStartPos;
  bool m_ShouldRepickKnife = false;  // the player let go during this roll
  float m_StartCreamRollSize = 0.4f;
  float m_CurrentLength = 0;
  float m_Progress = 0;  // 0..1
  float m_MaxSpeed = 2;  // world units per second
  float m_CompleteThreshold = 0.9f;

  // Measures the strip and wires the handle.
  void Awake() override;
  void SetCreamSkin(RollCreamType type);
  // Armed, full strip shown.
  void ResetRollCream();
  // The spatula hides, the pull begins from the start marker.
  void StartRoll();
  // Strip length, handle position and roll scale for a remaining `length`.
  void SetHandlePos(float length);
  void SetCreamLength(float length);
  void SetUpStartPose();
  // The completion test alone.
  void CheckProgress();
  void DoComplete();
  void OnStartClickHandle();
  void OnEndHoldHandle();
  void StartSoundRoll();
  void EndSoundRoll();
  void FixedUpdate() override;
  // A release of the primary pointer while pulling lets go.
  void Update() override;
  // The carried spatula's drag collider touching the armed station.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  static void Reflect(engine::TypeBuilder<RollCream>& t);

 private:
  float RollFraction(float length) const;
};

}  // namespace game
