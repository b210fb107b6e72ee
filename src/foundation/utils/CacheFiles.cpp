/*
 * Stores and loads small files in folders under the persistent data folder while refusing symbolic
 * links. Folder turns a relative path into a checked canonical one, creating what is missing, and
 * its result is what callers should pass to the other methods: those check only the file name and
 * take the folder as given. Write goes through a temporary file and a rename, so a reader sees the
 * old content or the new, not a mixture. Failures come back as false or an empty optional, with
 * the reason in the optional error string.
 */
#include "foundation/utils/CacheFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/core/Application.h"

namespace game {

namespace fs = std::filesystem;

namespace {
void Set(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Spells a 64-bit random value as 16 hex digits, lowest four bits first: 0x2a gives "a2" and then
// fourteen zeros. The generator is per thread, so no lock is needed.
std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string s;
  uint64_t v = rng();
  for (int i = 0; i < 16; ++i, v >>= 4) s += hex[v & 15];
  return s;
}

// Whether `inner` lies inside `outer` (both canonical).
bool Inside(const fs::path& inner, const fs::path& outer) {
  // Compares whole path parts, not characters, so /data/app2 is not inside /data/app although the
  // text begins the same. Equal paths count as inside.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}
}  // namespace

// A NUL is refused because c_str() would end the name there, and the system would open a different
// file from the one named.
bool CacheFiles::IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<fs::path> CacheFiles::Folder(const std::string& relative, std::string* error) {
  std::error_code ec;
  fs::path data = fs::weakly_canonical(engine::Application::persistentDataPath(), ec);
  if (ec || data.empty()) {
    Set(error, "the data folder cannot be resolved");
    return std::nullopt;
  }
  fs::path rel(relative);
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) {
    Set(error, "\"" + relative + "\" is not a folder inside the data folder");
    return std::nullopt;
  }
  fs::path cur = data;
  for (const auto& part : rel) {
    if (part.empty()) continue;  // a trailing separator
    if (!IsPlainName(part.string())) {
      Set(error, "\"" + relative + "\" is not a folder inside the data folder");
      return std::nullopt;
    }
    cur /= part;
    // Looks at the link itself, not its target, and does so for each part before the next is
    // added, so no folder gets created behind a link.
    auto st = fs::symlink_status(cur, ec);
    if (fs::is_symlink(st)) {
      Set(error, cur.string() + " is a link; the cache is not used");
      return std::nullopt;
    }
    if (!fs::exists(st)) {
      // Returns false without an error when the folder has appeared since the check above; that is
      // accepted.
      if (!fs::create_directory(cur, ec) && ec) {
        Set(error, "cannot create " + cur.string() + ": " + ec.message());
        return std::nullopt;
      }
    } else if (!fs::is_directory(st)) {
      Set(error, cur.string() + " is not a folder");
      return std::nullopt;
    }
  }
  // Checks the finished path once more, since a part may have changed after the loop looked at it.
  fs::path real = fs::canonical(cur, ec);
  if (ec || !Inside(real, data)) {
    Set(error, cur.string() + " does not resolve inside the data folder");
    return std::nullopt;
  }
  return real;
}

bool CacheFiles::Write(const fs::path& folder, const std::string& name, std::string_view bytes, std::string* error) {
  if (!IsPlainName(name)) {
    Set(error, "\"" + name + "\" is not a plain file name");
    return false;
  }
  fs::path target = folder / name;
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    // The temporary file sits in the target's own folder so that the rename stays within one file
    // system. A name already taken gives EEXIST and a new suffix, up to eight tries; other errors
    // end the loop at once.
    tmp = folder / ("." + name + ".tmp-" + RandomSuffix());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Set(error, "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just moves done forward; zero counts as failure, or the loop could spin
    // forever.
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // Data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content.
  ok = ok && ::fsync(fd) == 0;
  // Saved now because close and unlink may overwrite errno.
  std::string why = ok ? "" : std::strerror(errno);
  // close stands first so that the descriptor is released even when writing failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Set(error, "cannot write " + target.string() + (why.empty() ? "" : ": " + why));
  }
  return ok;
}

std::optional<std::string> CacheFiles::Read(const fs::path& folder, const std::string& name, uint64_t maxBytes,
                                            std::string* error) {
  // Cleared first, so a text left from an earlier call cannot make a missing file look like an
  // error.
  Set(error, "");
  if (!IsPlainName(name)) {
    Set(error, "\"" + name + "\" is not a plain file name");
    return std::nullopt;
  }
  fs::path path = folder / name;
  // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a pipe; fstat
  // then turns the pipe away. Checking the open descriptor means the file examined is the file
  // read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT)
      Set(error, path.string() + (errno == ELOOP ? " is a link" : ": " + std::string(std::strerror(errno))));
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Set(error, path.string() + " is not a regular file");
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    Set(error, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  } else {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // End of file before the expected size means the file shrank meanwhile, and no partial
      // content is returned. An empty file skips the loop and yields an empty string, not an empty
      // optional.
      if (n <= 0)
        ok = false;
      else
        done += static_cast<size_t>(n);
    }
    if (ok)
      out = std::move(bytes);
    else
      Set(error, "cannot read " + path.string());
  }
  ::close(fd);
  return out;
}

bool CacheFiles::IsFile(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  return IsPlainName(name) && fs::is_regular_file(fs::symlink_status(folder / name, ec));
}

void CacheFiles::Remove(const fs::path& folder, const std::string& name) {
  if (!IsPlainName(name)) return;
  std::error_code ec;
  fs::remove(folder / name, ec);
}

}  // namespace game
