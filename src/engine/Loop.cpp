// The main loop's frame order and its two clocks; see Loop.h for the frame in pseudo-code.
#include "engine/Loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/Task.h"

namespace engine {
namespace {
Loop* g_main = nullptr;

std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}

std::int64_t WallMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Loop::Loop(ClockMode mode) : mode_(mode), serial_(NextSerial()) {
  g_main = this;
  nextFrame_.reserve(64);
  nextFrameSwap_.reserve(64);
  if (mode_ == ClockMode::Wall) wallOrigin_ = lastWallMicros_ = WallMicros();
}

Loop::~Loop() {
  CancelEverything();
  if (g_main == this) g_main = nullptr;
}

Loop& Loop::Main() {
  if (!g_main) {
    std::fprintf(stderr, "engine: no main loop exists (create an engine::Loop first)\n");
    std::abort();
  }
  return *g_main;
}

Loop* Loop::MainOrNull() {
  return g_main;
}

Loop::Queue& Loop::QueueFor(WaitPhase phase, TimeKind kind) {
  return queues_[phase == WaitPhase::Routines ? 0 : 1][kind == TimeKind::Game ? 0 : 1];
}

void Loop::MoveClocks(std::int64_t realMicros, std::int64_t gameMicrosUnscaled) {
  deltaRealMicros_ = realMicros;
  realMicros_ += realMicros;
  deltaGameMicros_ =
      paused_ ? 0 : static_cast<std::int64_t>(gameMicrosUnscaled * double(timeScale_));
  gameMicros_ += deltaGameMicros_;
}

void Loop::Step() {
  if (mode_ == ClockMode::Wall) {
    std::int64_t now = WallMicros();
    // Real time follows the wall clock exactly (a long idle wait must not make real timers late);
    // game time moves at most one long frame, so a stall does not warp the game.
    std::int64_t dt = now - lastWallMicros_;
    lastWallMicros_ = now;
    MoveClocks(dt, std::min(dt, kMaxWallFrameMicros));
  }
  ++frameCount_;
  RunHooks(HookPhase::Input);
  RunHooks(HookPhase::Start);

  // Frame-stepped routines: NextFrame waits of the previous frame, then due routine waits.
  std::swap(nextFrame_, nextFrameSwap_);
  for (auto& e : nextFrameSwap_) Resume(e, false);
  nextFrameSwap_.clear();
  RunDue(WaitPhase::Routines);
  RunDue(WaitPhase::Timers);

  RunHooks(HookPhase::Tweens);
  RunHooks(HookPhase::Layout);
  RunHooks(HookPhase::Render);
}

void Loop::RunDue(WaitPhase phase) {
  // Waits begun while this phase runs wait for the next frame, even when due at once.
  std::uint64_t limit = seq_;
  RunDueIn(QueueFor(phase, TimeKind::Game), TimeKind::Game, limit);
  RunDueIn(QueueFor(phase, TimeKind::Real), TimeKind::Real, limit);
}

void Loop::RunDueIn(Queue& queue, TimeKind kind, std::uint64_t seqLimit) {
  std::int64_t now = NowMicros(kind);
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->first.first > now) break;
    if (it->first.second > seqLimit) {
      ++it;
      continue;
    }
    Entry entry = std::move(it->second);
    queue.erase(it);
    if (entry.id) timers_.erase(entry.id);
    Resume(entry, false);
    it = queue.begin();
  }
}

void Loop::Resume(Entry& entry, bool cancelled) {
  if (entry.callback) {
    if (!cancelled) entry.callback();
    return;
  }
  if (entry.state) entry.state->cancelled = cancelled;
  HostId saved = currentHost_;
  currentHost_ = entry.host;
  entry.handle.resume();
  currentHost_ = saved;
}

void Loop::RunHooks(HookPhase phase) {
  // Index loop: a hook may add or remove hooks while it runs.
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase) continue;
    HookId id = hooks_[i].id;
    auto fn = hooks_[i].fn;
    fn();
    if (i >= hooks_.size() || hooks_[i].id != id) {
      auto it =
          std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
      i = it == hooks_.end() ? i - 1 : std::size_t(it - hooks_.begin());
    }
  }
}

void Loop::Advance(double seconds) {
  if (mode_ != ClockMode::Virtual) {
    Log::Error("Loop::Advance is for the virtual clock only");
    return;
  }
  std::int64_t remaining = static_cast<std::int64_t>(seconds * 1e6 + 0.5);
  while (remaining > 0 && !quitRequested_) {
    std::int64_t step = kVirtualFrameMicros;
    if (!HasFrameWork()) {
      std::int64_t toNext = MicrosToNextDue();
      step = toNext < 0 ? remaining : std::max<std::int64_t>(toNext, 1);
    }
    step = std::min(step, remaining);
    MoveClocks(step, step);
    remaining -= step;
    Step();
  }
}

void Loop::RunUntilQuit() {
  while (!quitRequested_) {
    Step();
    if (quitRequested_) break;
    if (idleWait_ && !HasFrameWork()) {
      std::int64_t toNext = MicrosToNextDue();
      idleWait_(toNext < 0 ? 1.0 : std::min(1.0, toNext / 1e6));
    }
  }
}

bool Loop::HasFrameWork() const {
  if (!nextFrame_.empty()) return true;
  for (const auto& [id, busy] : activities_)
    if (busy()) return true;
  return false;
}

