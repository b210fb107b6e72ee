/*
 * Unpacks zip archives of level files into memory and keeps the archives' bytes in a checksummed
 * cache on disk. Open validates the archive entry by entry and returns either a complete bundle or
 * null; LoadText then answers from two maps without touching the archive again. On the cache side,
 * Has, Read and Store first pass through SafeFolder, which refuses names and folders that could
 * lead outside the data folder. Store writes a SHA-256 file beside the bundle, and Read compares
 * the bytes with it before returning them. IsHttpUrl and ParseChecksum are independent text
 * checks, the latter also used by Read.
 */
#include "sdk/core/LevelDataBundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <cctype>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "sdk/core/SdkHashes.h"

namespace sdk {

namespace fs = std::filesystem;

namespace {
void SetError(std::string *error, const std::string &what) {
  if (error)
    *error = what;
}

std::string WithoutExtension(const std::string &path) {
  // Only a dot inside the last path part counts: "levels/1.json" becomes "levels/1", while "a.b/c"
  // and "x/.cfg" stay whole. For ".cfg" there is no slash, npos + 1 wraps to 0 and equals the
  // dot's position, so it stays whole too.
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == slash + 1)
    return path;
  return path.substr(0, dot);
}

struct ZipCloser {
  // zip_discard closes the archive without writing anything back, and also releases the source
  // that the archive took over.
  void operator()(zip_t *z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t *f) const { zip_fclose(f); }
};
} // namespace

