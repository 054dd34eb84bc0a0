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

std::uint64_t g_changes = 0;  // Tween::Changes

TweenManager& TheManager() {
  return *Context::Current().tweens;
}

TweenPtr Start(std::weak_ptr<Widget> target, TweenValues from, TweenValues to, double duration,
               Tween::Apply apply) {
  auto tween = std::make_shared<Tween>(std::move(target), from, to, duration, std::move(apply));
  TweenManager& m = TheManager();
  m.Ensure();
  m.Add(tween);
  return tween;
}

}  // namespace

TweenManager::~TweenManager() {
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
  evaluatedAt_ = -1;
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

TweenPtr TweenManager::NextEnd(std::int64_t& due, std::uint64_t& order) const {
  // The loop asks before every event, and most events change no tween.
  if (nextEnd_.changes == Tween::Changes()) {
    TweenPtr known = nextEnd_.tween.lock();
    if (known) {
      due = nextEnd_.due;
      order = nextEnd_.order;
    }
    if (known || nextEnd_.none) return known;
  }
  TweenPtr found = ScanNextEnd(due, order);
  nextEnd_ = {Tween::Changes(), found, found == nullptr, due, order};
  return found;
}

TweenPtr TweenManager::ScanNextEnd(std::int64_t& due, std::uint64_t& order) const {
  const TweenPtr* first = nullptr;
  for (const TweenPtr& t : running) {
    std::int64_t end = 0;
    if (!t->Running() || !t->EndMicros(end)) continue;
    if (!first || end < due || (end == due && t->Order() < order)) {
      first = &t;
      due = end;
      order = t->Order();
    }
  }
  return first ? *first : nullptr;
}

void TweenManager::CompleteNext() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  std::int64_t due = 0;
  std::uint64_t order = 0;
  // Held: its completion callback may drop every other reference.
  TweenPtr first = NextEnd(due, order);
  if (!loop || !first) return;
  first->Update(std::max(due, loop->NowMicros(engine::TimeKind::Game)));
  Sweep();
}

void TweenManager::EvaluateAll(bool mayComplete) {
  engine::Loop* loop = engine::Loop::MainOrNull();
  if (!loop) return;
  std::int64_t now = loop->NowMicros(engine::TimeKind::Game);
  if (!mayComplete && now == evaluatedAt_) return;
  evaluatedAt_ = now;
  std::size_t n = running.size();
  for (std::size_t i = 0; i < n && i < running.size(); ++i) {
    TweenPtr t = running[i];
    t->Update(now, mayComplete);
  }
  Sweep();
}

void TweenManager::Sweep() {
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
    : target_(std::move(target)),
      rawTarget_(target_.lock().get()),
      hasTarget_(!target_.expired()),
      from_(from),
      to_(to),
      now_(from_),
      duration_(duration),
      apply_(std::move(apply)) {
  if (engine::Loop* loop = engine::Loop::MainOrNull()) {
    startMicros_ = loop->NowMicros(engine::TimeKind::Game);
    order_ = loop->NextOrder();
  }
  if (auto widget = target_.lock()) targetShown_ = widget->OnRoot();
  RecomputeEnd();
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetRepeat(int times, bool yoyo) {
  repeat_ = times < -1 ? -1 : times;
  yoyo_ = yoyo;
  RecomputeEnd();
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  delay_ = seconds;
  RecomputeEnd();
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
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
  now_ = from_;
  Widget* widget = LiveTarget();
  if (apply_ && (widget || !hasTarget_)) apply_(widget, now_.data());
  Finish(TweenState::Killed);
}

std::uint64_t Tween::Changes() {
  return g_changes;
}

void Tween::RecomputeEnd() {
  ++g_changes;
  if (repeat_ >= 0)
    endMicros_ = startMicros_ + std::llround((delay_ + duration_ * (repeat_ + 1)) * 1e6);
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
  if (EndMicros(end) && nowMicros >= end) {
    ApplyAt(duration_ * (repeat_ + 1), widget);
    if (mayComplete) Finish(TweenState::Completed);
    return;
  }
  double elapsed = (nowMicros - startMicros_) / 1e6;
  if (elapsed < delay_) return;
  ApplyAt(elapsed - delay_, widget);
}

bool Tween::TargetStillShown(const Widget* widget) {
  if (!hasTarget_) return true;
  if (!widget) return false;
  if (widget->OnRoot()) {
    targetShown_ = true;
    return true;
  }
  return !targetShown_;
}

void Tween::ApplyAt(double t) {
  ApplyAt(t, LiveTarget());
}

void Tween::ApplyAt(double t, Widget* target) {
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
  if (apply_ && (target || !hasTarget_)) apply_(target, now_.data());
  if (onUpdate_) onUpdate_();
}

void Tween::Finish(TweenState state) {
  state_ = state;
  ++g_changes;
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

TweenPtr TweenFloat(float from, float to, double duration, std::function<void(float)> onValue) {
  return Start({}, {from}, {to}, duration, [onValue = std::move(onValue)](Widget*, const float* v) {
    if (onValue) onValue(v[0]);
  });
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
