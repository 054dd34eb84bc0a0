// Random identifiers on the browser's random source (see uuid.h).
#include "uuid/uuid.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void uuid_generate_random(uuid_t id) {
  if (getentropy(id, sizeof(uuid_t)) != 0) {
    std::fputs("rollgame: the browser gives no random numbers (crypto.getRandomValues)\n", stderr);
    std::abort();
  }
  // The two masks fix 6 of the 128 bits; a byte 6 drawn as 0xAB becomes 0x4B.
  id[6] = static_cast<unsigned char>((id[6] & 0x0f) | 0x40);  // version 4: random
  id[8] = static_cast<unsigned char>((id[8] & 0x3f) | 0x80);  // the standard's variant
}

void uuid_unparse_lower(const uuid_t id, char* out) {
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give the 8-4-4-4-12 layout; with the final zero, out needs room
    // for 37 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = digits[id[i] >> 4];
    *out++ = digits[id[i] & 0x0f];
  }
  *out = '\0';
}
