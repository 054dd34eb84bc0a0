// The time stamp of the exchange code and the comparison of time stamps.
#include "Utils/Utils.h"

#include <gtest/gtest.h>

#include "engine/UtcClock.h"

// Pins the UTC clock to a fixed second to show that the conversion ignores its argument, and
// checks that CompareTime returns just -1, 0 or 1.
TEST(Utils, ConvertDateTimeTicksIsTheUtcClockWhateverTheArgument) {
  engine::UtcClock::SetSource([] { return std::int64_t{1704067200}; });  // 2024-01-01 00:00 UTC
  EXPECT_EQ(Utils::ConvertDateTimeTicks(std::chrono::system_clock::time_point{}), 1704067200);
  EXPECT_EQ(Utils::ConvertDateTimeTicks(std::chrono::system_clock::now()), 1704067200);
  // The source is static state, so it is taken out again before other tests run.
  engine::UtcClock::SetSource(nullptr);
}

TEST(Utils, CompareTime) {
  struct Case {
    std::int64_t a, b;
    int expected;
  } cases[] = {{100, 200, -1}, {200, 200, 0}, {300, 200, 1}, {-5, 0, -1}, {INT64_MAX, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Utils::CompareTime(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
