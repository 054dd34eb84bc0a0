// The page's address parameters: what each asks for, and the reasons for bad values.
#include "PageParameters.h"

#include <gtest/gtest.h>

namespace {

TEST(PageParameters, ReadWhatTheAddressAsks) {
  struct Case {
    const char* query;
    int autoplay;
    std::optional<std::uint64_t> seed;
    bool trace;
  };
  const Case cases[] = {
      {"", 0, std::nullopt, false},
      {"?", 0, std::nullopt, false},
      {"?autoplay=200&seed=7&trace=1", 200, 7, true},
      {"autoplay=1&seed=0", 1, 0, false},
      {"?seed=18446744073709551615&autoplay=2147483647&trace=0", 2147483647,
       18446744073709551615ull, false},
      // Other parameters (a cache buster, a campaign tag) are left to whoever added them.
      {"?v=3&autoplay=5&utm=x&seed=1", 5, 1, false},
      // The game played, with its trace and a seed, as `rollgame play --seed S --trace F`.
      {"?trace=1", 0, std::nullopt, true},
      {"?seed=4&trace=1", 0, 4, true},
  };
  for (const Case& c : cases) {
    web::PageParameters p;
    std::string error;
    ASSERT_TRUE(web::ParsePageParameters(c.query, p, error)) << c.query << ": " << error;
    EXPECT_EQ(p.autoplay, c.autoplay) << c.query;
    EXPECT_EQ(p.seed, c.seed) << c.query;
    EXPECT_EQ(p.trace, c.trace) << c.query;
  }
}

TEST(PageParameters, BadValuesSayWhatTheyWant) {
  struct Case {
    const char* query;
    const char* reason;
  };
  const Case cases[] = {
      {"?autoplay=0", "autoplay wants a number of rolls from 1 to 2147483647, not '0'"},
      {"?autoplay=-3", "autoplay wants a number of rolls from 1 to 2147483647, not '-3'"},
      {"?autoplay=2147483648",
       "autoplay wants a number of rolls from 1 to 2147483647, not "
       "'2147483648'"},
      {"?autoplay=12x", "autoplay wants a number of rolls from 1 to 2147483647, not '12x'"},
      {"?autoplay", "autoplay wants a number of rolls from 1 to 2147483647, not ''"},
      {"?autoplay=5&seed=18446744073709551616",
       "seed wants a whole number from 0 to 2^64 - 1, not '18446744073709551616'"},
      {"?autoplay=5&seed=+1", "seed wants a whole number from 0 to 2^64 - 1, not '+1'"},
      {"?autoplay=5&trace=yes", "trace wants 1 or 0, not 'yes'"},
  };
  for (const Case& c : cases) {
    web::PageParameters p;
    std::string error;
    EXPECT_FALSE(web::ParsePageParameters(c.query, p, error)) << c.query;
    EXPECT_EQ(error, c.reason) << c.query;
  }
}

}  // namespace