std::int64_t Loop::MicrosToNextDue() const {
  std::int64_t best = -1;
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 2; ++k) {
      const Queue& q = queues_[p][k];
      if (q.empty()) continue;
      std::int64_t now = k == 0 ? gameMicros_ : realMicros_;
      std::int64_t wait = std::max<std::int64_t>(0, q.begin()->first.first - now);
      // Game time stands still while paused: its waits never come due on their own.
      if (k == 0 && (paused_ || timeScale_ <= 0)) continue;
      if (k == 0) wait = static_cast<std::int64_t>(wait / double(timeScale_));
      if (best < 0 || wait < best) best = wait;
    }
  return best;
}

Loop::HookId Loop::AddHook(HookPhase phase, std::function<void()> hook) {
  HookId id = ++nextHook_;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Loop::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
  std::erase_if(activities_, [id](const auto& a) { return a.first == id; });
}

Loop::HookId Loop::AddActivity(std::function<bool()> busy) {
  HookId id = ++nextHook_;
  activities_.emplace_back(id, std::move(busy));
  return id;
}

Loop::TimerId Loop::AddTimer(TimeKind kind, double delaySeconds, std::function<void()> callback) {
  TimerId id = ++nextTimer_;
  std::int64_t due = NowMicros(kind) + static_cast<std::int64_t>(std::max(0.0, delaySeconds) * 1e6);
  Queue& q = QueueFor(WaitPhase::Timers, kind);
  auto key = std::make_pair(due, ++seq_);
  Entry e;
  e.callback = std::move(callback);
  e.id = id;
  q.emplace(key, std::move(e));
  timers_[id] = {&q, key};
  return id;
}

bool Loop::CancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  auto range = it->second.queue->equal_range(it->second.key);
  for (auto q = range.first; q != range.second; ++q)
    if (q->second.id == id) {
      it->second.queue->erase(q);
      break;
    }
  timers_.erase(it);
  return true;
}

bool Loop::TimerPending(TimerId id) const {
  return timers_.count(id) != 0;
}

void Loop::WaitUntil(WaitPhase phase, TimeKind kind, std::int64_t dueMicros,
                     std::coroutine_handle<> h, WaitState* state) {
  Entry e;
  e.handle = h;
  e.state = state;
  e.host = currentHost_;
  QueueFor(phase, kind).emplace(std::make_pair(dueMicros, ++seq_), std::move(e));
}

void Loop::WaitNextFrame(std::coroutine_handle<> h, WaitState* state) {
  Entry e;
  e.handle = h;
  e.state = state;
  e.host = currentHost_;
  nextFrame_.push_back(std::move(e));
}

void Loop::Park(std::uint64_t key, std::coroutine_handle<> h, WaitState* state) {
  Entry e;
  e.handle = h;
  e.state = state;
  e.host = currentHost_;
  parked_[key].push_back(std::move(e));
}

void Loop::Release(std::uint64_t key) {
  auto it = parked_.find(key);
  if (it == parked_.end()) return;
  std::vector<Entry> entries = std::move(it->second);
  parked_.erase(it);
  Queue& q = QueueFor(WaitPhase::Timers, TimeKind::Real);
  for (auto& e : entries) q.emplace(std::make_pair(realMicros_, ++seq_), std::move(e));
}

void Loop::CancelParked(std::uint64_t key) {
  auto it = parked_.find(key);
  if (it == parked_.end()) return;
  std::vector<Entry> entries = std::move(it->second);
  parked_.erase(it);
  for (auto& e : entries) Resume(e, true);
}

void Loop::RunAsHost(HostId host, const std::function<void()>& fn) {
  HostId saved = currentHost_;
  currentHost_ = host;
  fn();
  currentHost_ = saved;
}

bool Loop::CancelsNow() const {
  return ending_ || (currentHost_ != kNoHost && cancelling_.count(currentHost_));
}

void Loop::CancelHost(HostId host) {
  if (host == kNoHost) return;
  cancelling_.insert(host);
  // Collect first: resuming a wait runs code that may add or remove others.
  std::vector<Entry> victims;
  auto take = [&](Queue& q) {
    for (auto it = q.begin(); it != q.end();) {
      if (it->second.host == host && !it->second.callback) {
        victims.push_back(std::move(it->second));
        it = q.erase(it);
      } else {
        ++it;
      }
    }
  };
  for (auto& phase : queues_)
    for (auto& q : phase) take(q);
  std::erase_if(nextFrame_, [&](Entry& e) {
    if (e.host != host) return false;
    victims.push_back(std::move(e));
    return true;
  });
  for (auto& [key, list] : parked_)
    std::erase_if(list, [&](Entry& e) {
      if (e.host != host) return false;
      victims.push_back(std::move(e));
      return true;
    });
  for (auto& e : victims) Resume(e, true);
  cancelling_.erase(host);
}

void Loop::CancelEverything() {
  ending_ = true;
  // Repeat: unwinding one frame may reach code that begins another wait (it cancels at once, but
  // a callback timer added on the way must not be left behind either).
  for (int round = 0; round < 100 && PendingWaits() > 0; ++round) {
    std::vector<Entry> victims;
    for (auto& phase : queues_)
      for (auto& q : phase) {
        for (auto& [key, e] : q) victims.push_back(std::move(e));
        q.clear();
      }
    timers_.clear();
    for (auto& e : nextFrame_) victims.push_back(std::move(e));
    nextFrame_.clear();
    for (auto& [key, list] : parked_)
      for (auto& e : list) victims.push_back(std::move(e));
    parked_.clear();
    for (auto& e : victims) Resume(e, true);
  }
}

std::size_t Loop::PendingWaits() const {
  std::size_t n = nextFrame_.size();
  for (const auto& phase : queues_)
    for (const auto& q : phase) n += q.size();
  for (const auto& [key, list] : parked_) n += list.size();
  return n;
}

}  // namespace engine
