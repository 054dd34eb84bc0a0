// Tweens and the tween phase: easing curves, cycles with repeat and yoyo, and the list of running
// tweens that the loop's tween hook advances.
#include "ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "engine/Loop.h"
#include "ui/Context.h"
#include "ui/TweenManager.h"

namespace ui {
namespace {

// The overshoot of the back easings (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

std::uint64_t g_applied = 0;  // Tween::Applied

TweenManager& TheManager() {
  return *Context::Current().tweens;
}

TweenPtr Add(TweenPtr tween) {
  TweenManager& m = TheManager();
  m.Ensure();
  m.Add(tween);
  return tween;
}

// A tween of a widget's own position, scale or alpha.
TweenPtr Start(const std::shared_ptr<Widget>& target, TweenValues from, TweenValues to,
               double duration, Tween::Apply apply) {
  return Add(
      std::make_shared<Tween>(target, from, to, duration, std::move(apply), Tween::PlainSetter{}));
}

}  // namespace

TweenManager::~TweenManager() {
  for (const TweenPtr& t : running)
    if (Widget* widget = t->LiveTarget(); widget && t->waiting_) Settle(*widget);
  auto left = std::move(running);
  running.clear();
  for (auto& t : left) t->Kill(false);
  engine::Loop* main = engine::Loop::MainOrNull();
  if (main && main->Serial() == loopSerial_) {
    main->RemoveHook(hook_);
    main->RemoveHook(source_);
  }
}

void TweenManager::Ensure() {
  engine::Loop* main = engine::Loop::MainOrNull();
  if (!main || main->Serial() == loopSerial_) return;
  loopSerial_ = main->Serial();
  evaluatedAt_ = quietMicros_ = -1;
  removalsAtPass_ = ~std::uint64_t{0};
  changed_ = true;
  std::uint64_t gen = ++generation_;
  hook_ = main->AddHook(engine::HookPhase::Tweens, [this, gen] {
    if (gen == generation_) EvaluateAll(true);
  });
  engine::Loop::EventSource source;
  source.moving = [this, gen] { return gen == generation_ && !running.empty(); };
  source.next = [this, gen](std::int64_t& due, std::uint64_t& order) {
    return gen == generation_ && NextEnd(due, order) != nullptr;
  };
  source.run = [this, gen] {
    if (gen == generation_) CompleteNext();
  };
  source.sync = [this, gen] {
    if (gen == generation_) EvaluateAll(false);
  };
  source_ = main->AddEventSource(std::move(source));
}

void TweenManager::Add(TweenPtr tween) {
  changed_ = true;
  tween->manager_ = this;
  Consider(*tween);
  running.push_back(std::move(tween));
}

Tween* TweenManager::NextEnd(std::int64_t& due, std::uint64_t& order) const {
  if (!nextEnd_.valid) {
    nextEnd_.tween = ScanNextEnd(nextEnd_.due, nextEnd_.order);
    nextEnd_.valid = true;
  }
  if (nextEnd_.tween) {
    due = nextEnd_.due;
    order = nextEnd_.order;
  }
  return nextEnd_.tween;
}

void TweenManager::EndChanged(const Tween& tween) {
  changed_ = true;
  if (!nextEnd_.valid) return;
  if (&tween == nextEnd_.tween) {
    nextEnd_.valid = false;
    return;
  }
  Consider(tween);
}

void TweenManager::Stopped(const Tween& tween) {
  ended_ = true;
  changed_ = true;
  EndChanged(tween);
}

void TweenManager::Consider(const Tween& tween) const {
  std::int64_t end = 0;
  if (!nextEnd_.valid || !tween.Running() || !tween.EndMicros(end)) return;
  if (!nextEnd_.tween || end < nextEnd_.due ||
      (end == nextEnd_.due && tween.Order() < nextEnd_.order))
    nextEnd_ = {true, const_cast<Tween*>(&tween), end, tween.Order()};
}

Tween* TweenManager::ScanNextEnd(std::int64_t& due, std::uint64_t& order) const {
  Tween* first = nullptr;
  for (const TweenPtr& t : running) {
    std::int64_t end = 0;
    if (!t->Running() || !t->EndMicros(end)) continue;
    if (!first || end < due || (end == due && t->Order() < order)) {
      first = t.get();
      due = end;
      order = t->Order();
    }
  }
  return first;
}

void TweenManager::CompleteNext() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  std::int64_t due = 0;
  std::uint64_t order = 0;
  Tween* first = NextEnd(due, order);
  if (!loop || !first) return;
  // Held by the list until the Sweep: its completion callback may drop every other reference.
  ++walking_;
  first->Update(std::max(due, loop->NowMicros(engine::TimeKind::Game)));
  --walking_;
  Sweep();
}

