/*
 * Lets a pointer stroke erase or restore a sprite pixel by pixel and keeps count of how much is
 * gone. Awake copies the cover into its own texture and gives it to the mask. Update turns the
 * pointer into world points, ScratchSegment converts these to cover pixels and a brush radius, and
 * the mask stamps ellipses along the way. The mask's state array, pixels and cleared counter
 * change together, so the erased share is ready without a scan.
 */
#include "mechanics/ScratchCard.h"
#include "mechanics/ScratchModeNames.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/utils/SimpleLog.h"
#include "foundation/sound/SoundManager.h"

namespace game {


// ---- ScratchMask ----

void ScratchMask::Init(std::shared_ptr<engine::Texture2D> cover, bool startCleared) {
  m_Surface = std::move(cover);
  m_Width = m_Surface ? m_Surface->width() : 0;
  m_Height = m_Surface ? m_Surface->height() : 0;
  size_t n = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
  m_Original.resize(n);
  m_State.assign(n, 0);
  m_Counted = m_Cleared = 0;
  if (!m_Surface) return;
  auto& px = m_Surface->pixels();
  for (size_t i = 0; i < n; ++i) {
    m_Original[i] = px[i];
    // Transparent pixels keep state 0, so no stamp ever touches them and they do not weigh on the
    // share.
    if (px[i].a > 0) {
      m_State[i] = 1;
      ++m_Counted;
    }
  }
  if (startCleared) ClearAll();
}

float ScratchMask::ErasedShare() const {
  return m_Counted > 0 ? static_cast<float>(m_Cleared) / static_cast<float>(m_Counted) : 1.f;
}

void ScratchMask::ClearAll() {
  if (!m_Surface) return;
  auto& px = m_Surface->pixels();
  // Only the alpha is set to 0. Pixels that are already cleared or not counted are passed over,
  // and afterwards the cleared count equals the counted one.
  for (size_t i = 0; i < m_State.size(); ++i)
    if (m_State[i] == 1) {
      m_State[i] = 2;
      px[i].a = 0;
    }
  m_Cleared = m_Counted;
}

void ScratchMask::CoverAll() {
  if (!m_Surface) return;
  auto& px = m_Surface->pixels();
  for (size_t i = 0; i < m_State.size(); ++i)
    if (m_State[i] == 2) {
      m_State[i] = 1;
      px[i] = m_Original[i];
    }
  m_Cleared = 0;
}

// Fills the ellipse row by row. With centre (10, 10), rx 4 and ry 2 the rows are 8 to 12; on row
// 11 dy is 0.5, h is 0.75 and half is about 3.46, so columns 7 to 13 are marked. StampSegment has
// already checked that there is a surface.
void ScratchMask::Stamp(float cx, float cy, float rx, float ry, bool erase) {
  // The radii are divisors or widths below, so zero or negative ones are refused.
  if (rx <= 0 || ry <= 0) return;
  // Rows are cut to the cover. A brush wholly above or below it leaves y0 greater than y1, and the
  // loop does not run.
  int y0 = std::max(0, static_cast<int>(std::ceil(cy - ry))), y1 = std::min(m_Height - 1, static_cast<int>(std::floor(cy + ry)));
  auto& px = m_Surface->pixels();
  const uint8_t from = erase ? 1 : 2, to = erase ? 2 : 1;
  int delta = 0;
  for (int y = y0; y <= y1; ++y) {
    float dy = (static_cast<float>(y) - cy) / ry;
    float h = 1 - dy * dy;
    // Rounding at the rim can push h just below 0, where the square root would not be a number.
    if (h < 0) continue;
    float half = rx * std::sqrt(h);
    int x0 = std::max(0, static_cast<int>(std::ceil(cx - half))), x1 = std::min(m_Width - 1, static_cast<int>(std::floor(cx + half)));
    if (x0 > x1) continue;
    // y counts up from the bottom but the pixels are stored top row first: with height 100, y 0 is
    // stored row 99.
    size_t row = static_cast<size_t>(m_Height - 1 - y) * static_cast<size_t>(m_Width);
    for (size_t i = row + static_cast<size_t>(x0), e = row + static_cast<size_t>(x1); i <= e; ++i) {
      // Overlapping stamps meet the same pixel many times; only one still in the opposite state is
      // changed, so it is counted once.
      if (m_State[i] != from) continue;
      m_State[i] = to;
      if (erase) {
        px[i].a = 0;
        ++delta;
      } else {
        px[i] = m_Original[i];
        --delta;
      }
    }
  }
  m_Cleared += delta;
}

void ScratchMask::StampSegment(float x0, float y0, float x1, float y1, float rx, float ry, bool erase) {
  if (!m_Surface || m_Counted == 0) return;
  float len = std::hypot(x1 - x0, y1 - y0);
  // Stamps a quarter of the smaller radius apart leave no gaps between them.
  float spacing = std::max(1.f, std::min(rx, ry) * 0.25f);
  // Both ends are stamped, so there are n + 1 stamps. Radii of 20 give a spacing of 5; a length of
  // 52 gives n = 11, or 12 stamps about 4.7 apart. A segment of no length gives n = 0 and a single
  // stamp.
  int n = static_cast<int>(std::ceil(len / spacing));
  for (int i = 0; i <= n; ++i) {
    float f = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.f;
    Stamp(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, rx, ry, erase);
  }
}

// ---- ScratchCard ----

engine::GameObject* ScratchCard::CoverObject() const { return m_Cover ? m_Cover->gameObject() : nullptr; }

void ScratchCard::Awake() {
  if (!m_Cover) m_Cover = GetComponent<engine::SpriteRenderer>();
  if (!m_Cover || !m_Cover->sprite || !m_Cover->sprite->texture) {
    SimpleLog::LogError("ScratchCard on '" + GetName() + "': field m_Cover has no sprite to scratch");
    return;
  }
  const engine::Sprite& s = *m_Cover->sprite;
  int w = static_cast<int>(s.rect.width), h = static_cast<int>(s.rect.height);
  auto surface = std::make_shared<engine::Texture2D>(w, h);
  // Only the sprite's own rectangle is copied, so other images on the same texture are left out
  // and the source is not drawn into.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      surface->SetPixel32(x, y, s.texture->GetPixel32(static_cast<int>(s.rect.x) + x, static_cast<int>(s.rect.y) + y));
  // Restore mode starts with nothing showing, since its strokes bring the cover back.
  m_Mask.Init(surface, m_Mode == ScratchMode::Restore);
  // Pivot and pixels per unit are carried over so that the copy appears at the same place and
  // size.
  m_Cover->sprite = engine::Sprite::Create(surface, {}, s.pivot, s.pixelsPerUnit, s.border);
  // Set last: after the early return above it stays false, and ScratchSegment does nothing.
  m_Ready = true;
}

bool ScratchCard::ToPixels(engine::Vector3 world, float& x, float& y) const {
  if (!m_Cover || !m_Cover->sprite) return false;
  const engine::Sprite& s = *m_Cover->sprite;
  engine::Vector3 local = m_Cover->transform()->InverseTransformPoint(world);
  // The pivot is the local origin, so its share of the size is added. With 100 pixels per unit,
  // width 200 and pivot 0.5, local x 0.5 becomes pixel 150.
  x = local.x * s.pixelsPerUnit + s.pivot.x * s.rect.width;
  y = local.y * s.pixelsPerUnit + s.pivot.y * s.rect.height;
  return true;
}

void ScratchCard::ScratchSegment(engine::Vector3 from, engine::Vector3 to) {
  if (!m_Ready) return;
  float x0, y0, x1, y1;
  if (!ToPixels(from, x0, y0) || !ToPixels(to, x1, y1)) return;
  const engine::Sprite& s = *m_Cover->sprite;
  engine::Vector3 scale = m_Cover->transform()->lossyScale();
  // The brush size is in world units, so half of it is converted to pixels and divided by the
  // cover's scale: 0.5 at 100 pixels per unit and scale 2 gives 12.5. The absolute value handles
  // mirrored covers, and the lower bound avoids dividing by zero.
  float rx = m_BrushScale.x * 0.5f * s.pixelsPerUnit / std::max(1e-4f, std::fabs(scale.x));
  float ry = m_BrushScale.y * 0.5f * s.pixelsPerUnit / std::max(1e-4f, std::fabs(scale.y));
  m_Mask.StampSegment(x0, y0, x1, y1, rx, ry, m_Mode == ScratchMode::Erase);
}

void ScratchCard::Update() {
  if (!m_SurfaceInputEnabled || !m_InputEnabled) {
    // Switching input off during a stroke must end it here, or the loop clip would play on.
    if (m_Stroke) EndStroke();
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vector3 pointer = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0) && !m_Stroke) {
    m_Stroke = true;
    m_HasLast = false;
    m_Offset = {};
    if (m_FollowObject) {
      engine::Vector3 at = cam->WorldToScreenPoint(m_FollowObject->transform()->position());
      // An object at screen (300, 400) pressed at (320, 350) gives (-20, 50). This is added to
      // every later pointer position, so marks follow the object and not the finger.
      m_Offset = {at.x - pointer.x, at.y - pointer.y, 0};
    }
    if (m_ScratchLoop) SoundManager::getInstance()->PlaySound(m_ScratchLoop, true, 1, false, 3);
  }
  if (!m_Stroke) return;
  if (!engine::Input::GetMouseButton(0)) {
    EndStroke();
    return;
  }
  // The conversion needs the distance from the camera to the cover: a cover at z 0 and a camera at
  // z -10 give 10.
  float depth = (m_Cover ? m_Cover->transform()->position().z : 0) - cam->transform()->position().z;
  engine::Vector3 w = cam->ScreenToWorldPoint({pointer.x + m_Offset.x, pointer.y + m_Offset.y, depth});
  if (!m_ScratchEnabled) {
    // Forgetting the last point keeps a line from being drawn across the gap when scratching is
    // switched on again.
    m_HasLast = false;
    return;
  }
  // The first mark has no previous point, so the segment runs from the point to itself and leaves
  // one stamp.
  ScratchSegment(m_HasLast ? m_Last : w, w);
  m_Last = w;
  m_HasLast = true;
}

