// UTF-8 decoding, encoding and repair (see Utf8.h).
#include "engine/Utf8.h"

#include <cstdint>

namespace engine::Utf8 {

char32_t Next(std::string_view s, std::size_t& i) {
  auto b = static_cast<std::uint8_t>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  // Continuation count and the allowed range of the first continuation byte (this excludes
  // overlong forms, surrogates and code points above U+10FFFF).
  int need = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2, cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3, cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  }
  int k = 1;
  // k counts the bytes accepted so far, lead byte included, and the size test ends a cut-off
  // sequence early. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC and k ends at 3.
  for (; k <= need && i + k < s.size(); ++k) {
    auto c = static_cast<std::uint8_t>(s[i + k]);
    if (c < lo || c > hi) break;
    cp = (cp << 6) | (c & 0x3F);
    // Only the first continuation byte can have a narrowed range; later ones may be anything from
    // 80 to BF.
    lo = 0x80, hi = 0xBF;
  }
  if (need > 0 && k == need + 1) {
    i += need + 1;
    return cp;
  }
  // The byte that broke the sequence is not consumed: E2 82 41 moves i by 2, and the next call
  // returns 'A'. A byte that cannot lead a sequence leaves need at 0 and is skipped alone, so i
  // advances on every call.
  i += need > 0 ? k : 1;
  return kReplacement;
}

std::string Encode(char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string ToValid(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t start = i;
    char32_t cp = Next(s, i);
    // A U+FFFD already in the text decodes to the same value as an error, so the source bytes tell
    // the two apart.
    if (cp == kReplacement && s.substr(start, i - start) != "\xEF\xBF\xBD")
      out += Encode(kReplacement);
    else
      out.append(s.substr(start, i - start));
  }
  return out;
}

}  // namespace engine::Utf8
