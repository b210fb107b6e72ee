/*
 * Runs a sliding puzzle on nine slots with one gap. Start validates and shuffles the board, Update
 * passes presses to TapAt, and a legal tap goes through MoveIntoGap before CheckDone looks for the
 * solution. The slot array, each tile's targetPos, emptySpace and emptySpaceIndex describe the
 * same layout, so a move has to update them together. During play the slot at emptySpaceIndex is
 * the only null one.
 */
#include "cooking/SlidingPuzzleController.h"

#include <cmath>

#include "cooking/Tiles.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {
constexpr int kFirstMovable = 3;  // the top row (slots 0..2) never moves
}  // namespace

// Stops at the first failed check and describes it in why, which may be null and is left alone on
// success. The size check has to precede the loop, which indexes all nine slots.
bool SlidingPuzzleController::IsPlayable(std::string* why) const {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (static_cast<int>(tiles.size()) != kSlots)
    return fail("field tiles holds " + std::to_string(tiles.size()) + " slots; the board needs 9");
  if (emptySpaceIndex < 0 || emptySpaceIndex >= kSlots)
    return fail("field emptySpaceIndex is " + std::to_string(emptySpaceIndex) + "; it must be a slot 0..8");
  if (!emptySpace) return fail("field emptySpace (the gap marker) is not set");
  for (int i = 0; i < kSlots; ++i) {
    bool isGap = i == emptySpaceIndex;
    if (isGap && tiles[static_cast<size_t>(i)])
      return fail("field tiles[" + std::to_string(i) + "] holds a tile, but it is the gap's slot (emptySpaceIndex)");
    if (!isGap && !tiles[static_cast<size_t>(i)])
      return fail("field tiles[" + std::to_string(i) + "] is empty; only the gap's slot may be");
  }
  return true;
}

void SlidingPuzzleController::Start() {
  m_MainCam = engine::Camera::main();
  std::string why;
  if (!IsPlayable(&why)) {
    SimpleLog::LogError("SlidingPuzzleController on '" + GetName() + "': " + why + "; the board does not play");
    return;
  }
  Shuffle();
}

void SlidingPuzzleController::Update() {
  if (isDone || !engine::Input::GetMouseButtonDown(0)) return;
  TapAt(engine::Input::mousePosition());
}

void SlidingPuzzleController::MoveIntoGap(Tiles* tile, int slot) {
  // Saved before the marker moves, because the tile needs the gap's old position.
  engine::Vector3 g = emptySpace->position();
  // Uses the tile's target instead of its current position, so the gap lands exactly on the slot.
  emptySpace->SetPosition(tile->targetPos);
  tile->targetPos = {g.x, g.y, 0};
  // The old index must be used before it is overwritten. With the gap at 8 and a tile in slot 5,
  // slot 8 receives the tile, slot 5 becomes null and the index becomes 5.
  tiles[static_cast<size_t>(emptySpaceIndex)] = tile;
  tiles[static_cast<size_t>(slot)] = nullptr;
  emptySpaceIndex = slot;
}

void SlidingPuzzleController::Shuffle() {
  if (!IsPlayable()) return;
  if (emptySpaceIndex != kGapSlot) {
    // The tile of slot 8 and the gap change places.
    Tiles* tile = tiles[kGapSlot].get();
    engine::Vector3 former = tile->targetPos;
    tile->targetPos = emptySpace->position();
    emptySpace->SetPosition(former);
    tiles[static_cast<size_t>(emptySpaceIndex)] = tile;
    tiles[kGapSlot] = nullptr;
    emptySpaceIndex = kGapSlot;
  }
  // Shuffles again until the inversion count is even. In rows of three, a sideways slide leaves
  // the count unchanged and a vertical one passes two tiles, so slides within the lower rows keep
  // its parity. Ascending order has a count of 0 and can be reached only from an even one.
  do {
    for (int i = kFirstMovable; i < kGapSlot; ++i) {
      // Both indices stay within slots 3 to 7, below the gap, so neither tile is null.
      int j = engine::Random::Range(kFirstMovable, 7);
      auto& a = tiles[static_cast<size_t>(i)];
      auto& b = tiles[static_cast<size_t>(j)];
      // Targets are exchanged along with the entries, so each board position stays tied to its
      // slot.
      std::swap(a->targetPos, b->targetPos);
      std::swap(a, b);
    }
  } while (GetInvertion() % 2 != 0);
}

// Counts the pairs in which a higher number stands before a lower one, skipping the gap and the
// top row. Numbers 5, 4, 6, 7, 8 give 1, which Shuffle rejects; 5, 6, 4, 7, 8 give 2, which it
// accepts.
int SlidingPuzzleController::GetInvertion() const {
  int count = 0;
  for (size_t a = kFirstMovable; a < tiles.size(); ++a) {
    if (!tiles[a]) continue;
    for (size_t b = a + 1; b < tiles.size(); ++b)
      if (tiles[b] && tiles[a]->number > tiles[b]->number) ++count;
  }
  return count;
}

