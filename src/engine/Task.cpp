// Failure bookkeeping of tasks and the one-shot Completion.
#include "engine/Task.h"

#include <stdexcept>

namespace engine {

// Turns the exception that ends a coroutine into a state and a log text, and ties a Completion to
// the loop by its park key, which is either released by Fire or cancelled on destruction.
std::string DescribeFailure(const std::exception_ptr& error) {
  if (!error) return "no failure";
  try {
    std::rethrow_exception(error);
  } catch (const TaskCancelled&) {
    return "cancelled";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

namespace detail {

void PromiseBase::unhandled_exception() noexcept {
  error = std::current_exception();
  try {
    // Rethrown only to learn its type: TaskCancelled becomes Cancelled, which ReportDetached does
    // not log.
    std::rethrow_exception(error);
  } catch (const TaskCancelled&) {
    state = TaskState::Cancelled;
  } catch (...) {
    state = TaskState::Failed;
  }
}

void PromiseBase::ReportDetached() const {
  if (state == TaskState::Failed) Log::Error("task failed: " + DescribeFailure(error));
}

}  // namespace detail

Completion::Completion() : key_(Loop::Main().NewParkKey()) {}

Completion::~Completion() {
  if (fired_) return;
  if (Loop* loop = Loop::MainOrNull()) loop->CancelParked(key_);
}

void Completion::Fire() {
  if (fired_) return;
  // Set before Release, so that an await made from here on no longer parks on the key.
  fired_ = true;
  Loop::Main().Release(key_);
}

}  // namespace engine
