/*
 * Reads regular files whole, replaces files atomically, sets files aside under a free name, and
 * parses and prints JSON. File and parse failures come back as return values with a message.
 * WriteFileAtomic fills a temporary file beside the target, flushes it and renames it over the
 * target, so a reader finds either the old content or the new. Moving and copying aside share
 * Aside, and both JSON types share the Parse template.
 */
#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace engine {
namespace {
void SetError(std::string* error, std::string what) {
  if (error) *error = std::move(what);
}

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop advances by the count it returns. EINTR
    // means a signal came before any byte was written, and the call is repeated.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// UTC down to the second, so names sort by time whatever the local zone. Two stamps within one
// second are equal; Aside tells them apart with a counter.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Depth of the deepest nesting of arrays and objects, counted without parsing
// (strings skipped), so a hostile text is refused before any recursion.
bool DeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // Stops at the first bracket past the limit: with limit 1, [[1]] is refused at its second
      // bracket.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') --depth;
  }
  return false;
}

template <typename J>
bool Parse(const std::string& text, const std::string& source, J& out, std::string& error) {
  if (DeeperThan(text, kMaxJsonDepth)) {
    error = source + ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // parse throws before the assignment happens, so out keeps its old value when the text is
    // invalid.
    out = J::parse(text);
    return true;
  } catch (const typename J::parse_error& e) {
    // The library's message quotes what it read: give the position only.
    error = source + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
  } catch (const std::exception&) {
    error = source + ": not valid JSON";
  }
  return false;
}

// Moves (or copies) `file` to a free name; renameat2 with RENAME_NOREPLACE
// and link() never replace what is there.
std::string Aside(const std::string& file, const std::string& tag, bool copy, std::string* error) {
  std::string base = file + "." + tag + "-" + Stamp();
  for (int n = 0; n < 1000; ++n) {
    // The first try has no number, then -1 up to -999 follow while names are taken; any other
    // error ends the search.
    std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    if (!copy) {
      if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
      if (errno == EEXIST) continue;
      SetError(error, "cannot move " + file + " to " + name + ": " + Errno());
      return "";
    }
    std::string bytes, why;
    if (!ReadFile(file, bytes, &why)) {
      SetError(error, "cannot read " + file + ": " + why);
      return "";
    }
    // O_EXCL makes the open fail with EEXIST when the name is taken, so the copy never overwrites.
    // Mode 0600 limits the copy to its owner.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      SetError(error, "cannot create " + name + ": " + Errno());
      return "";
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; its own failure counts as well.
    ok = ::close(fd) == 0 && ok;
    if (ok) return name;
    SetError(error, "cannot write " + name + ": " + Errno());
    ::unlink(name.c_str());
    return "";
  }
  SetError(error, "no free name beside " + file);
  return "";
}
}  // namespace

bool ReadFile(const std::string& file, std::string& out, std::string* error) {
  // O_NONBLOCK: a named pipe planted at the path fails the regular-file check
  // below instead of blocking the open; regular files ignore the flag.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetError(error, errno == ENOENT ? std::string("not found") : Errno());
    return false;
  }
  struct stat st{};
  // Checks the opened descriptor, not the path, so the file examined is the very one that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    ::close(fd);
    return false;
  }
  std::string data;
  // The size is a hint for the allocation; the loop reads until end of file, so a file that grows
  // meanwhile still fits.
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, Errno());
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // Assigned after a complete read, so a failure leaves out unchanged.
  out = std::move(data);
  return true;
}

bool WriteFileAtomic(const std::string& file, const std::string& contents, std::string* error,
                     const WriteHook& hook) {
  fs::path target(file);
  std::error_code ec;
  // An error here is not reported on its own: if the folder is missing, mkstemp fails next and
  // gives the message.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // mkstemp replaces the X characters in place, so tmp then holds the real name.
  std::string tmp = file + ".tmp-XXXXXX";
  // mkstemp creates the file exclusively (O_EXCL): a link planted at a
  // guessed name is never followed.
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    SetError(error, "cannot create a temporary file beside " + file + ": " + Errno());
    return false;
  }
  // With a hook the contents go out in two parts and the hook runs between them: 5 bytes are
  // written as 2, then 3.
  size_t half = hook ? contents.size() / 2 : contents.size();
  bool ok = WriteAll(fd, contents.data(), half);
  if (hook) {
    hook(half, contents.size());
    ok = ok && WriteAll(fd, contents.data() + half, contents.size() - half);
  }
  // mkstemp creates the file with mode 0600; this lets other users read the result.
  ok = ok && ::fchmod(fd, 0644) == 0;
  // Flushed before the rename: otherwise a crash could leave the final name on data that never
  // reached the disk.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // The rename is not tried after a failed step, so the old file stays as it was.
  if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
    SetError(error, "cannot write " + file + ": " + Errno());
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::string SetAsideFile(const std::string& file, const std::string& tag, std::string* error) {
  return Aside(file, tag, false, error);
}

std::string CopyAsideFile(const std::string& file, const std::string& tag, std::string* error) {
  return Aside(file, tag, true, error);
}

bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::json& out, std::string& error) {
  return Parse(text, source, out, error);
}
bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::ordered_json& out,
                   std::string& error) {
  return Parse(text, source, out, error);
}

std::string DumpJsonText(const nlohmann::json& value, int indent) {
  // The replace handler turns invalid UTF-8 into the replacement character, where the default
  // would throw. The false argument keeps non-ASCII text unescaped.
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string DumpJsonText(const nlohmann::ordered_json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
