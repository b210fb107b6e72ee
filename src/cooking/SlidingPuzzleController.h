#pragma once
// A 3 x 3 sliding tile puzzle: eight tiles and one gap, slots numbered 0..8
// row by row from the top left, the gap in slot 8 when solved. When the
// board starts it brings the gap to slot 8 and shuffles the lower two rows
// into a solvable order (an even inversion count over slots 3..8; the top
// row never moves). A tap on a tile closer than `dis` to the gap marker
// moves that tile into the gap. After every tap the board checks, from the
// tiles' targets, whether every tile is in place; then OnDone runs once and
// the board ignores further taps.
//
// A board whose slots do not hold 9 entries, with the gap's entry empty and
// every other one a tile, or without a gap marker, is reported once naming
// the field and plays nothing (IsPlayable() is false).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class AudioClip;
class Camera;
}  // namespace engine

namespace game {

class Tiles;

class SlidingPuzzleController : public engine::Script {
  ENGINE_OBJECT(SlidingPuzzleController, engine::Script)
 public:
  static constexpr int kSlots = 9;
  static constexpr int kGapSlot = 8;

  bool isDone = false;                                   // solved: taps are ignored
  std::function<void()> OnDone;                          // assigned by the waiting step
  std::shared_ptr<engine::AudioClip> m_Audio;            // one-shot per move (optional)
  engine::Ref<engine::Transform> emptySpace;             // marks the gap
  std::vector<engine::Ref<Tiles>> tiles;                 // one entry per slot; the gap's is empty
  std::vector<engine::Ref<engine::Transform>> tilesPos;  // slot anchors (manual shuffle only)
  engine::Ref<engine::Camera> m_MainCam;                 // taken at start
  float dis = 2.5f;                                      // largest tile-to-gap distance of a move
  int emptySpaceIndex = kGapSlot;

  // The main camera, then Shuffle (a playable board only).
  void Start() override;
  // A tap in each frame in which the primary button went down.
  void Update() override;
  // The gap to slot 8, then passes of random swaps over slots 3..7 until
  // the inversion count is even.
  void Shuffle();
  // Counts the tiles whose target is their solved place; with 8 or more,
  // OnDone (when set), then isDone.
  void CheckDone();
  // Pairs of slots a < b from slot 3 on, both holding a tile, whose tiles
  // are out of order by number.
  int GetInvertion() const;
  // The slot of `tile`, -1 when it is on no slot.
  int findIndex(const Tiles* tile) const;
  // A tap at a screen point (pixels from the bottom-left): the tile under
  // it moves into the gap when close enough; the completion check runs in
  // every case. Nothing once solved or on a board that cannot play.
  void TapAt(engine::Vector3 screen);
  // A fixed alternative shuffle of the targets (slot array unchanged); not
  // used by the board itself.
  void ShuffleManual();
  // `tile`'s target becomes the position of `anchor`.
  void ChangeTargetPosition(Tiles* tile, engine::Transform* anchor);
  // The slots and the gap marker are as the board needs them; otherwise
  // `why` (when given) names the field and the fault.
  bool IsPlayable(std::string* why = nullptr) const;

  static void Reflect(engine::TypeBuilder<SlidingPuzzleController>& t);

 private:
  // Moves `tile` (in slot `slot`) into the gap.
  void MoveIntoGap(Tiles* tile, int slot);
};

}  // namespace game
