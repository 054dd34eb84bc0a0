// UTF-8 one character at a time, encoding, and the repair of invalid text.
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Utf8, InvalidSequencesBecomeOneReplacementPerMaximalPrefix) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"\xE9\x87\x91", "\xE9\x87\x91"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE9\x87", "\xEF\xBF\xBD"},                              // cut short: one replacement
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // a real replacement character stays one
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::ToValid(c.in), c.out) << c.in;
}

TEST(Utf8, NextReadsCodePointsAndEncodeWritesThemBack) {
  std::string text = "a金\xF0\x9F\x98\x80\xFFz";
  std::vector<char32_t> got;
  for (std::size_t i = 0; i < text.size();) got.push_back(Utf8::Next(text, i));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'金', 0x1F600, Utf8::kReplacement, U'z'}));
  std::string back;
  for (char32_t cp : got) back += Utf8::Encode(cp);
  EXPECT_EQ(back, "a金\xF0\x9F\x98\x80\xEF\xBF\xBDz");
  EXPECT_EQ(Utf8::Encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8::Encode(0x110000), "\xEF\xBF\xBD");
}
