// One-shot timers of the UI: a callback after so many seconds of game time, run in the loop's
// timers phase (engine::Loop::AddTimer). A timer may belong to a widget, like a tween: it then
// does not fire once the widget is gone, nor when the widget was on the UI root when the timer
// was set and is no longer there (its window hidden or closed). Main thread only; needs
// engine::Loop::Main().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {
class Widget;
}

namespace ui::Timers {

using Id = std::uint64_t;
Id CallLater(double seconds, std::function<void()> callback);
// A timer of owner's (see above).
Id CallLater(const std::shared_ptr<Widget>& owner, double seconds, std::function<void()> callback);
// False when the timer has already fired or was cancelled.
bool Cancel(Id id);
bool Pending(Id id);

}  // namespace ui::Timers
