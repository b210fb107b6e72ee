#pragma once
// File helpers shared by the stand-ins.
#include <string>

namespace platform {

// Writes text to a temporary file beside path, flushes it and renames it over
// path, so a crash never leaves a half-written file. False (and an error
// logged) on failure.
bool WriteFileAtomically(const std::string& path, const std::string& text);
// Reads the whole file into out; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Identifiers made once per install (random, kept in "<data folder>/vendor-ids.json"):
// the analytics instance ids, the messaging token, the attribution device id,
// the Android secure id and the advertising id when the services file gives none.
std::string InstallId(const std::string& name, int hexDigits);
// Forgets an install id, so the next InstallId call makes a new one.
void ForgetInstallId(const std::string& name);

}  // namespace platform
