#pragma once
// Download caches under the data folder (pictures, content bundles). A cache
// folder is used only when neither it nor any folder between it and the data
// folder is a symbolic link and it resolves inside the data folder; files are
// written through a temporary file that is created exclusively (never an
// existing file or a planted link) and renamed over the target, and read only
// when they are regular files, not links.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class CacheFiles {
 public:
  // persistent data folder + "/" + `relative`, created when missing. Empty
  // (and `error` set) when the path would leave the data folder or passes
  // through a link.
  static std::optional<std::filesystem::path> Folder(const std::string& relative, std::string* error = nullptr);
  // Writes `bytes` to `folder`/`name` atomically. `name` is one plain file
  // name (no separators, not "." or ".."). False, the target unchanged, on
  // failure.
  static bool Write(const std::filesystem::path& folder, const std::string& name, std::string_view bytes,
                    std::string* error = nullptr);
  // The bytes of `folder`/`name` when it is a regular file of at most
  // `maxBytes`; empty when it is missing, a link, another kind of file or too
  // large (`error` tells which, empty when the file is simply missing).
  static std::optional<std::string> Read(const std::filesystem::path& folder, const std::string& name,
                                         uint64_t maxBytes, std::string* error = nullptr);
  // Whether `folder`/`name` is a regular file (a link is not).
  static bool IsFile(const std::filesystem::path& folder, const std::string& name);
  // Removes `folder`/`name` (a file or a link, never what a link points to).
  static void Remove(const std::filesystem::path& folder, const std::string& name);
  // True for one plain file or folder name.
  static bool IsPlainName(std::string_view name);
};

}  // namespace game
