// Coroutines of the main loop: Task<T> and the things a task can wait for.
//
// A Task starts at once and runs until its first wait; the loop resumes it when the wait is due,
// always on the main thread. Awaiting a Task waits for its result (or rethrows its failure).
// Dropping a Task that has not finished detaches it: it runs on by itself, and when it fails the
// failure is written to the error log. A cancelled wait (its host behaviour was destroyed, or the
// loop ended) throws TaskCancelled inside the coroutine, which unwinds it quietly.
//
// The waits:
//   co_await Delay{ms}             real time, resumes in the timers phase (async operations)
//   co_await NextFrame{}           the routines phase of the next frame
//   co_await WaitSeconds{s}        game time (scaled, stops while paused), routines phase
//   co_await WaitRealSeconds{s}    real time, routines phase
//   co_await completion            a one-shot Completion fired by a tween, a timer or a callback
//
// Life of a task: Running -> Finished | Failed | Cancelled (TaskState).
// Main thread only.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Loop.h"

namespace engine {

// Thrown inside a coroutine whose wait was cancelled. Deliberately not a std::exception, so that
// game code catching std::exception to log a failure lets cancellation through.
struct TaskCancelled {};

enum class TaskState { Running, Finished, Failed, Cancelled };

// The text of a failure, for the log.
std::string DescribeFailure(const std::exception_ptr& error);

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  TaskState state = TaskState::Running;
  bool detached = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept;
  // Called when a detached task ends: logs a failure.
  void ReportDetached() const;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.state == TaskState::Running) p.state = TaskState::Finished;
      if (p.detached) {
        p.ReportDetached();
        h.destroy();
        return std::noop_coroutine();
      }
      if (p.continuation) return p.continuation;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseBase {
    std::optional<T> value;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    template <class U>
    void return_value(U&& v) {
      value.emplace(std::forward<U>(v));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  TaskState State() const { return h_ ? h_.promise().state : TaskState::Finished; }
  bool Done() const { return State() != TaskState::Running; }
  // Lets the task run on by itself; its failure goes to the log.
  void Detach() { Release(); }
  // The result of a finished task (rethrows its failure).
  T Result() {
    auto& p = h_.promise();
    if (p.error) std::rethrow_exception(p.error);
    return std::move(*p.value);
  }

  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
  }
  T await_resume() { return Result(); }

 private:
  explicit Task(Handle h) : h_(h) {}
  void Release() {
    if (!h_) return;
    if (h_.done()) {
      h_.destroy();
    } else {
      h_.promise().detached = true;
      h_.promise().continuation = {};
    }
    h_ = {};
  }
  Handle h_;
};

template <>
class [[nodiscard]] Task<void> {
 public:
  struct promise_type : detail::PromiseBase {
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    void return_void() {}
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  TaskState State() const { return h_ ? h_.promise().state : TaskState::Finished; }
  bool Done() const { return State() != TaskState::Running; }
  void Detach() { Release(); }
  void Result() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
  }
  void await_resume() { Result(); }

 private:
  explicit Task(Handle h) : h_(h) {}
  void Release() {
    if (!h_) return;
    if (h_.done()) {
      h_.destroy();
    } else {
      h_.promise().detached = true;
      h_.promise().continuation = {};
    }
    h_ = {};
  }
  Handle h_;
};

// Shared part of the timed waits.
class TimedWait {
 public:
  TimedWait(Loop::WaitPhase phase, TimeKind kind, double seconds)
      : phase_(phase), kind_(kind), micros_(static_cast<std::int64_t>(seconds * 1e6 + 0.5)) {}
  bool await_ready() noexcept {
    if (Loop::Main().CancelsNow()) state_.cancelled = true;
    return state_.cancelled;
  }
  void await_suspend(std::coroutine_handle<> h) {
    Loop& loop = Loop::Main();
    loop.WaitUntil(phase_, kind_, loop.NowMicros(kind_) + micros_, h, &state_);
  }
  void await_resume() const {
    if (state_.cancelled) throw TaskCancelled{};
  }

 private:
  Loop::WaitPhase phase_;
  TimeKind kind_;
  std::int64_t micros_;
  WaitState state_;
};

// A wait of so many milliseconds of real time; Delay{0} still yields to the loop once.
struct Delay : TimedWait {
  explicit Delay(int milliseconds)
      : TimedWait(Loop::WaitPhase::Timers, TimeKind::Real, milliseconds / 1000.0) {}
};
struct WaitSeconds : TimedWait {
  explicit WaitSeconds(double seconds)
      : TimedWait(Loop::WaitPhase::Routines, TimeKind::Game, seconds) {}
};
struct WaitRealSeconds : TimedWait {
  explicit WaitRealSeconds(double seconds)
      : TimedWait(Loop::WaitPhase::Routines, TimeKind::Real, seconds) {}
};

class NextFrame {
 public:
  bool await_ready() noexcept {
    if (Loop::Main().CancelsNow()) state_.cancelled = true;
    return state_.cancelled;
  }
  void await_suspend(std::coroutine_handle<> h) { Loop::Main().WaitNextFrame(h, &state_); }
  void await_resume() const {
    if (state_.cancelled) throw TaskCancelled{};
  }

 private:
  WaitState state_;
};

// A one-shot signal that any number of coroutines can wait for. Waiters resume in the timers
// phase after Fire(); awaiting a fired Completion does not wait. Destroying an unfired Completion
// cancels its waiters.
class Completion {
 public:
  Completion();
  ~Completion();
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;

  void Fire();
  bool Fired() const { return fired_; }

  class Awaiter {
   public:
    explicit Awaiter(Completion& c) : c_(c) {}
    bool await_ready() noexcept {
      if (c_.fired_) return true;
      if (Loop::Main().CancelsNow()) state_.cancelled = true;
      return state_.cancelled;
    }
    void await_suspend(std::coroutine_handle<> h) { Loop::Main().Park(c_.key_, h, &state_); }
    void await_resume() const {
      if (state_.cancelled) throw TaskCancelled{};
    }

   private:
    Completion& c_;
    WaitState state_;
  };
  Awaiter operator co_await() { return Awaiter(*this); }

 private:
  std::uint64_t key_;
  bool fired_ = false;
};

}  // namespace engine
