// UTF-8 for every layer: one character at a time, and the repair of text that is not valid.
// Invalid input (overlong forms, surrogates, code points above U+10FFFF, cut-off sequences) never
// fails: each maximal invalid prefix reads as one U+FFFD, as the Unicode standard recommends.
#pragma once

#include <string>
#include <string_view>

namespace engine::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The character that starts at byte i of s; i moves past it. i must be below s.size().
char32_t Next(std::string_view s, std::size_t& i);
// The UTF-8 bytes of one code point (U+FFFD for a surrogate or a value above U+10FFFF).
std::string Encode(char32_t codePoint);
// s with every invalid sequence replaced by U+FFFD.
std::string ToValid(std::string_view s);

}  // namespace engine::Utf8
