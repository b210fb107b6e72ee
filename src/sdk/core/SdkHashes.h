#pragma once
// Digests the SDK names files and devices by, as lower-case hexadecimal text.
#include <string>

namespace sdk {

// MD5 of the bytes: 32 hexadecimal digits.
std::string Md5Hex(const std::string &bytes);
// SHA-256 of the bytes: 64 hexadecimal digits.
std::string Sha256Hex(const std::string &bytes);

} // namespace sdk
