// Calendar time in UTC, as whole seconds since 1970-01-01 00:00:00 UTC. This is the one place that
// reads the system's calendar clock; a test can pin it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace engine::UtcClock {

std::int64_t NowSeconds();
// Replaces the clock (null: the system clock again).
void SetSource(std::function<std::int64_t()> source);

}  // namespace engine::UtcClock
