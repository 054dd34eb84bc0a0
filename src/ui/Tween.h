// Tweens: a widget's position, scale or alpha (or any float) moved to a value over a duration,
// with an easing, repeats, reversal at each end (yoyo) and completion callbacks.
//
// Tweens are evaluated at the game time elapsed since they were made (so a tween of 0.3 s is at its
// end 0.3 s later): in the loop's tween phase (engine::HookPhase::Tweens) at the end of every
// frame, and before every event the loop runs, so an event sees every tween at its own time. The
// tweens are one event source of the loop: each tween's end is an event, so a tween completes at
// exactly its end time, in order with the waits and timers due around it, and its completion
// callbacks run then. While any tween runs, the wall clock and the frame-stepped virtual clock
// step frame by frame; the event-jumping virtual clock jumps from tween end to tween end.
// A tween starts from the widget's value at the moment it is made.
//
// A tween that only moves its widget's position, scale or alpha (the Tween* functions below,
// without OnUpdate) leaves the values it works out waiting on the widget, and they are put on
// when the widget's position, scale or alpha is next read or written (ui/Widget.h), in the order
// the tweens were made: every reader sees exactly what evaluating at every event would have
// shown, and a flying icon nobody looks at between its start and its end (a headless session
// draws nothing) is moved only when it ends. Tween::Applied counts the values put on.
//
// A tween belongs to its widget and the window the widget is shown in: once the widget has been
// on the UI root, the tween stops (Killed) when it is no longer there: its window was hidden or
// closed, or the widget was taken off the root. A tween started on a widget that is not shown yet
// (a view's elements, made before its window is shown) runs and is held to this from the first
// update that finds the widget on the root.
//
// Life of a tween: Running -> Completed (all cycles done, OnComplete called) or Killed (Kill, its
// widget is gone, or its widget left the UI root; OnComplete not called). Done() is fired in both
// cases, so a coroutine can `co_await tween->Done()`. Repeat -1 runs forever. The running tweens
// belong to the session's ui::Context (ui/Context.h), whose end kills them. Main thread only;
// needs engine::Loop::Main().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/Task.h"
#include "ui/Widget.h"

namespace ui {

class TweenManager;

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, SineInOut, BackIn, BackOut };
// The easing of a tween that chooses none.
inline constexpr Ease kDefaultEase = Ease::QuadOut;
// Eased progress of a linear progress t in 0 .. 1 (back easings leave 0 .. 1 on the way).
float Evaluate(Ease ease, float t);

enum class TweenState { Running, Completed, Killed };

// The floats one tween moves, held in the tween itself: a tween is made for every flight of an
// icon, and three heap blocks for its values would cost more than the tween. Aborts with a
// message on more than kMax values (a programming error).
class TweenValues {
 public:
  static constexpr std::size_t kMax = 3;  // a scale and an alpha together
  TweenValues() = default;
  TweenValues(std::initializer_list<float> values);
  std::size_t size() const { return size_; }
  float* data() { return values_.data(); }
  const float* data() const { return values_.data(); }
  float& operator[](std::size_t i) { return values_[i]; }
  float operator[](std::size_t i) const { return values_[i]; }

 private:
  std::array<float, kMax> values_{};
  std::size_t size_ = 0;
};

class Tween {
 public:
  // Puts the values on the target, and only that: the target is null for a tween of nobody's,
  // and the call is skipped when a target the tween had is gone.
  using Apply = std::function<void(Widget* target, const float* values)>;
  Tween(std::weak_ptr<Widget> target, TweenValues from, TweenValues to, double duration,
        Apply apply);
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  // times: extra cycles after the first (-1 = without end); yoyo: every other cycle runs back.
  Tween& SetRepeat(int times, bool yoyo = false);
  Tween& SetDelay(double seconds);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  TweenState State() const { return state_; }
  bool Running() const { return state_ == TweenState::Running; }
  // Stops the tween; with complete = true it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  // Stops the tween (Killed, OnComplete not called) with its values back where it started them:
  // how a loop is switched off so that its widget rests, and a later loop starts from rest.
  void Rewind();
  // Fired when the tween completes or is killed.
  engine::Completion& Done();
  const Widget* Target() const { return LiveTarget(); }
  // The game time (micros) at which the last cycle ends; false for a tween without end.
  bool EndMicros(std::int64_t& end) const;
  // Orders tweens ending at the same time among themselves and the loop's waits.
  std::uint64_t Order() const { return order_; }
  // How many times tweens of this process put their values on (a widget, or a float's callback).
  static std::uint64_t Applied();
  // Made by the Tween* functions of a widget: Apply only sets the widget's position, scale or
  // alpha, so its values may wait until the widget is read.
  struct PlainSetter {};
  Tween(const std::shared_ptr<Widget>& target, TweenValues from, TweenValues to, double duration,
        Apply apply, PlainSetter);

