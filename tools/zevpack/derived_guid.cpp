/*
 * Turns a name into a GUID string deterministically: the first 16 bytes of its SHA-1 digest, with
 * version 5 and variant bits set, printed in uppercase hex inside braces.
 */
#include "tools/zevpack/derived_guid.h"

#include <gcrypt.h>

#include <array>
#include <cstdio>

namespace zevpack {

std::string DerivedGuid(std::string_view name) {
  // The static runs gcry_check_version once, which initialises libgcrypt before the first hash.
  static const bool ready = gcry_check_version(nullptr) != nullptr;
  (void)ready;
  std::array<unsigned char, 20> digest{};
  gcry_md_hash_buffer(GCRY_MD_SHA1, digest.data(), name.data(), name.size());
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x50);
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", digest[0],
                digest[1], digest[2], digest[3], digest[4], digest[5], digest[6], digest[7], digest[8],
                digest[9], digest[10], digest[11], digest[12], digest[13], digest[14], digest[15]);
  return text;
}

}  // namespace zevpack
