// The counters' arithmetic at and past the limits of its type.
#include "Utils/Saturating.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct Case {
  std::int32_t a, b;
  std::int32_t sum, difference, product;
};

// Rows mix exact results with clamped ones. kMin * -1 is 2147483648, one past kMax, so kMax is
// expected. 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits, a wrong result that looks
// harmless.
const Case kCases[] = {
    {2, 3, 5, -1, 6},
    {-7, 4, -3, -11, -28},
    {kMax, 1, kMax, kMax - 1, kMax},
    {kMax, kMax, kMax, 0, kMax},
    {kMin, -1, kMin, kMin + 1, kMax},
    {kMin, 1, kMin + 1, kMin, kMin},
    {kMin, kMin, kMin, 0, kMax},
    {kMax, kMin, -1, kMax, kMin},
    {0, kMin, kMin, kMax, 0},
    {65536, 65536, 131072, 0, kMax},
    {-65536, 65536, 0, -131072, kMin},
};

}  // namespace

TEST(Saturating, StopsAtTheLimitsOfTheType) {
  for (const Case& c : kCases) {
    // Names the operand pair in a failure, since every row shares the same three checks.
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(Saturating::Add(c.a, c.b), c.sum);
    EXPECT_EQ(Saturating::Sub(c.a, c.b), c.difference);
    EXPECT_EQ(Saturating::Mul(c.a, c.b), c.product);
  }
}