void ScratchCard::EndStroke() {
  m_Stroke = false;
  m_HasLast = false;
  if (m_ScratchLoop) SoundManager::getInstance()->StopSoundLoop(m_ScratchLoop);
}

// The test keeps the loop from being stopped when no stroke is running.
void ScratchCard::ResetScratchInput() {
  if (m_Stroke) EndStroke();
}

void ScratchCard::OnDisable() { ResetScratchInput(); }

// Works in either mode and leaves m_Completed alone. Before Awake has set up the mask it has no
// effect.
void ScratchCard::FillInstantly() { m_Mask.ClearAll(); }

void ScratchCard::ClearInstantly() { m_Mask.CoverAll(); }

void ScratchCard::Reflect(engine::TypeBuilder<ScratchCard>& t) {
  t.Field("m_Mode", &ScratchCard::m_Mode)
      .Field("m_Cover", &ScratchCard::m_Cover)
      .Field("m_SurfaceInputEnabled", &ScratchCard::m_SurfaceInputEnabled)
      .Field("m_InputEnabled", &ScratchCard::m_InputEnabled)
      .Field("m_ScratchEnabled", &ScratchCard::m_ScratchEnabled)
      .Field("m_FollowObject", &ScratchCard::m_FollowObject)
      .Field("m_BrushScale", &ScratchCard::m_BrushScale)
      .Field("m_ScratchLoop", &ScratchCard::m_ScratchLoop)
      .Field("m_SurfaceLoop", &ScratchCard::m_SurfaceLoop);
}

ENGINE_REGISTER(ScratchCard)

}  // namespace game
