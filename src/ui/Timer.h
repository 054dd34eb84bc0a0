// One-shot timers of the UI: a callback after so many seconds of game time, run in the loop's
// timers phase (engine::Loop::AddTimer). Main thread only; needs engine::Loop::Main().
#pragma once

#include <cstdint>
#include <functional>

namespace ui::Timers {

using Id = std::uint64_t;
Id CallLater(double seconds, std::function<void()> callback);
// False when the timer has already fired or was cancelled.
bool Cancel(Id id);
bool Pending(Id id);

}  // namespace ui::Timers
