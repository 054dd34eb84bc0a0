// Arithmetic on the game's 32-bit counters (coins, dice, cards, laps, the lap table's runs): a
// sum or product past the type's range stops at its limit instead of wrapping, so a huge reward or
// a stored value near the limit never turns a count negative (or a negative one positive). In the
// game's ordinary ranges these are the plain operators, so play is unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Saturating {

constexpr std::int32_t Clamp(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
  return Clamp(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return Clamp(static_cast<std::int64_t>(a) - b);
}

constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
  return Clamp(static_cast<std::int64_t>(a) * b);
}

}  // namespace Saturating
