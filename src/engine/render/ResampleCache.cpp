/*
 * Keeps two caches, each behind its own mutex: filtered draws by ResampleKey, and block maps by
 * content stamp and source bounds. ResampleLookup records a key on first sight and asks one caller
 * to fill it on a later one; ResampleCommit then publishes the entry and enforces the byte budget.
 * Filling happens outside the lock, with shared pointers keeping an entry alive even if it is
 * dropped meanwhile. Ticks order entries by recency, while frame counts tell which have gone idle.
 */
#include "engine/render/ResampleCache.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/Time.h"

namespace engine::detail {

namespace {

// Hashing and comparing read raw bytes, and padding would hold unpredictable values that make
// equal keys differ. The sum is 88 bytes, which is also eleven whole 64-bit words for KeyHash.
static_assert(sizeof(ResampleKey) == 8 + 10 * 4 + 6 * 4 + 4 * 4, "the key has no padding bytes");

struct KeyHash {
  size_t operator()(const ResampleKey& k) const {
    static_assert(sizeof k % 8 == 0);
    uint64_t w[sizeof k / 8];
    std::memcpy(w, &k, sizeof k);
    uint64_t h = 0x9E3779B97F4A7C15ull;
    // The multiplication carries changes upwards only, so the shift folds the high half back into
    // the low bits.
    for (uint64_t v : w) h = (h ^ v) * 0xff51afd7ed558ccdull, h ^= h >> 32;
    return static_cast<size_t>(h);
  }
};
struct KeyEq {
  // Bytewise equality treats 0.0 and -0.0 as different keys; that costs a miss, never a wrong
  // match.
  bool operator()(const ResampleKey& a, const ResampleKey& b) const { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// Kept draws unused for this many frames are dropped; so are first sights
// past kMaxEntries (a scene of moving sprites leaves one a frame each).
constexpr int64_t kMaxIdleFrames = 30;
constexpr size_t kMaxEntries = 4096;

struct Cache {
  std::mutex mutex;
  std::unordered_map<ResampleKey, std::shared_ptr<ResampleEntry>, KeyHash, KeyEq> map;
  bool enabled = true;
  // Goes up on each recorded use, so it also orders uses within one frame.
  uint64_t tick = 0;
  int64_t sweptFrame = -1;
  size_t bytes = 0;
  uint64_t hits = 0, fills = 0;

  static size_t Bytes(const ResampleEntry& e) {
    return e.colours.size() * sizeof(Color32) + e.runs.size() * sizeof(ResampleRun);
  }

  void Drop(decltype(map)::iterator it) {
    // Only filled entries were added to `bytes`; subtracting an unfilled one would make the total
    // wrong.
    if (it->second->filled) bytes -= Bytes(*it->second);
    map.erase(it);
  }
  void SweepIdle() {
    // At most one full scan per frame count, however many lookups the frame makes.
    if (Time::frameCount == sweptFrame) return;
    sweptFrame = Time::frameCount;
    for (auto it = map.begin(); it != map.end();) {
      auto next = std::next(it);
      // An entry last used in frame 10 survives frame 40 and goes in frame 41. The second test
      // drops entries stamped later than now, which happens when the frame count starts over.
      if (Time::frameCount - it->second->lastFrame > kMaxIdleFrames || Time::frameCount < it->second->lastFrame)
        Drop(it);
      it = next;
    }
  }
  void DropUnfilled() {
    for (auto it = map.begin(); it != map.end();) {
      auto next = std::next(it);
      if (!it->second->filled) Drop(it);
      it = next;
    }
  }
  // Drops the least recently used filled entries other than `keep` until
  // the colours fit the budget.
  void FitBudget(const ResampleEntry* keep) {
    while (bytes > kResampleCacheBudget) {
      auto oldest = map.end();
      for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second->filled && it->second.get() != keep &&
            (oldest == map.end() || it->second->lastUse < oldest->second->lastUse))
          oldest = it;
      // Nothing but `keep` is left to drop; ResampleCommit deals with that case.
      if (oldest == map.end()) return;
      Drop(oldest);
    }
  }
};

Cache& TheCache() {
  static Cache* c = new Cache();  // lives for the whole run; drawing may happen during exit
  return *c;
}

}  // namespace

std::shared_ptr<ResampleEntry> ResampleLookup(const ResampleKey& key, bool& fill) {
  fill = false;
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  if (!c.enabled) return nullptr;
  c.SweepIdle();
  auto it = c.map.find(key);
  if (it == c.map.end()) {
    // When full, unfilled entries make room, including those being filled now; their commit will
    // find them gone. If filled entries alone reach the limit, the new key is not recorded.
    if (c.map.size() >= kMaxEntries) c.DropUnfilled();
    if (c.map.size() >= kMaxEntries) return nullptr;
    auto e = std::make_shared<ResampleEntry>();
    e->lastUse = ++c.tick;
    e->lastFrame = Time::frameCount;
    c.map.emplace(key, std::move(e));
    return nullptr;
  }
  ResampleEntry& e = *it->second;
  e.lastUse = ++c.tick;
  e.lastFrame = Time::frameCount;
  if (e.filled) {
    ++c.hits;
    return it->second;
  }
  // Another draw is filling it: this one draws as usual.
  if (e.filling) return nullptr;
  // Set under the lock, so exactly one caller gets the entry to fill; the others draw normally
  // until it is committed.
  e.filling = true;
  fill = true;
  return it->second;
}

void ResampleCommit(const ResampleKey& key, const std::shared_ptr<ResampleEntry>& entry) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  // Dropped meanwhile (a clear, or the cache switched off): not kept.
  auto at = c.map.find(key);
  // Comparing pointers also catches a key that was dropped and recorded anew while this caller was
  // filling. The `filled` test keeps a second commit from counting the bytes twice.
  if (at == c.map.end() || at->second != entry || entry->filled) return;
  entry->filled = true;
  c.bytes += Cache::Bytes(*entry);
  ++c.fills;
  c.FitBudget(entry.get());
  if (c.bytes > kResampleCacheBudget) {
    // Larger than the whole budget on its own: not kept.
    c.Drop(c.map.find(key));
  }
}

void SetResampleCacheEnabled(bool enabled) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.enabled = enabled;
}