bool LevelDataBundle::IsSafeEntryName(const std::string &name) {
  if (name.empty() || name.front() == '/' ||
      name.find('\\') != std::string::npos)
    return false;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
      name[1] == ':')
    return false;
  size_t start = 0;
  // The loop also runs with start equal to the size, which is how a trailing slash is seen: "a/"
  // yields "a" and then an empty last part, which is accepted. In "a//b" the empty part ends
  // before the end of the name, so it is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    std::string part = name.substr(start, end - start);
    // An empty part is only allowed as the trailing slash of a folder entry.
    if ((part.empty() && end != name.size()) || part == "." || part == "..")
      return false;
    // Read as unsigned char, so the bytes of UTF-8 names, 0x80 and up, are not mistaken for
    // control characters.
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f)
        return false;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<LevelDataBundle> LevelDataBundle::Open(const std::string &bytes,
                                                       const std::string &id,
                                                       std::string *error) {
  if (bytes.size() > kMaxBundleBytes) {
    SetError(error, "the bundle is larger than " +
                        std::to_string(kMaxBundleBytes) + " bytes");
    return nullptr;
  }
  zip_error_t ze;
  zip_error_init(&ze);
  // The 0 means that libzip neither copies nor frees the buffer, so bytes must stay alive while
  // the archive is open. The bundle holds its own copies of the texts and does not depend on it
  // afterwards.
  zip_source_t *src =
      zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  if (!src) {
    SetError(error, std::string("the bundle cannot be read: ") +
                        zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  std::unique_ptr<zip_t, ZipCloser> z(
      zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
  if (!z) {
    // A failed open leaves the source with the caller, so it is freed here. After a successful
    // open it belongs to the archive.
    zip_source_free(src);
    SetError(error, std::string("the bundle is not a zip archive: ") +
                        zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_error_fini(&ze);

  zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || count > kMaxEntries) {
    SetError(error, "the bundle has too many entries");
    return nullptr;
  }
  auto bundle = std::shared_ptr<LevelDataBundle>(new LevelDataBundle());
  bundle->m_Id = id;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    // The raw flag returns the name's bytes as stored, without conversion. A missing name becomes
    // an empty string, which the check below refuses.
    const char *raw = zip_get_name(z.get(), index, ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    if (!IsSafeEntryName(name)) {
      SetError(error, "the bundle has an entry whose name leaves it: \"" +
                          name + "\"");
      return nullptr;
    }
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 shifted down is
    // 0xA1FF, octal 120777, a symbolic link.
    if (zip_file_get_external_attributes(z.get(), index, 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16)) {
      SetError(error, "the bundle entry \"" + name + "\" is a link");
      return nullptr;
    }
    if (name.back() == '/')
      continue; // a folder
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), index, 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
      SetError(error, "the bundle entry \"" + name + "\" cannot be read");
      return nullptr;
    }
    total += st.size;
    // Checked before the text buffer is allocated, so the announced size cannot demand more memory
    // than the limits allow. An entry size big enough to wrap the sum is caught by the first
    // comparison.
    if (st.size > kMaxEntryBytes || total > kMaxTotalBytes) {
      SetError(error, "the bundle entry \"" + name + "\" is too large");
      return nullptr;
    }
    std::unique_ptr<zip_file_t, FileCloser> f(
        zip_fopen_index(z.get(), index, 0));
    std::string text(static_cast<size_t>(st.size), '\0');
    // Reading one byte past the announced size also runs the entry's CRC check.
    char extra = 0;
    // A null handle, a short read, surplus data or a failed CRC all end here, and one such entry
    // rejects the whole bundle.
    if (!f ||
        zip_fread(f.get(), text.data(), st.size) !=
            static_cast<zip_int64_t>(st.size) ||
        zip_fread(f.get(), &extra, 1) != 0) {
      SetError(error, "the bundle entry \"" + name + "\" is damaged");
      return nullptr;
    }
    std::string key = WithoutExtension(name);
    size_t slash = key.rfind('/');
    // The file name without folders leads to the full key, and emplace leaves an existing entry as
    // it is. In m_Texts the later entry wins instead: "a/1.json" and "a/1.txt" share the key
    // "a/1".
    bundle->m_ByFileName.emplace(
        slash == std::string::npos ? key : key.substr(slash + 1), key);
    bundle->m_Texts[key] = std::move(text);
  }
  return bundle;
}

std::vector<std::string> LevelDataBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (auto &[k, v] : m_Texts)
    out.push_back(k);
  return out;
}

std::optional<std::string>
LevelDataBundle::LoadText(const std::string &name) const {
  // The full path is tried first, then the bare file name, so "levels/1.json" and "1" can reach
  // the same text. The at() call finds its key because Open fills both maps in the same step.
  std::string key = WithoutExtension(name);
  if (auto it = m_Texts.find(key); it != m_Texts.end())
    return it->second;
  if (auto it = m_ByFileName.find(key); it != m_ByFileName.end())
    return m_Texts.at(it->second);
  return std::nullopt;
}

// ---- cache ----

namespace {
// The cache folder of an entry when it may be used: no part of it is a link
// and it resolves inside the data folder. Empty otherwise (`error` says why).
fs::path SafeFolder(const LevelDataCacheEntry &entry, std::string *error) {
  // The name becomes a folder and the hash a file name. 32 is the length of an MD5 digest in hex,
  // as Entry makes it.
  if (!LevelDataCache::IsValidName(entry.name) || entry.hash.size() != 32) {
    SetError(error,
             "the cache entry name \"" + entry.name + "\" is not a plain name");
    return {};
  }
  std::error_code ec;
  // Links in the data path itself are resolved here, so the comparison below is between two
  // resolved paths.
  fs::path data =
      fs::weakly_canonical(engine::Application::persistentDataPath(), ec);
  if (ec || data.empty()) {
    SetError(error, "the data folder cannot be resolved");
    return {};
  }
  fs::path folder = data / "RemoteLevelData" / entry.name;
  // The parent is checked before the entry's own folder. symlink_status looks at the link rather
  // than its target, and a folder that does not exist yet passes, since Store creates it.
  for (fs::path p : {data / "RemoteLevelData", folder}) {
    fs::file_status st = fs::symlink_status(p, ec);
    if (fs::is_symlink(st)) {
      SetError(error,
               "the cache folder " + p.string() + " is a link; not used");
      return {};
    }
    if (fs::exists(st)) {
      fs::path real = fs::canonical(p, ec);
      // With the data folder /d, a folder resolving to /d/RemoteLevelData/x gives
      // "RemoteLevelData/x", while /e gives "../e" and is refused.
      auto rel = real.lexically_relative(data);
      if (ec || rel.empty() || *rel.begin() == "..") {
        SetError(error, "the cache folder " + p.string() +
                            " lies outside the data folder; not used");
        return {};
      }
    }
  }
  return folder;
}
} // namespace

std::string LevelDataCache::CachePath() {
  return engine::Application::persistentDataPath() + "/RemoteLevelData";
}

LevelDataCacheEntry LevelDataCache::Entry(const std::string &id) {
  // The hash is taken from the id, not from the content, so a newer bundle for the same id
  // replaces the older file.
  return {id, Md5Hex(id)};
}

bool LevelDataCache::IsValidName(const std::string &id) {
  // "." and ".." consist of allowed characters and need their own test. As slashes are not
  // allowed, a valid name is a single path part.
  if (id.empty() || id.size() > 128 || id == "." || id == "..")
    return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

std::string LevelDataCache::FileOf(const LevelDataCacheEntry &entry) {
  return CachePath() + "/" + entry.name + "/" + entry.hash;
}

bool LevelDataCache::Has(const LevelDataCacheEntry &entry) {
  // Tells only that both files exist as regular files. The content is not compared here, so Read
  // can still fail afterwards.
  fs::path folder = SafeFolder(entry, nullptr);
  std::error_code ec;
  return !folder.empty() &&
         fs::is_regular_file(fs::symlink_status(folder / entry.hash, ec)) &&
         fs::is_regular_file(
             fs::symlink_status(folder / (entry.hash + ".sha256"), ec));
}

std::optional<std::string>
LevelDataCache::Read(const LevelDataCacheEntry &entry, std::string *error) {
  fs::path folder = SafeFolder(entry, error);
  if (folder.empty())
    return std::nullopt;
  fs::path file = folder / entry.hash, sum = folder / (entry.hash + ".sha256");
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) ||
      !fs::is_regular_file(fs::symlink_status(sum, ec))) {
    SetError(error, "not cached");
    return std::nullopt;
  }
  std::string bytes, stored, why;
  if (!engine::ReadFile(file.string(), bytes, &why) ||
      !engine::ReadFile(sum.string(), stored, &why)) {
    SetError(error,
             "the cached bundle " + file.string() + " cannot be read: " + why);
    return std::nullopt;
  }
  // An unreadable checksum text counts as a mismatch. Both files are removed, so that the entry is
  // no longer reported as cached.
  if (ParseChecksum(stored).empty() ||
      Sha256Hex(bytes) != ParseChecksum(stored)) {
    fs::remove(file, ec);
    fs::remove(sum, ec);
    SetError(error, "the cached bundle " + file.string() +
                        " no longer matches its checksum; removed");
    return std::nullopt;
  }
  return bytes;
}

