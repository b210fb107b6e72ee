/*
 * Hashes a byte string through OpenSSL's EVP interface and returns the digest as hexadecimal text,
 * the two public functions differing in the algorithm they pass to one helper.
 */
#include "sdk/core/SdkHashes.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace sdk {

namespace {
std::string Digest(const EVP_MD *md, const std::string &bytes) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                              &EVP_MD_CTX_free);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // EVP calls return 1 on success; the chain stops at the first failure, so out is never read
  // half-written.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out, &n) != 1)
    throw std::runtime_error("digest failed");
  static const char *hex = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    s += hex[out[i] >> 4];
    s += hex[out[i] & 15];
  }
  return s;
}
} // namespace

std::string Md5Hex(const std::string &bytes) {
  return Digest(EVP_md5(), bytes);
}
std::string Sha256Hex(const std::string &bytes) {
  return Digest(EVP_sha256(), bytes);
}

} // namespace sdk