 private:
  friend class Widget;
  friend class TweenManager;
  // Used by the tween phase and the loop's events (TweenManager): brings the tween to game time
  // `nowMicros`. With mayComplete false a tween at its end shows its end value but stays running
  // (its end is an event of its own). Defined in Tween.cpp, beside its only callers, and inlined
  // there: the passes over every running tween call it before every event.
  inline void Update(std::int64_t nowMicros, bool mayComplete = true);
  // alive: what target points to, or null when it has none or it is gone.
  Tween(std::weak_ptr<Widget> target, Widget* alive, TweenValues from, TweenValues to,
        double duration, Apply apply);
  // target: the target, alive, or null for a tween of nobody's or one whose target is gone.
  void ApplyAt(double elapsed, Widget* target);
  // ApplyAt on the target if it is still there.
  void ApplyAt(double elapsed);
  // ApplyAt without the other tweens' values: the values at cycle time t put on the target.
  void Put(double t, Widget* target);
  // The target while it lives (Apply only sets values, so nothing drops it while it is used);
  // null for a tween of nobody's and once the target is gone. Reading it takes no hold of the
  // widget: tweens are evaluated before every event of the loop.
  Widget* LiveTarget() const { return hasTarget_ && !target_.expired() ? rawTarget_ : nullptr; }
  void Finish(TweenState state);

  // False when the tween must stop now: its widget is gone, or it was shown and is not any more.
  // widget: the locked target (null when the tween has none).
  bool TargetStillShown(const Widget* widget);
  // Works out endMicros_ again; the end is read for every tween at every event, so it is kept.
  void RecomputeEnd();
  // The values at game time `micros`: left waiting on the widget when they may wait, else put on.
  void Show(std::int64_t micros, Widget* target);
  // Where in its cycles the tween is at game time `micros`, as ApplyAt takes it.
  double CycleTime(std::int64_t micros) const;
  // CycleTime of the values waiting.
  double WaitingTime() const;
  // The widget's waiting values put on, this tween's and the others', in the tweens' order.
  void SettleTarget();
  // What this tween left waiting is dropped (the value that goes on now replaces it).
  void StopWaiting();
  // Its values wait on a widget that was on the UI root when it was last updated.
  bool QuietlyWaiting() const { return waiting_ && targetShown_; }
  bool EndsBy(std::int64_t micros) const { return repeat_ >= 0 && endMicros_ <= micros; }

  TweenManager* manager_ = nullptr;  // the one running it (till it stops), told of end changes
  std::weak_ptr<Widget> target_;
  Widget* rawTarget_;  // what target_ points to
  bool hasTarget_;
  bool targetShown_ = false;  // the widget was seen on the UI root
  // Widget::TreeChanges when TargetStillShown last looked: while the tree stays as it was, the
  // answer does too.
  std::uint64_t treeSeen_ = ~std::uint64_t{0};
  // Widget::TreeRemovals when the widget was last seen on the root: while nothing was taken off
  // anywhere, it is still there.
  std::uint64_t removalsSeen_ = 0;
  TweenValues from_, to_, now_;
  double duration_, delay_ = 0;
  std::int64_t startMicros_ = 0;
  std::uint64_t order_ = 0;
  std::int64_t endMicros_ = 0;  // EndMicros when repeat_ >= 0
  Apply apply_;
  Ease ease_ = kDefaultEase;
  int repeat_ = 0;
  bool yoyo_ = false;
  TweenState state_ = TweenState::Running;
  bool mayWait_ = false;  // Apply is a plain setter and no OnUpdate runs
  bool waiting_ = false;  // the values at waitingMicros_ (or later, WaitingTime) are not on yet
  std::int64_t waitingMicros_ = 0;
  std::function<void()> onUpdate_, onComplete_;
  std::unique_ptr<engine::Completion> done_;
};

using TweenPtr = std::shared_ptr<Tween>;

TweenPtr TweenMove(const std::shared_ptr<Widget>& widget, Vec2 to, double duration);
TweenPtr TweenMoveX(const std::shared_ptr<Widget>& widget, float to, double duration);
TweenPtr TweenMoveY(const std::shared_ptr<Widget>& widget, float to, double duration);
TweenPtr TweenScale(const std::shared_ptr<Widget>& widget, Vec2 to, double duration);
TweenPtr TweenFade(const std::shared_ptr<Widget>& widget, float to, double duration);
// Scale and alpha in one tween, so that a pulse of both (SetRepeat(-1, true)) stays in step.
TweenPtr TweenScaleFade(const std::shared_ptr<Widget>& widget, Vec2 scale, float alpha,
                        double duration);
// Position and alpha in one tween: a flying icon that moves and fades over the same time is one
// tween, and one end, instead of two.
TweenPtr TweenMoveFade(const std::shared_ptr<Widget>& widget, Vec2 to, float alpha,
                       double duration);
// A float of nobody's: onValue gets each new value.
TweenPtr TweenFloat(float from, float to, double duration, std::function<void(float)> onValue);

namespace Tweens {
// Kills every running tween of a widget (completing them first when asked).
void KillFor(const Widget& widget, bool complete = false);
bool IsTweening(const Widget& widget);
std::size_t RunningCount();
// Brings every tween to the loop's game time (the tween phase calls this).
void StepAll();
}  // namespace Tweens

}  // namespace ui