// sha256 must be the digest of bytes: it is written as given, and a pair that does not match is
// deleted by the next Read.
bool LevelDataCache::Store(const LevelDataCacheEntry &entry,
                           const std::string &bytes, const std::string &sha256,
                           std::string *error) {
  fs::path folder = SafeFolder(entry, error);
  if (folder.empty())
    return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    SetError(error, "the cache folder " + folder.string() +
                        " cannot be made: " + ec.message());
    return false;
  }
  // Made just now: check again that nothing planted a link meanwhile.
  if (SafeFolder(entry, error).empty())
    return false;
  std::string why;
  // The bundle is written before its checksum. If a run ends between the two writes, the checksum
  // is missing or belongs to the older bundle, and Read does not return the new bytes.
  if (!engine::WriteFileAtomic((folder / entry.hash).string(), bytes, &why) ||
      !engine::WriteFileAtomic((folder / (entry.hash + ".sha256")).string(),
                               sha256 + "  " + entry.name + "\n", &why)) {
    SetError(error, "the bundle cannot be cached: " + why);
    return false;
  }
  return true;
}

bool IsHttpUrl(const std::string &url) {
  std::string lower;
  for (unsigned char c : url.substr(0, 8))
    lower += static_cast<char>(std::tolower(c));
  // rfind with position 0 tests for a prefix only. The result is the scheme's length, 8 or 7, and
  // 0 means that neither scheme matched.
  size_t skip = lower.rfind("https://", 0) == 0  ? 8
                : lower.rfind("http://", 0) == 0 ? 7
                                                 : 0;
  if (!skip)
    return false;
  size_t end = url.find_first_of("/?#", skip);
  std::string host = url.substr(
      skip, end == std::string::npos ? std::string::npos : end - skip);
  if (host.empty())
    return false;
  for (unsigned char c : host)
    if (c <= 0x20 || c == 0x7f || c == '\\')
      return false;
  return true;
}

std::string ParseChecksum(const std::string &text) {
  // Only the first word is used, so the "digest  name" line that Store writes is accepted. It must
  // be 64 hex digits, the length of a SHA-256 digest, and is returned in lower case; anything else
  // gives an empty string.
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos)
    return "";
  size_t end = text.find_first_of(" \t\r\n", start);
  std::string token = text.substr(
      start, end == std::string::npos ? std::string::npos : end - start);
  if (token.size() != 64)
    return "";
  for (char &c : token) {
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return token;
}

} // namespace sdk
