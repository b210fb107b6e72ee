#pragma once
// Whole-file reads, atomic writes, setting damaged files aside and JSON text
// read and written safely. Every store of the game and of the stand-ins goes
// through these, so a crash, a planted link or a damaged file never costs
// saved data.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// Reads a whole regular file. False when it cannot be read; `error` (when
// given) then says why: "not found", "is a directory", "is not a regular
// file" or the system's reason ("Permission denied").
bool ReadFile(const std::string& file, std::string& out, std::string* error = nullptr);

// Called between the two halves of an atomic write (tests stop a process there).
using WriteHook = std::function<void(size_t written, size_t total)>;

// Writes a file atomically: a uniquely named temporary file beside it, made
// exclusively (never through a planted link), flushed, then renamed over the
// target (a link at the target is replaced, not followed). False (nothing
// changed) on failure; `error` says why.
bool WriteFileAtomic(const std::string& file, const std::string& contents, std::string* error = nullptr,
                     const WriteHook& hook = {});

// Moves a file aside under a name of its own, "<file>.<tag>-<UTC stamp>[-n]",
// never replacing an existing file. Returns the new name, or "" when the
// file could not be moved (it is then left where it was; `error` says why).
std::string SetAsideFile(const std::string& file, const std::string& tag, std::string* error = nullptr);
// Like SetAsideFile, but copies: the file stays in place.
std::string CopyAsideFile(const std::string& file, const std::string& tag, std::string* error = nullptr);

// The deepest nesting a JSON text read from a file or the network may have.
inline constexpr int kMaxJsonDepth = 64;

// Parses JSON text from `source` (a file name or URL, for the error). Texts
// nested deeper than kMaxJsonDepth are refused. On failure returns false and
// sets `error` to a message naming the source and the byte position, never
// quoting the text (files may hold keys and ids).
bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::json& out, std::string& error);
bool ParseJsonText(const std::string& text, const std::string& source, nlohmann::ordered_json& out,
                   std::string& error);

// Writes JSON text; invalid UTF-8 in strings is replaced (U+FFFD), so a bad
// value never stops a save.
std::string DumpJsonText(const nlohmann::json& value, int indent = -1);
std::string DumpJsonText(const nlohmann::ordered_json& value, int indent = -1);

}  // namespace engine
