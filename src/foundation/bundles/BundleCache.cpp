/*
 * Keeps downloaded archives on disk, each beside a file with its SHA-256, and fetches those the
 * cache cannot supply. A request tries the cache first; failing that, it gets the published
 * checksum, then the archive, and compares the two before it stores and hands over the bytes. The
 * HTTP steps run in nested completions, while the caller polls the request's state. A request is
 * settled once, through Finish, and later results are dropped.
 */
#include "foundation/bundles/BundleCache.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/utils/CacheFiles.h"
#include "foundation/utils/MyUtils.h"

namespace game {

namespace fs = std::filesystem;

namespace {
constexpr const char* kRoot = "AssetBundles";

std::optional<fs::path> EntryFolder(const std::string& name, std::string* error) {
  if (!BundleCache::IsValidBundleName(name)) {
    if (error) *error = "\"" + name + "\" is not a bundle name";
    return std::nullopt;
  }
  return CacheFiles::Folder(std::string(kRoot) + "/" + name, error);
}
}  // namespace

bool BundleCache::IsHttpAddress(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  auto scheme = url.substr(0, colon);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

std::string BundleCache::CachePath() { return engine::Application::persistentDataPath() + "/" + kRoot; }

CachedAssetBundle BundleCache::Entry(const std::string& bundleName, const std::string& url) {
  return {bundleName, MyUtils::Md5Sum(url)};
}

bool BundleCache::IsValidBundleName(const std::string& name) {
  // Both dot names would pass the character test below, yet they mean the cache root itself and
  // its parent, which ClearAllCachedVersions would then delete recursively.
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// Tests only that both files are present, without reading them; Read does the checksum comparison.
// A bundle folder that is a symbolic link counts as not cached.
bool BundleCache::IsVersionCached(const CachedAssetBundle& entry) {
  if (!IsValidBundleName(entry.name) || !CacheFiles::IsPlainName(entry.hash)) return false;
  std::error_code ec;
  fs::path dir = fs::path(CachePath()) / entry.name;
  if (fs::is_symlink(fs::symlink_status(dir, ec))) return false;
  return CacheFiles::IsFile(dir, entry.hash) && CacheFiles::IsFile(dir, entry.hash + ".sha256");
}

std::optional<std::string> BundleCache::Read(const CachedAssetBundle& entry, std::string* error) {
  std::string why;
  auto dir = EntryFolder(entry.name, &why);
  std::optional<std::string> bytes, sum;
  if (dir && CacheFiles::IsPlainName(entry.hash)) {
    sum = CacheFiles::Read(*dir, entry.hash + ".sha256", 1024, &why);
    if (sum) bytes = CacheFiles::Read(*dir, entry.hash, kMaxBundleBytes, &why);
    // A malformed checksum file parses to an empty string, which equals no digest, so it is
    // handled like a mismatch.
    if (bytes && ParseChecksum(*sum) == MyUtils::SHA256Sum(*bytes)) return bytes;
    if (bytes) why = "the cached archive no longer matches its checksum";
    // Reached when either file is missing or unreadable as well as on a mismatch. Both are removed
    // so that no half entry is left to be tried again.
    CacheFiles::Remove(*dir, entry.hash);
    CacheFiles::Remove(*dir, entry.hash + ".sha256");
  }
  if (error) *error = "cached bundle " + entry.name + "/" + entry.hash + ": " + (why.empty() ? "missing" : why);
  return std::nullopt;
}

bool BundleCache::Store(const CachedAssetBundle& entry, const std::string& bytes, const std::string& sha256,
                        std::string* error) {
  auto dir = EntryFolder(entry.name, error);
  if (!dir) return false;
  // The archive first: a checksum file never names an archive that is not
  // there.
  return CacheFiles::Write(*dir, entry.hash, bytes, error) &&
         CacheFiles::Write(*dir, entry.hash + ".sha256", sha256 + "\n", error);
}

void BundleCache::ClearAllCachedVersions(const std::string& bundleName) {
  if (!IsValidBundleName(bundleName)) return;
  std::error_code ec;
  fs::path root = fs::path(CachePath());
  // With a linked root, the path below would lead into the link's target and delete there, so
  // nothing is cleared.
  if (fs::is_symlink(fs::symlink_status(root, ec))) return;
  fs::remove_all(root / bundleName,
                 ec);  // a link is removed itself, not followed
}

bool BundleCache::ClearCache() {
  std::error_code ec;
  fs::remove_all(CachePath(), ec);
  // A cache folder that does not exist is no error for remove_all, so clearing an empty cache
  // answers true.
  return !ec;
}

std::string BundleCache::ParseChecksum(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  size_t end = text.find_first_of(" \t\r\n", start);
  std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (token.size() != 64) return "";
  for (auto& c : token) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return token;
}

// ---- BundleRequest
// -------------------------------------------------------------

std::shared_ptr<BundleRequest> BundleRequest::Send(const std::string& url, const CachedAssetBundle& entry,
                                                   double timeoutSeconds) {
  std::shared_ptr<BundleRequest> r(new BundleRequest());
  r->m_Url = url;
  r->m_Entry = entry;
  // The shared pointer must own the request before Start runs: weak_from_this would otherwise give
  // an empty pointer, and the completions would return without finishing anything.
  r->Start(timeoutSeconds);
  return r;
}

void BundleRequest::Finish(const std::string& error) {
  // The first result wins. After an Abort, a transfer that ends late can neither replace the error
  // nor bring bytes back.
  if (m_Done) return;
  m_Error = error;
  if (!error.empty()) m_Bytes.clear();
  m_Done = true;
}

void BundleRequest::Start(double timeoutSeconds) {
  if (BundleCache::IsVersionCached(m_Entry)) {
    std::string why;
    if (auto bytes = BundleCache::Read(m_Entry, &why)) {
      m_Bytes = std::move(*bytes);
      m_FromCache = true;
      Finish("");
      return;
    }
    engine::Debug::LogWarning(why + "; downloading it again");
  }
  // Checked after the cache, so an intact cached entry is served whatever its address looks like.
  if (!BundleCache::IsHttpAddress(m_Url)) {
    Finish("only http and https addresses are fetched: " + m_Url);
    return;
  }
  engine::HttpRequest sumRequest;
  sumRequest.url = m_Url + ".sha256";
  sumRequest.timeoutSeconds = 10;
  sumRequest.maxBytes = 1024;
  // The completions hold the request weakly: it holds the transfer, and
  // whoever waits for it holds the request.
  std::weak_ptr<BundleRequest> weak = weak_from_this();
  engine::Http::Send(sumRequest, [weak, timeoutSeconds](const engine::HttpResponse& res) {
    auto self = weak.lock();
    if (!self || self->m_Done) return;
    if (self->m_Aborted) return self->Finish("aborted");
    self->m_Status = res.status;
    if (!res.ok()) return self->Finish("checksum " + res.error);
    std::string expected = BundleCache::ParseChecksum(res.body);
    if (expected.empty()) return self->Finish("the published checksum is not a SHA-256 digest");
    engine::HttpRequest body;
    body.url = self->m_Url;
    body.timeoutSeconds = timeoutSeconds;
    body.maxBytes = BundleCache::kMaxBundleBytes;
    // The handle exists only from here on, which is why progress and byte counts stay at 0 during
    // the checksum step.
    self->m_Body = engine::Http::Send(body, [weak, expected](const engine::HttpResponse& r) {
      auto self = weak.lock();
      if (!self || self->m_Done) return;
      self->m_Status = r.status;
      if (self->m_Aborted || r.result == engine::HttpResult::Aborted) return self->Finish("aborted");
      if (!r.ok()) return self->Finish(r.error.empty() ? engine::ToString(r.result) : r.error);
      std::string actual = MyUtils::SHA256Sum(r.body);
      if (actual != expected)
        return self->Finish("checksum mismatch: the bundle's SHA-256 is " + actual + ", published " + expected);
      std::string why;
      // A failed write costs only the cached copy; the bytes have already matched the published
      // checksum and still complete the request.
      if (!BundleCache::Store(self->m_Entry, r.body, actual, &why))
        engine::Debug::LogError("Bundle cache: " + why + "; the bundle is used without caching it");
      self->m_Bytes = r.body;
      self->Finish("");
    });
  });
}

uint64_t BundleRequest::downloadedBytes() const {
  // Counted from the held bytes, so ask before TakeBytes moves them out.
  if (m_FromCache) return m_Bytes.size();
  return m_Body.valid() ? m_Body.downloadedBytes() : 0;
}

float BundleRequest::downloadProgress() const {
  // Failed and aborted requests also report 1; ok() tells whether the archive arrived.
  if (m_Done) return 1;
  return m_Body.valid() ? m_Body.downloadProgress() : 0;
}

void BundleRequest::Abort() {
  if (m_Done) return;
  // Set before the transfer is stopped, so a completion that runs during the stop also reports
  // "aborted". While the checksum is being fetched there is no handle to stop; its completion
  // later finds the request done and does not start the bundle transfer.
  m_Aborted = true;
  if (m_Body.valid()) m_Body.Abort();
  Finish("aborted");
}

}  // namespace game