int SlidingPuzzleController::findIndex(const Tiles* tile) const {
  // Without this test, a null tile would match the gap's null entry and return its slot.
  if (!tile) return -1;
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i].get() == tile) return static_cast<int>(i);
  return -1;
}

void SlidingPuzzleController::TapAt(engine::Vector3 screen) {
  if (isDone || !IsPlayable()) return;
  engine::Camera* cam = m_MainCam ? m_MainCam.get() : engine::Camera::main();
  if (!cam) return;
  engine::Ray ray = cam->ScreenPointToRay(screen);
  engine::Vector2 origin{ray.origin.x, ray.origin.y};
  engine::Vector2 dir{ray.direction.x, ray.direction.y};
  // An orthographic camera's ray has no x, y direction: a point query.
  engine::Collider2D* hit = dir.sqrMagnitude() < 1e-12f ? engine::Physics2D::OverlapPoint(origin)
                                                        : engine::Physics2D::Raycast(origin, dir).collider;
  if (hit) {
    engine::Vector3 at = hit->transform()->position();
    engine::Vector3 g = emptySpace->position();
    // The limit dis must lie above the spacing of neighbours and no higher than the diagonal. With
    // slots 1 unit apart, a limit of 1.2 accepts a neighbour at 1 and refuses a diagonal tile at
    // about 1.41.
    float distance = engine::Vector2::Distance({at.x, at.y}, {g.x, g.y});
    Tiles* tile = hit->gameObject()->GetComponent<Tiles>();
    int slot = findIndex(tile);
    if (distance < dis && tile && slot >= 0) {
      MoveIntoGap(tile, slot);
      if (m_Audio) SoundManager::getInstance()->PlaySound(m_Audio, false, 1, false, 3);
    }
  }
  CheckDone();
}

void SlidingPuzzleController::CheckDone() {
  if (isDone) return;
  int inPlace = 0;
  for (auto& t : tiles)
    if (t) {
      // Judged from the target now, so the move that solves the board
      // counts in the same tap.
      t->isInCorrectPos = t->TargetIsCorrect();
      if (t->isInCorrectPos) ++inPlace;
    }
  // One slot is the gap, so a full board of nine needs eight tiles in place.
  if (inPlace < static_cast<int>(tiles.size()) - 1) return;
  isDone = true;  // set first: OnDone may tap or check again
  if (OnDone) {
    // A copy is called, so the handler may replace OnDone while it runs.
    auto done = OnDone;
    done();
  }
}

void SlidingPuzzleController::ChangeTargetPosition(Tiles* tile, engine::Transform* anchor) {
  if (tile && anchor) tile->targetPos = anchor->position();
}

void SlidingPuzzleController::ShuffleManual() {
  // The moves below index both lists without checks, so short lists are refused before any target
  // changes.
  if (tiles.size() < static_cast<size_t>(kSlots) || tilesPos.size() < static_cast<size_t>(kSlots)) {
    SimpleLog::LogError("SlidingPuzzleController on '" + GetName() +
                        "': fields tiles and tilesPos need 9 entries each for "
                        "the manual shuffle; nothing moves");
    return;
  }
  // Slots counted from 1 in the comments, as the layouts are drawn.
  auto move = [&](int fromSlot, int toAnchor) {
    // Converts the drawn numbers to indices: move(5, 6) sends tiles[4] to the position of
    // tilesPos[5].
    ChangeTargetPosition(tiles[static_cast<size_t>(fromSlot - 1)].get(),
                         tilesPos[static_cast<size_t>(toAnchor - 1)].get());
  };
  // The first layout rotates three tiles, which equals two swaps and so keeps the parity of their
  // order.
  if (engine::Random::Range(0, 3) == 0) {
    // Slots 5, 6, 8 to the anchors of 6, 8, 5.
    move(5, 6);
    move(6, 8);
    move(8, 5);
  } else {
    // Slots 4, 5, 7, 8 to the anchors of 7, 9, 4, 5; the gap to anchor 8.
    move(4, 7);
    move(5, 9);
    move(7, 4);
    move(8, 5);
    // The gap marker becomes the anchor's own transform; the former marker is not moved.
    emptySpace = tilesPos[7];
  }
}

void SlidingPuzzleController::Reflect(engine::TypeBuilder<SlidingPuzzleController>& t) {
  t.Field("m_Audio", &SlidingPuzzleController::m_Audio)
      .Field("emptySpace", &SlidingPuzzleController::emptySpace)
      .Field("tiles", &SlidingPuzzleController::tiles)
      .Field("tilesPos", &SlidingPuzzleController::tilesPos)
      .Field("dis", &SlidingPuzzleController::dis)
      .Field("emptySpaceIndex", &SlidingPuzzleController::emptySpaceIndex)
      .Method("Shuffle", &SlidingPuzzleController::Shuffle)
      .Method("CheckDone", &SlidingPuzzleController::CheckDone)
      .Method("ShuffleManual", &SlidingPuzzleController::ShuffleManual);
}

ENGINE_REGISTER(SlidingPuzzleController)

}  // namespace game
