// The bounded JSON reader: every fault of a broken file comes back as a message with its line and
// column, and nesting beyond the limit is refused before the parser sees it.
#include "engine/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives valid JSON nested exactly depth deep: Nested(2) is "[[]]".
std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, ValidTextGivesTheValue) {
  engine::JsonParse parsed = engine::ParseJsonText(R"([{"Id": 1, "Name": "[{"}])");
  ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
  EXPECT_EQ((*parsed.value)[0]["Name"], "[{");
  EXPECT_TRUE(parsed.error.empty());
}

TEST(JsonText, EveryFaultNamesItsLineAndColumn) {
  // Lines and columns count from 1. In "  {"Id": 1e999}" the number starts at column 10, and text
  // that ends too early is reported one past its end: "[1, 2" has 5 characters, so column 6. With
  // a limit of 64 the bracket at column 65 is the first one too deep.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"[\n  {\"Id\": 1e999}\n]", "line 2, column 10: number overflow parsing '1e999'"},
      {"[1,\n-1e999]", "line 2, column 1: number overflow parsing '-1e999'"},
      {"[1, 2", "line 1, column 6: syntax error"},
      {"{\"a\" 1}", "line 1, column 6: syntax error"},
      {"", "line 1, column 1: syntax error"},
      {"[\"\xff\"]", "line 1, column 2: syntax error"},
      {Nested(engine::kMaxJsonDepth + 1),
       "line 1, column 65: arrays and objects nest deeper "
       "than 64 levels"},
      {"[" + std::string(100000, '{'), "line 1, column 65: arrays and objects nest deeper"},
  };
  for (const Case& c : cases) {
    engine::JsonParse parsed = engine::ParseJsonText(c.text);
    EXPECT_FALSE(parsed.value.has_value()) << c.expected;
    // Only the start is compared, so whatever the message says after the expected part may change
    // freely.
    EXPECT_EQ(parsed.error.rfind(c.expected, 0), 0u)
        << "expected a message starting '" << c.expected << "', got '" << parsed.error << "'";
  }
}

TEST(JsonText, NestingUpToTheLimitParsesAndBracketsInStringsDoNotCount) {
  EXPECT_TRUE(engine::ParseJsonText(Nested(engine::kMaxJsonDepth)).value.has_value());
  // The escaped quote stands between the two runs of brackets. A depth count that took it for the
  // end of the string would see 200 open braces and refuse the text.
  std::string quoted = "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]";
  engine::JsonParse parsed = engine::ParseJsonText(quoted);
  EXPECT_TRUE(parsed.value.has_value()) << parsed.error;
}

TEST(JsonText, ALowerLimitIsHonoured) {
  engine::JsonParse parsed = engine::ParseJsonText("[[[1]]]", 2);
  EXPECT_FALSE(parsed.value.has_value());
  EXPECT_NE(parsed.error.find("deeper than 2 levels"), std::string::npos) << parsed.error;
}

}  // namespace
