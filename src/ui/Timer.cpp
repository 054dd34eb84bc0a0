// One-shot UI timers on the engine loop's game clock.
#include "ui/Timer.h"

#include "engine/Loop.h"

namespace ui::Timers {

Id CallLater(double seconds, std::function<void()> callback) {
  return engine::Loop::Main().AddTimer(engine::TimeKind::Game, seconds, std::move(callback));
}

bool Cancel(Id id) {
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop && loop->CancelTimer(id);
}

bool Pending(Id id) {
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop && loop->TimerPending(id);
}

}  // namespace ui::Timers