void TweenManager::EvaluateAll(bool mayComplete) {
  engine::Loop* loop = engine::Loop::MainOrNull();
  if (!loop) return;
  std::int64_t now = loop->NowMicros(engine::TimeKind::Game);
  if (!mayComplete && now == evaluatedAt_) return;
  // Nothing was taken off anywhere since the last pass: a tween whose values wait on a widget
  // seen on the root then still has its widget there, and unless it ends by now, updating it
  // would only have its values wait at this time instead. Only the others need an update.
  const bool light = removalsAtPass_ == Widget::TreeRemovals();
  std::int64_t due = 0;
  std::uint64_t order = 0;
  // Every running tween was such a one after the last pass, none started, stopped or had its
  // values put on since, and none ends by now: the time of this pass says to all of them what
  // updating would.
  if (light && allQuiet_ && !changed_ && (!NextEnd(due, order) || due > now)) {
    evaluatedAt_ = quietMicros_ = now;
    return;
  }
  evaluatedAt_ = now;
  changed_ = false;
  removalsAtPass_ = Widget::TreeRemovals();
  bool allQuiet = true;
  // Nothing is taken out of the list during the walk (Sweep waits for it), so each tween is held
  // by the list while it runs, whatever its callbacks do.
  ++walking_;
  std::size_t n = running.size();
  for (std::size_t i = 0; i < n && i < running.size(); ++i) {
    Tween& t = *running[i];
    if (light && t.QuietlyWaiting() && !t.EndsBy(now)) {
      // What its update would do; a callback of a later tween in this pass reads it.
      t.waitingMicros_ = now;
      continue;
    }
    t.Update(now, mayComplete);
    allQuiet = allQuiet && (!t.Running() || t.QuietlyWaiting());
  }
  --walking_;
  allQuiet_ = allQuiet;
  Sweep();
}

void TweenManager::Sweep() {
  if (walking_ > 0 || !ended_) return;
  ended_ = false;
  std::erase_if(running, [](const TweenPtr& t) { return !t->Running(); });
}

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::QuadInOut:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::CubicOut: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::SineInOut:
      return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    case Ease::BackIn:
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::BackOut: {
      float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
  }
  return t;
}

TweenValues::TweenValues(std::initializer_list<float> values) {
  if (values.size() > kMax) {
    std::fprintf(stderr, "ui: a tween moves at most %zu values, not %zu\n", kMax, values.size());
    std::abort();
  }
  std::copy(values.begin(), values.end(), values_.begin());
  size_ = values.size();
}

Tween::Tween(std::weak_ptr<Widget> target, TweenValues from, TweenValues to, double duration,
             Apply apply)
    : Tween(target, target.lock().get(), from, to, duration, std::move(apply)) {}

Tween::Tween(std::weak_ptr<Widget> target, Widget* alive, TweenValues from, TweenValues to,
             double duration, Apply apply)
    : target_(std::move(target)),
      rawTarget_(alive),
      hasTarget_(alive != nullptr),
      from_(from),
      to_(to),
      now_(from_),
      duration_(duration),
      apply_(std::move(apply)) {
  if (engine::Loop* loop = engine::Loop::MainOrNull()) {
    startMicros_ = loop->NowMicros(engine::TimeKind::Game);
    order_ = loop->NextOrder();
  }
  if (hasTarget_) targetShown_ = rawTarget_->OnRoot();
  removalsSeen_ = Widget::TreeRemovals();
  RecomputeEnd();
}

Tween::Tween(const std::shared_ptr<Widget>& target, TweenValues from, TweenValues to,
             double duration, Apply apply, PlainSetter)
    : Tween(target, target.get(), from, to, duration, std::move(apply)) {
  mayWait_ = hasTarget_;
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  // A value waiting goes on as it was worked out, with what the tween was then.
  SettleTarget();
  if (manager_) manager_->Changed();
  ease_ = ease;
  return *this;
}