bool ResampleCacheEnabled() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return c.enabled;
}

void ClearResampleCache() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  // Callers still holding an entry keep it through their shared pointer; `enabled` is left as it
  // is.
  c.map.clear();
  c.bytes = 0;
  c.hits = c.fills = 0;
}

ResampleCacheStats GetResampleCacheStats() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return {c.hits, c.fills, c.map.size(), c.bytes};
}

namespace {
struct BlockMaps {
  struct Entry {
    uint64_t stamp;
    int minX, maxX, minY, maxY;
    std::shared_ptr<const std::vector<uint32_t>> map;
    uint64_t lastUse;
  };
  std::mutex mutex;
  std::vector<Entry> entries;  // few: the textures drawn through whole-quad filtering
  size_t bytes = 0;
  uint64_t tick = 0;
};
BlockMaps& TheBlockMaps() {
  static BlockMaps* m = new BlockMaps();  // lives for the whole run
  return *m;
}
}  // namespace

std::shared_ptr<const std::vector<uint32_t>> KeptBlockMap(uint64_t stamp, const BilinearSource& src) {
  BlockMaps& m = TheBlockMaps();
  {
    // The lock ends with this block, so other threads' lookups do not wait while a map is built.
    std::lock_guard lock(m.mutex);
    for (auto& e : m.entries)
      if (e.stamp == stamp && e.minX == src.minX && e.maxX == src.maxX && e.minY == src.minY && e.maxY == src.maxY) {
        e.lastUse = ++m.tick;
        return e.map;
      }
  }
  auto map = std::make_shared<std::vector<uint32_t>>();
  BuildBlockMap(src, *map);
  const size_t size = map->size() * sizeof(uint32_t);
  std::lock_guard lock(m.mutex);
  // A map that could never fit is handed back without being kept, rather than pushing out all the
  // others first.
  if (size > kBlockMapBudget) return map;
  constexpr size_t kMaxBlockMaps = 64;
  m.entries.push_back({stamp, src.minX, src.maxX, src.minY, src.maxY, map, ++m.tick});
  m.bytes += size;
  // The new entry has the highest tick and fits the budget alone, so the loop ends before reaching
  // it. Dropped maps stay valid for callers that hold them.
  while (m.bytes > kBlockMapBudget || m.entries.size() > kMaxBlockMaps) {
    auto oldest = m.entries.begin();
    for (auto it = m.entries.begin(); it != m.entries.end(); ++it)
      if (it->lastUse < oldest->lastUse) oldest = it;
    m.bytes -= oldest->map->size() * sizeof(uint32_t);
    m.entries.erase(oldest);
  }
  return map;
}

}  // namespace engine::detail
