#pragma once
// The remote level data: a zip archive of text assets (".json", ".txt")
// published with its SHA-256 beside it ("<address>.sha256": 64 hexadecimal
// digits, optionally followed by blanks and a file name), as
// scripts/pack_bundle.py writes them.
//
// A bundle is opened only when every entry name is a plain relative path (no
// "..", ".", absolute, drive or backslash names), no entry is a link, and the
// sizes stay within the limits below; its texts are read into memory and
// nothing is extracted. Accepted archives are cached under the data folder as
// "RemoteLevelData/<id>/<md5 of the id>" with their checksum beside them
// ("<md5>.sha256"), and are re-checked when read from the cache.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class LevelDataBundle {
public:
  static constexpr uint64_t kMaxBundleBytes = 64ull << 20;
  static constexpr uint64_t kMaxEntryBytes = 16ull << 20;
  static constexpr uint64_t kMaxTotalBytes = 128ull << 20;
  static constexpr int64_t kMaxEntries = 10000;

  // Null, with the reason in `error`, when the bytes are not a zip archive,
  // an entry is unsafe or the archive is too big.
  static std::shared_ptr<LevelDataBundle> Open(const std::string &bytes,
                                               const std::string &id,
                                               std::string *error = nullptr);

  const std::string &id() const { return m_Id; }
  // Entry paths without their extension ("Levels/level_25").
  std::vector<std::string> GetAllAssetNames() const;
  // The text of the asset named `name`: its entry path without the
  // extension, or its file name without it. Nullopt when there is none.
  std::optional<std::string> LoadText(const std::string &name) const;

  // Whether an entry name is a plain relative path (what Open accepts).
  static bool IsSafeEntryName(const std::string &name);

private:
  std::string m_Id;
  std::map<std::string, std::string>
      m_Texts; // entry path without extension -> text
  std::multimap<std::string, std::string> m_ByFileName;
};

struct LevelDataCacheEntry {
  std::string name; // the bundle id
  std::string hash; // md5 of the id, 32 lower-case hexadecimal digits
};

class LevelDataCache {
public:
  // persistent data folder + "/RemoteLevelData".
  static std::string CachePath();
  static LevelDataCacheEntry Entry(const std::string &id);
  // Letters, digits, '_', '-' and '.', at most 128 characters, not "." or "..".
  static bool IsValidName(const std::string &id);
  static bool Has(const LevelDataCacheEntry &entry);
  // The cached archive when it still matches its checksum; a damaged entry
  // is removed and reported in `error`. Nullopt when absent or unusable.
  static std::optional<std::string> Read(const LevelDataCacheEntry &entry,
                                         std::string *error = nullptr);
  // Writes the archive, then its checksum (an entry counts only once both are
  // there).
  static bool Store(const LevelDataCacheEntry &entry, const std::string &bytes,
                    const std::string &sha256, std::string *error = nullptr);
  // The archive's file (exists or not).
  static std::string FileOf(const LevelDataCacheEntry &entry);
};

// Whether the address is an http or https one with a host.
bool IsHttpUrl(const std::string &url);
// The first token of a published checksum, lower case; empty when it is not
// 64 hexadecimal digits.
std::string ParseChecksum(const std::string &text);

} // namespace sdk
