#pragma once
// A scratch-card surface: a cover sprite that a brush erases (erase mode)
// or puts back (restore mode) where a stroke passes, with its erased share
// measured on the cover's own pixels. A pixel counts when the cover shows
// it (alpha above 0); the share is cleared pixels / counted pixels, kept by
// a counter that each brush stamp updates, so reading it costs nothing.
//
// A stroke runs from pointer down to pointer up while both input switches
// are on; it marks only while the scratch switch is on too. It marks at
// the pointer plus the screen offset from the pointer to the followed
// object taken at pointer down, so the mark follows a dragged tool. The
// card's loop clip plays from pointer down to pointer up.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace game {

enum class ScratchMode { Erase = 0, Restore = 1 };

// The cover's pixels and which of them are cleared. Pixel coordinates are
// y up from the bottom-left of the cover texture.
class ScratchMask {
 public:
  // Takes `cover` as the surface to draw into; its pixels as they are now
  // are the full cover. Starts fully covered, or fully cleared.
  void Init(std::shared_ptr<engine::Texture2D> cover, bool startCleared);
  // Stamps an elliptic brush (radii in pixels) along the segment from
  // (x0, y0) to (x1, y1): erasing clears pixels, restoring puts them back.
  void StampSegment(float x0, float y0, float x1, float y1, float rx, float ry, bool erase);
  // Cleared counted pixels / counted pixels: 0 whole cover, 1 none left
  // (1 for a cover with no visible pixel).
  float ErasedShare() const;
  // Every pixel cleared, or every pixel covered.
  void ClearAll();
  void CoverAll();
  int countedPixels() const { return m_Counted; }
  int clearedPixels() const { return m_Cleared; }

 private:
  void Stamp(float cx, float cy, float rx, float ry, bool erase);
  std::shared_ptr<engine::Texture2D> m_Surface;
  std::vector<engine::Color32> m_Original;  // the full cover, top row first
  std::vector<uint8_t> m_State;      // 0 not counted, 1 covered, 2 cleared
  int m_Width = 0, m_Height = 0;
  int m_Counted = 0, m_Cleared = 0;
};

class ScratchCard : public engine::Script {
  ENGINE_OBJECT(ScratchCard, engine::Script)
 public:
  ScratchMode m_Mode = ScratchMode::Erase;
  engine::Ref<engine::SpriteRenderer> m_Cover;  // the cover's renderer; the own one when unset
  bool m_SurfaceInputEnabled = false;           // the surface settings' input switch
  bool m_InputEnabled = false;                  // the card's input switch
  bool m_ScratchEnabled = false;                // strokes mark only while set
  engine::Ref<engine::GameObject> m_FollowObject;
  engine::Vector2 m_BrushScale{0.5f, 0.5f};  // brush size in world units
  std::shared_ptr<engine::AudioClip> m_ScratchLoop;   // the card's loop clip
  std::shared_ptr<engine::AudioClip> m_SurfaceLoop;   // the surface settings' loop clip
  bool m_Completed = false;

  // Copies the cover sprite into a surface of its own.
  void Awake() override;
  // Runs the stroke from the pointer.
  void Update() override;
  void OnDisable() override;

  float ErasedShare() const { return m_Mask.ErasedShare(); }
  bool IsCompleted() const { return m_Completed; }
  void SetCompleted() { m_Completed = true; }
  // Cover fully erased at once.
  void FillInstantly();
  // Cover fully restored at once.
  void ClearInstantly();
  // Ends a stroke in progress.
  void ResetScratchInput();
  // Marks the segment between two world points as the brush would.
  void ScratchSegment(engine::Vector3 from, engine::Vector3 to);
  engine::GameObject* CoverObject() const;
  const ScratchMask& mask() const { return m_Mask; }

  static void Reflect(engine::TypeBuilder<ScratchCard>& t);

 private:
  bool ToPixels(engine::Vector3 world, float& x, float& y) const;
  void EndStroke();
  ScratchMask m_Mask;
  bool m_Ready = false;
  bool m_Stroke = false;
  bool m_HasLast = false;
  engine::Vector3 m_Offset;  // screen offset pointer -> followed object
  engine::Vector3 m_Last;
};

}  // namespace game
