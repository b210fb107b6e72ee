#pragma once
// File helpers shared by the stand-ins.
#include <string>

namespace platform {

// Identifiers made once per install (random, kept in "<data folder>/vendor-ids.json"):
// the analytics instance ids, the messaging token, the attribution device id,
// the Android secure id and the advertising id when the services file gives none.
// A damaged or unreadable ids file is moved aside under a name of its own and
// new ids are made; one that cannot be moved is kept as it is (the ids made
// meanwhile last for the run).
std::string InstallId(const std::string& name, int hexDigits);
// Forgets an install id, so the next InstallId call makes a new one.
void ForgetInstallId(const std::string& name);

}  // namespace platform
