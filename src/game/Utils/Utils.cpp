// Time helpers (see Utils.h).
#include "Utils/Utils.h"

#include "engine/UtcClock.h"

std::int64_t Utils::ConvertDateTimeTicks(std::chrono::system_clock::time_point) {
  return engine::UtcClock::NowSeconds();
}

int Utils::CompareTime(std::int64_t timestamp1, std::int64_t timestamp2) {
  // Compared rather than subtracted: the difference of two distant 64-bit stamps could overflow or
  // not fit an int.
  return timestamp1 < timestamp2 ? -1 : timestamp1 > timestamp2 ? 1 : 0;
}
