#pragma once
// File helpers shared by the stand-ins.
#include <string>

namespace platform {

// Identifiers made once per install (random, kept in "<data folder>/vendor-ids.json"):
// the analytics instance ids, the messaging token, the attribution device id,
// the Android secure id and the advertising id when the services file gives none.
std::string InstallId(const std::string& name, int hexDigits);
// Forgets an install id, so the next InstallId call makes a new one.
void ForgetInstallId(const std::string& name);

}  // namespace platform
