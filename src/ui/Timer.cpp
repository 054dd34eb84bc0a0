// One-shot UI timers on the engine loop's game clock.
#include "ui/Timer.h"

#include "engine/Loop.h"
#include "ui/Widget.h"

namespace ui::Timers {

Id CallLater(double seconds, std::function<void()> callback) {
  return engine::Loop::Main().AddTimer(engine::TimeKind::Game, seconds, std::move(callback));
}

Id CallLater(const std::shared_ptr<Widget>& owner, double seconds, std::function<void()> callback) {
  std::weak_ptr<Widget> weak = owner;
  // Sampled now: an owner off the root at this point gets its callback on or off it, if still
  // alive. A null owner leaves the weak pointer empty, so its callback never runs.
  bool shown = owner && owner->OnRoot();
  return CallLater(seconds, [weak, shown, callback = std::move(callback)] {
    std::shared_ptr<Widget> widget = weak.lock();
    if (!widget || (shown && !widget->OnRoot())) return;
    callback();
  });
}

bool Cancel(Id id) {
  // With no main loop there is nothing to cancel, and the answer is false.
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop && loop->CancelTimer(id);
}

bool Pending(Id id) {
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop && loop->TimerPending(id);
}

}  // namespace ui::Timers
