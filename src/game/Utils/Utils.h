// Time helpers of the game: the time stamp that goes into the exchange code, and a comparison of
// two time stamps. A time stamp is whole seconds since 1970-01-01 00:00:00 UTC.
#pragma once

#include <chrono>
#include <cstdint>

class Utils {
 public:
  // The current time stamp. The argument is accepted and not used: callers pass the local time
  // they have at hand, but the stamp is always the UTC clock's.
  static std::int64_t ConvertDateTimeTicks(std::chrono::system_clock::time_point time);
  // -1, 0 or 1 as timestamp1 is earlier than, equal to or later than timestamp2.
  static int CompareTime(std::int64_t timestamp1, std::int64_t timestamp2);
};
