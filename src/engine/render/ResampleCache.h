#pragma once
// Filtered draws kept for reuse. A sprite filtered onto the frame (scaled or
// rotated) and drawn again with the same pixels, source rectangle,
// transform, clip and tint blends the colours it filtered before instead of
// filtering again: the pixels are the same, at the cost of a blend. A draw
// is kept from its second sight on, so a sprite that moves every frame
// never pays for it. Entries not used for a while, and the least recently
// used ones past the memory budget, are dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/SpanSampler.h"
#include "engine/render/Texture.h"

namespace engine::detail {

// Everything a filtered draw's colours depend on (compared bytewise).
struct ResampleKey {
  uint64_t stamp;                        // the texture's content stamp
  float srcX, srcY, srcW, srcH;          // source rectangle, texels
  float ox, oy, iux, iuy, ivx, ivy;      // the quad's pixel -> (u, v) map
  int32_t y0, y1, bx0, bx1, dsx, dsy;    // rows, columns and texel steps
  uint32_t tint[4];                      // 0..256 factors (256: none)
};

// A run of one kept row: colours [at, at + n) go to pixels [x, x + n) of
// the row; opaque runs are copied, clear ones skipped, others blended.
struct ResampleRun {
  enum Kind : uint8_t { Opaque, Clear, Mixed };
  int32_t row, x, n;
  uint32_t at;
  Kind kind;
};

// One kept draw: the runs of every row and their straight-alpha colours.
struct ResampleEntry {
  std::vector<ResampleRun> runs;
  std::vector<Color32> colours;
  bool filled = false;
  bool filling = false;  // handed to a caller to fill
  uint64_t lastUse = 0;
  int64_t lastFrame = 0;
};

// The kept draw for `key`. Null the first time a key is seen (draw as
// usual); then an entry that is either filled (blend its colours) or, with
// `fill` set, empty for the caller to fill and hand to ResampleCommit.
std::shared_ptr<ResampleEntry> ResampleLookup(const ResampleKey& key, bool& fill);
// Records the entry for `key`, now filled, and drops older ones past the
// budget.
void ResampleCommit(const ResampleKey& key, const std::shared_ptr<ResampleEntry>& entry);

// On by default; off draws everything afresh (benchmarks of the filters)
// and keeps what was kept, unused, until it is switched on again.
void SetResampleCacheEnabled(bool enabled);
bool ResampleCacheEnabled();
// Drops every kept draw.
void ClearResampleCache();

struct ResampleCacheStats {
  uint64_t hits = 0, fills = 0;  // since the last clear
  size_t entries = 0;            // kept draws, filled or not
  size_t bytes = 0;              // colours held
};
// Counts since the last ClearResampleCache (diagnostics and tests).
ResampleCacheStats GetResampleCacheStats();
// The most colour bytes held at once; older draws are dropped past it.
constexpr size_t kResampleCacheBudget = size_t{48} << 20;

// The block map (BuildBlockMap) of a texture's source bounds, built once
// per content stamp and kept while it is drawn: a texture drawn again
// unchanged, at any transform, does not map its blocks again. The answer
// stays valid while held.
std::shared_ptr<const std::vector<uint32_t>> KeptBlockMap(uint64_t stamp, const BilinearSource& src);
// Block maps past this many bytes drop the least recently used.
constexpr size_t kBlockMapBudget = size_t{16} << 20;

}  // namespace engine::detail