Tween& Tween::SetRepeat(int times, bool yoyo) {
  SettleTarget();
  repeat_ = times < -1 ? -1 : times;
  yoyo_ = yoyo;
  RecomputeEnd();
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  SettleTarget();
  delay_ = seconds;
  RecomputeEnd();
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  // A callback sees the values on the widget at every update.
  SettleTarget();
  if (manager_) manager_->Changed();
  mayWait_ = mayWait_ && !callback;
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

engine::Completion& Tween::Done() {
  if (!done_) {
    done_ = std::make_unique<engine::Completion>();
    if (!Running()) done_->Fire();
  }
  return *done_;
}

void Tween::Kill(bool complete) {
  if (!Running()) return;
  if (complete) {
    int lastCycle = repeat_ < 0 ? 0 : repeat_;
    ApplyAt(duration_ * (lastCycle + 1));
    Finish(TweenState::Completed);
  } else {
    Finish(TweenState::Killed);
  }
}

void Tween::Rewind() {
  if (!Running()) return;
  SettleTarget();
  now_ = from_;
  Widget* widget = LiveTarget();
  if (apply_ && (widget || !hasTarget_)) {
    apply_(widget, now_.data());
    ++g_applied;
  }
  Finish(TweenState::Killed);
}

std::uint64_t Tween::Applied() {
  return g_applied;
}

void Tween::RecomputeEnd() {
  if (repeat_ >= 0)
    endMicros_ = startMicros_ + std::llround((delay_ + duration_ * (repeat_ + 1)) * 1e6);
  if (manager_) manager_->EndChanged(*this);
}

bool Tween::EndMicros(std::int64_t& end) const {
  if (repeat_ < 0) return false;
  end = endMicros_;
  return true;
}

void Tween::Update(std::int64_t nowMicros, bool mayComplete) {
  if (!Running()) return;
  Widget* widget = LiveTarget();
  if (!TargetStillShown(widget)) {
    Finish(TweenState::Killed);
    return;
  }
  // The end first: the loop runs a tween's end event at EndMicros, which must complete it even
  // where rounding puts that a hair before the delay's end.
  std::int64_t end = 0;
  const bool atEnd = EndMicros(end) && nowMicros >= end;
  // Without a delay the start is passed already (the clock never runs back): no division then.
  if (!atEnd && (delay_ > 0 || nowMicros < startMicros_) &&
      (nowMicros - startMicros_) / 1e6 < delay_)
    return;
  Show(nowMicros, widget);
  if (atEnd && mayComplete) Finish(TweenState::Completed);
}

double Tween::CycleTime(std::int64_t micros) const {
  std::int64_t end = 0;
  if (EndMicros(end) && micros >= end) return duration_ * (repeat_ + 1);
  return (micros - startMicros_) / 1e6 - delay_;
}

void Tween::Show(std::int64_t micros, Widget* target) {
  if (!mayWait_ || !target) {
    ApplyAt(CycleTime(micros), target);
    return;
  }
  if (!waiting_) ++target->waitingTweens_;
  waiting_ = true;
  waitingMicros_ = micros;
}

double Tween::WaitingTime() const {
  // A pass that only moved the clock left every waiting value at its time.
  return CycleTime(manager_ ? std::max(waitingMicros_, manager_->QuietMicros()) : waitingMicros_);
}

void Tween::SettleTarget() {
  if (!waiting_) return;
  Widget* widget = LiveTarget();
  if (!widget) {
    waiting_ = false;
    return;
  }
  if (widget->waitingTweens_ > 1) {
    widget->SettleTweensNow();
    return;
  }
  // The only one waiting on the widget: no other tween's value to keep in order with.
  waiting_ = false;
  widget->waitingTweens_ = 0;
  Put(WaitingTime(), widget);
  if (manager_) manager_->Changed();
}

void Tween::StopWaiting() {
  if (!waiting_) return;
  waiting_ = false;
  if (manager_) manager_->Changed();
  if (Widget* widget = LiveTarget()) --widget->waitingTweens_;
}

bool Tween::TargetStillShown(const Widget* widget) {
  if (!hasTarget_) return true;
  if (!widget) return false;
  if (targetShown_) {
    // Only a widget taken off somewhere can have taken this one off the root: widgets added or
    // moved among their siblings leave it there, so the walk up to the root waits for that.
    const std::uint64_t removals = Widget::TreeRemovals();
    if (removals == removalsSeen_) return true;
    if (!widget->OnRoot()) return false;
    removalsSeen_ = removals;
    return true;
  }
  const std::uint64_t tree = Widget::TreeChanges();
  if (tree == treeSeen_) return true;
  if (widget->OnRoot()) {
    targetShown_ = true;
    removalsSeen_ = Widget::TreeRemovals();
  }
  treeSeen_ = tree;
  return true;
}

void Tween::ApplyAt(double t) {
  ApplyAt(t, LiveTarget());
}

void Tween::ApplyAt(double t, Widget* target) {
  // Values other tweens left waiting on the widget go on first, in their order before this one.
  if (target && target->waitingTweens_ > 0) {
    StopWaiting();
    if (target->waitingTweens_ > 0) target->SettleTweensNow();
  }
  Put(t, target);
}

void Tween::Put(double t, Widget* target) {
  double progress = 1;
  bool back = false;
  if (duration_ > 0) {
    double cycle = std::floor(t / duration_);
    double local = t - cycle * duration_;
    if (repeat_ >= 0 && cycle > repeat_) {
      cycle = repeat_;
      local = duration_;
    }
    progress = local / duration_;
    back = yoyo_ && static_cast<long long>(cycle) % 2 == 1;
  } else if (yoyo_ && repeat_ > 0) {
    back = repeat_ % 2 == 1;
  }
  float e = Evaluate(ease_, static_cast<float>(back ? 1 - progress : progress));
  for (std::size_t i = 0; i < now_.size(); ++i) now_[i] = from_[i] + (to_[i] - from_[i]) * e;
  if (apply_ && (target || !hasTarget_)) {
    apply_(target, now_.data());
    ++g_applied;
  }
  if (onUpdate_) onUpdate_();
}

void Tween::Finish(TweenState state) {
  // What waits goes on before anyone hears of the end (a completion reads the widget).
  SettleTarget();
  state_ = state;
  // A stopped tween is nobody's next end any more, and may outlive its manager.
  if (manager_) manager_->Stopped(*this);
  manager_ = nullptr;
  if (done_ && engine::Loop::MainOrNull()) done_->Fire();
  if (state == TweenState::Completed && onComplete_) {
    auto callback = std::move(onComplete_);
    callback();
  }
}

TweenPtr TweenMove(const std::shared_ptr<Widget>& widget, Vec2 to, double duration) {
  return Start(widget, {widget->X(), widget->Y()}, {to.x, to.y}, duration,
               [](Widget* w, const float* v) { w->SetPosition(v[0], v[1]); });
}

TweenPtr TweenMoveX(const std::shared_ptr<Widget>& widget, float to, double duration) {
  return Start(widget, {widget->X()}, {to}, duration,
               [](Widget* w, const float* v) { w->SetX(v[0]); });
}

TweenPtr TweenMoveY(const std::shared_ptr<Widget>& widget, float to, double duration) {
  return Start(widget, {widget->Y()}, {to}, duration,
               [](Widget* w, const float* v) { w->SetY(v[0]); });
}

TweenPtr TweenScale(const std::shared_ptr<Widget>& widget, Vec2 to, double duration) {
  return Start(widget, {widget->ScaleX(), widget->ScaleY()}, {to.x, to.y}, duration,
               [](Widget* w, const float* v) { w->SetScale(v[0], v[1]); });
}

TweenPtr TweenFade(const std::shared_ptr<Widget>& widget, float to, double duration) {
  return Start(widget, {widget->Alpha()}, {to}, duration,
               [](Widget* w, const float* v) { w->SetAlpha(v[0]); });
}

TweenPtr TweenScaleFade(const std::shared_ptr<Widget>& widget, Vec2 scale, float alpha,
                        double duration) {
  return Start(widget, {widget->ScaleX(), widget->ScaleY(), widget->Alpha()},
               {scale.x, scale.y, alpha}, duration, [](Widget* w, const float* v) {
                 w->SetScale(v[0], v[1]);
                 w->SetAlpha(v[2]);
               });
}

TweenPtr TweenMoveFade(const std::shared_ptr<Widget>& widget, Vec2 to, float alpha,
                       double duration) {
  return Start(widget, {widget->X(), widget->Y(), widget->Alpha()}, {to.x, to.y, alpha}, duration,
               [](Widget* w, const float* v) {
                 w->SetPosition(v[0], v[1]);
                 w->SetAlpha(v[2]);
               });
}

TweenPtr TweenFloat(float from, float to, double duration, std::function<void(float)> onValue) {
  return Add(std::make_shared<Tween>(std::weak_ptr<Widget>(), TweenValues{from}, TweenValues{to},
                                     duration,
                                     [onValue = std::move(onValue)](Widget*, const float* v) {
                                       if (onValue) onValue(v[0]);
                                     }));
}

void TweenManager::Settle(const Widget& widget) {
  // The count is zero while they go on, so that the setters they call settle nothing more.
  std::uint32_t left = widget.waitingTweens_;
  widget.waitingTweens_ = 0;
  for (const TweenPtr& t : running) {
    if (left == 0) return;
    if (!t->waiting_ || t->rawTarget_ != &widget) continue;
    t->waiting_ = false;
    --left;
    t->Put(t->WaitingTime(), const_cast<Widget*>(&widget));
    changed_ = true;
  }
  // Any not found are in another session's list: the count stays true to them.
  widget.waitingTweens_ = left;
}

void Widget::SettleTweensNow() const {
  if (Context* context = Context::CurrentOrNull(); context && context->tweens)
    context->tweens->Settle(*this);
}

namespace Tweens {

void KillFor(const Widget& widget, bool complete) {
  auto running = TheManager().running;
  for (auto& t : running)
    if (t->Running() && t->Target() == &widget) t->Kill(complete);
}

bool IsTweening(const Widget& widget) {
  for (auto& t : TheManager().running)
    if (t->Running() && t->Target() == &widget) return true;
  return false;
}

std::size_t RunningCount() {
  std::size_t n = 0;
  for (auto& t : TheManager().running) n += t->Running() ? 1 : 0;
  return n;
}

void StepAll() {
  TheManager().EvaluateAll(true);
}

}  // namespace Tweens
}  // namespace ui
