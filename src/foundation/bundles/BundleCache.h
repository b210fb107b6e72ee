#pragma once
// The bundle cache under the data folder and the request that fills it.
//
// A cache entry is a bundle name plus a 128-bit hash of the bundle's address
// (so each version has its own entry): persistent data folder +
// "/AssetBundles/<name>/<hash>" holds the archive and "<hash>.sha256" its
// checksum as it was verified at download. A cached archive is used only
// when it still matches that checksum; a damaged one is removed.
//
// A request downloads "<address>.sha256" (the checksum published with the
// bundle: 64 hexadecimal digits, optionally followed by blanks and a file
// name), then the bundle, and accepts the bundle only when its SHA-256
// matches. Only http and https addresses are fetched.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/Http.h"

namespace game {

struct CachedAssetBundle {
  std::string name;
  std::string hash;  // 32 lower-case hexadecimal digits
  bool operator==(const CachedAssetBundle&) const = default;
};

class BundleCache {
 public:
  static constexpr uint64_t kMaxBundleBytes = 256ull << 20;

  // persistent data folder + "/AssetBundles".
  static std::string CachePath();
  static CachedAssetBundle Entry(const std::string& bundleName, const std::string& url);
  // True for names that can name a cache folder: letters, digits, '_', '-'
  // and '.', not "." or "..".
  static bool IsValidBundleName(const std::string& name);
  static bool IsVersionCached(const CachedAssetBundle& entry);
  // The cached archive when it still matches its checksum; a damaged entry
  // is removed and reported in `error`.
  static std::optional<std::string> Read(const CachedAssetBundle& entry, std::string* error = nullptr);
  static bool Store(const CachedAssetBundle& entry, const std::string& bytes, const std::string& sha256,
                    std::string* error = nullptr);
  static void ClearAllCachedVersions(const std::string& bundleName);
  // Removes every cached bundle.
  static bool ClearCache();
  // Whether the address is an http or https one.
  static bool IsHttpAddress(const std::string& url);
  // The first token of a published checksum, lower case; empty when it is
  // not 64 hexadecimal digits.
  static std::string ParseChecksum(const std::string& text);
};

// One bundle fetch: from the cache when the entry is there and intact, else
// over HTTP. Completion is observed by polling (isDone) on the main thread;
// the caller keeps the request while it waits (a request nobody holds is
// forgotten when its transfer ends).
class BundleRequest : public std::enable_shared_from_this<BundleRequest> {
 public:
  static std::shared_ptr<BundleRequest> Send(const std::string& url, const CachedAssetBundle& entry,
                                             double timeoutSeconds = 600);

  const std::string& url() const { return m_Url; }
  bool isDone() const { return m_Done; }
  bool ok() const { return m_Done && m_Error.empty(); }
  // Empty on success.
  const std::string& error() const { return m_Error; }
  long responseCode() const { return m_Status; }
  bool fromCache() const { return m_FromCache; }
  // Bundle bytes received so far (0 while the checksum is fetched).
  uint64_t downloadedBytes() const;
  // 0..1 of the bundle body.
  float downloadProgress() const;
  // The verified archive once ok().
  const std::string& bytes() const { return m_Bytes; }
  std::string TakeBytes() { return std::move(m_Bytes); }
  void Abort();

 private:
  void Start(double timeoutSeconds);
  void Finish(const std::string& error);
  std::string m_Url;
  CachedAssetBundle m_Entry;
  engine::HttpHandle m_Body;
  bool m_Done = false;
  bool m_Aborted = false;
  bool m_FromCache = false;
  long m_Status = 0;
  std::string m_Error;
  std::string m_Bytes;
};

}  // namespace game
