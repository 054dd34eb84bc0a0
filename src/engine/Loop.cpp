// The main loop's frame order, its discrete-event clock and its two ways of moving the virtual
// clock; see Loop.h for the frame in pseudo-code.
#include "engine/Loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/QuitSignals.h"
#include "engine/Task.h"

namespace engine {
namespace {

// A walk over a list whose entries removed meanwhile are only marked (the loop's hooks, its event
// sources): `depth` counts the walks under way, and the last one to end sweeps the marked out.
template <class Sweep>
class WalkScope {
 public:
  WalkScope(int& depth, Sweep sweep) : depth_(depth), sweep_(std::move(sweep)) { ++depth_; }
  ~WalkScope() {
    if (--depth_ == 0) sweep_();
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  int& depth_;
  Sweep sweep_;
};

// Takes the entries with this id out of a list, or, while the list is walked, only marks them.
template <class Entry>
void RemoveOrMark(std::vector<Entry>& list, std::uint64_t id, bool walked, bool& marked) {
  if (!walked) {
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
    return;
  }
  for (Entry& e : list)
    if (e.id == id) e.removed = marked = true;
}
Loop* g_main = nullptr;

std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}

// value * numerator / denominator, rounded down, without overflow (the micros of a long run
// multiply past 64 bits).
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  // Both clocks move alike in most frames, and most products fit: the same result either way.
  if (numerator == denominator) return value;
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(value, numerator, &product)) return product / denominator;
  return static_cast<std::int64_t>(static_cast<__int128>(value) * numerator / denominator);
}

std::int64_t WallMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Loop::Loop(ClockMode mode, VirtualStep step)
    : mode_(mode), step_(step), serial_(NextSerial()), previous_(g_main) {
  g_main = this;
  nextFrame_.reserve(64);
  nextFrameSwap_.reserve(64);
  if (mode_ == ClockMode::Wall) lastWallMicros_ = WallMicros();
}

Loop::~Loop() {
  CancelEverything();
  if (g_main == this) g_main = previous_;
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

void Loop::Queue::Insert(Key key, Entry entry) {
  // Latest first: the new wait goes before the first one due earlier.
  auto at = std::upper_bound(items.begin(), items.end(), key,
                             [](const Key& k, const auto& item) { return k > item.first; });
  items.emplace(at, key, std::move(entry));
}

Loop::Entry Loop::Queue::TakeFirst() {
  Entry entry = std::move(items.back().second);
  items.pop_back();
  return entry;
}

bool Loop::Queue::Remove(const Key& key) {
  auto at = std::lower_bound(items.begin(), items.end(), key,
                             [](const auto& item, const Key& k) { return item.first > k; });
  if (at == items.end() || at->first != key) return false;
  items.erase(at);
  return true;
}

template <class Take>
void Loop::Queue::MoveOut(std::vector<Entry>& out, Take take) {
  // The taken ones go to the end, still latest first.
  auto taken = std::stable_partition(items.begin(), items.end(),
                                     [&](const auto& item) { return !take(item.second); });
  for (auto it = items.end(); it != taken;) out.push_back(std::move((--it)->second));
  items.erase(taken, items.end());
}

Loop::Queue& Loop::QueueFor(WaitPhase phase, TimeKind kind) {
  return queues_[phase == WaitPhase::Routines ? 0 : 1][kind == TimeKind::Game ? 0 : 1];
}

std::int64_t Loop::GameAfter(std::int64_t realMicros) const {
  if (!GameMoves()) return gameMicros_;
  return gameMicros_ + static_cast<std::int64_t>(realMicros * double(timeScale_));
}

void Loop::Step() {
  if (mode_ != ClockMode::Wall) {
    Frame(realMicros_, gameMicros_, HasFrameWork());
    return;
  }
  std::int64_t now = WallMicros();
  // Real time follows the wall clock exactly (a long idle wait must not make real timers late);
  // game time moves at most one long frame, so a stall does not warp the game.
  std::int64_t dt = now - lastWallMicros_;
  lastWallMicros_ = now;
  Frame(realMicros_ + dt, GameAfter(std::min(dt, kMaxWallFrameMicros)), HasFrameWork());
}

void Loop::Frame(std::int64_t endReal, std::int64_t endGame, bool frameWork) {
  if (QuitSignals::Received()) {
    quitRequested_ = true;
    return;
  }
  frameReal_ = realMicros_;
  frameGame_ = gameMicros_;
  deltaRealMicros_ = endReal - realMicros_;
  deltaGameMicros_ = endGame - gameMicros_;
  ++frameCount_;
  frameDidWork_ = frameWork;
  // Cleared however the frame ends, a throwing hook or event included: work done after it has no
  // commit to wait for.
  struct BeforeCommitScope {
    bool& flag;
    bool was;
    ~BeforeCommitScope() { flag = was; }
  } scope{beforeCommit_, beforeCommit_};
  beforeCommit_ = true;
  // Phases without hooks are common (a headless session draws nothing): they skip the walk's
  // set-up.
  auto run = [this](HookPhase phase) {
    if (!hooks_[static_cast<std::size_t>(phase)].empty()) RunHooks(phase);
  };
  run(HookPhase::Input);
  run(HookPhase::Start);

  if (!nextFrame_.empty()) frameDidWork_ = true;
  std::swap(nextFrame_, nextFrameSwap_);
  for (auto& e : nextFrameSwap_) Resume(e, false);
  nextFrameSwap_.clear();
  RunEvents(endReal, endGame);
  realMicros_ = std::max(realMicros_, endReal);
  gameMicros_ = std::max(gameMicros_, endGame);

  run(HookPhase::Tweens);
  run(HookPhase::Layout);
  beforeCommit_ = false;
  run(HookPhase::Commit);
  run(HookPhase::Render);
}

bool Loop::EarliestDue(std::int64_t endReal, std::int64_t endGame, Due& best) {
  bool found = false;
  // Where a game time falls on the real clock within this frame.
  auto realAtGame = [&](std::int64_t game) {
    if (endGame <= frameGame_ || game <= frameGame_) return frameReal_;
    return frameReal_ + Scale(game - frameGame_, endReal - frameReal_, endGame - frameGame_);
  };
  // Field by field: this runs before every event, and a whole candidate written and copied at
  // once costs more than the comparison.
  auto consider = [&](std::int64_t realAt, std::uint64_t order, Queue* queue, std::size_t source,
                      TimeKind kind, std::int64_t micros) {
    if (found && !(realAt < best.realAt || (realAt == best.realAt && order < best.order))) return;
    best.realAt = realAt;
    best.order = order;
    best.queue = queue;
    best.source = source;
    best.kind = kind;
    best.micros = micros;
    found = true;
  };
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 2; ++k) {
      Queue& q = queues_[p][k];
      if (q.empty()) continue;
      const Key key = q.FirstKey();
      if (k == 0) {
        if (key.first <= endGame)
          consider(realAtGame(key.first), key.second, &q, 0, TimeKind::Game, key.first);
      } else if (key.first <= endReal) {
        consider(std::max(key.first, frameReal_), key.second, &q, 0, TimeKind::Real, key.first);
      }
    }
  for (std::size_t k = 0; k < nextSources_.size(); ++k) {
    const std::size_t i = nextSources_[k];
    const Source& s = sources_[i];
    std::int64_t micros = 0;
    std::uint64_t order = 0;
    if (s.removed || !s.fn->next(micros, order)) continue;
    if (micros > endGame) continue;
    consider(realAtGame(micros), order, nullptr, i, TimeKind::Game, micros);
  }
  return found;
}

void Loop::RunEvents(std::int64_t endReal, std::int64_t endGame) {
  WalkScope walking(walkingSources_, [this] { SweepRemovedSources(); });
  Due due;
  while (EarliestDue(endReal, endGame, due)) {
    frameDidWork_ = true;
    // The clocks read the event's due time; they never run back.
    realMicros_ = std::max(realMicros_, due.realAt);
    if (due.kind == TimeKind::Game) {
      gameMicros_ = std::max(gameMicros_, due.micros);
    } else if (endReal > frameReal_) {
      gameMicros_ = std::max(
          gameMicros_,
          frameGame_ + Scale(due.realAt - frameReal_, endGame - frameGame_, endReal - frameReal_));
    }
    // By index: a sync may add sources (a removed one stays in place until the walk ends).
    for (std::size_t k = 0; k < syncSources_.size(); ++k) {
      const Source& s = sources_[syncSources_[k]];
      if (!s.removed) s.fn->sync();
    }
    if (!due.queue) {
      const Source& s = sources_[due.source];
      if (!s.removed && s.fn->run) s.fn->run();
      continue;
    }
    Entry entry = due.queue->TakeFirst();
    if (entry.id)
      if (std::size_t i = TimerIndex(entry.id); i < timers_.size())
        timers_.erase(timers_.begin() + i);
    Resume(entry, false);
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
  std::vector<Hook>& hooks = hooks_[static_cast<std::size_t>(phase)];
  WalkScope walking(walkingHooks_, [this] { SweepRemovedHooks(); });
  // Index loop: a hook may add hooks (they run in this pass too) or remove them (marked only).
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].removed) continue;
    std::function<void()>& fn = *hooks[i].fn;
    fn();
  }
}

void Loop::SweepRemovedHooks() {
  if (!hooksRemoved_) return;
  hooksRemoved_ = false;
  for (auto& hooks : hooks_) std::erase_if(hooks, [](const Hook& h) { return h.removed; });
}

void Loop::SweepRemovedSources() {
  if (!sourcesRemoved_) return;
  sourcesRemoved_ = false;
  std::erase_if(sources_, [](const Source& s) { return s.removed; });
  IndexSources();
}

void Loop::Advance(double seconds) {
  if (mode_ != ClockMode::Virtual) {
    Log::Error("Loop::Advance is for the virtual clock only");
    return;
  }
  const std::int64_t target = realMicros_ + static_cast<std::int64_t>(seconds * 1e6 + 0.5);
  bool lastWasEmpty = false;
  while (realMicros_ < target && !quitRequested_) {
    std::int64_t endReal = target, endGame = -1;
    const bool frameWork = HasFrameWork();
    if (frameWork) {
      // The next point of the frame grid.
      endReal = std::min(target, (realMicros_ / kVirtualFrameMicros + 1) * kVirtualFrameMicros);
    } else {
      std::int64_t atReal = 0, atGame = 0;
      if (NextEvent(atReal, atGame) && atReal < target) {
        endReal = atReal;
        endGame = atGame;
      }
    }
    // Only a frame that runs what is due right now may be empty, and never twice in a row.
    if (endReal <= realMicros_) {
      if (lastWasEmpty) endReal = realMicros_ + 1, endGame = -1;
      lastWasEmpty = true;
    } else {
      lastWasEmpty = false;
    }
    if (endGame < 0) endGame = GameAfter(endReal - realMicros_);
    Frame(endReal, endGame, frameWork);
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
  if (mode_ == ClockMode::Virtual && step_ == VirtualStep::Events) return false;
  for (std::size_t i : movingSources_)
    if (const Source& s = sources_[i]; !s.removed && s.fn->moving()) return true;
  return false;
}

bool Loop::NextEvent(std::int64_t& atReal, std::int64_t& atGame) const {
  bool found = false;
  std::uint64_t bestOrder = 0;
  auto consider = [&](TimeKind kind, std::int64_t due, std::uint64_t order) {
    std::int64_t r, g;
    if (kind == TimeKind::Real) {
      r = std::max(due, realMicros_);
      g = GameAfter(r - realMicros_);
    } else {
      // Game time stands still while paused: its events never come due on their own.
      if (!GameMoves() && due > gameMicros_) return;
      g = std::max(due, gameMicros_);
      r = realMicros_ + RealSpan(g - gameMicros_);
      if (!GameMoves()) r = realMicros_;
    }
    if (!found || r < atReal || (r == atReal && order < bestOrder)) {
      atReal = r;
      atGame = g;
      bestOrder = order;
      found = true;
    }
  };
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 2; ++k) {
      const Queue& q = queues_[p][k];
      if (q.empty()) continue;
      consider(k == 0 ? TimeKind::Game : TimeKind::Real, q.FirstKey().first, q.FirstKey().second);
    }
  for (std::size_t i : nextSources_) {
    const Source& s = sources_[i];
    std::int64_t due = 0;
    std::uint64_t order = 0;
    if (!s.removed && s.fn->next(due, order)) consider(TimeKind::Game, due, order);
  }
  return found;
}

std::int64_t Loop::RealSpan(std::int64_t gameSpan) const {
  // At the usual scale of 1 the division and rounding give the span back exactly (a double holds
  // every whole number up to 2^53), so they are skipped.
  if (timeScale_ == 1.0f && gameSpan >= 0 && gameSpan <= (std::int64_t{1} << 53)) return gameSpan;
  return static_cast<std::int64_t>(std::ceil(gameSpan / double(timeScale_)));
}

std::int64_t Loop::MicrosToNextDue() const {
  std::int64_t atReal = 0, atGame = 0;
  if (!NextEvent(atReal, atGame)) return -1;
  return std::max<std::int64_t>(0, atReal - realMicros_);
}

Loop::HookId Loop::AddHook(HookPhase phase, std::function<void()> hook) {
  HookId id = ++nextHook_;
  hooks_[static_cast<std::size_t>(phase)].push_back(
      {id, std::make_unique<std::function<void()>>(std::move(hook))});
  return id;
}

void Loop::RemoveHook(HookId id) {
  for (auto& hooks : hooks_) RemoveOrMark(hooks, id, walkingHooks_ > 0, hooksRemoved_);
  std::erase_if(activities_, [id](const auto& a) { return a.first == id; });
  const std::size_t sources = sources_.size();
  RemoveOrMark(sources_, id, walkingSources_ > 0, sourcesRemoved_);
  if (sources_.size() != sources) IndexSources();
}

Loop::HookId Loop::AddActivity(std::function<bool()> busy) {
  HookId id = ++nextHook_;
  activities_.emplace_back(id, std::move(busy));
  return id;
}

Loop::HookId Loop::AddEventSource(EventSource source) {
  HookId id = ++nextHook_;
  sources_.push_back({id, std::make_unique<EventSource>(std::move(source))});
  IndexSource(sources_.size() - 1);
  return id;
}

void Loop::IndexSource(std::size_t i) {
  const EventSource& s = *sources_[i].fn;
  if (s.next) nextSources_.push_back(i);
  if (s.sync) syncSources_.push_back(i);
  if (s.moving) movingSources_.push_back(i);
}

void Loop::IndexSources() {
  nextSources_.clear();
  syncSources_.clear();
  movingSources_.clear();
  for (std::size_t i = 0; i < sources_.size(); ++i) IndexSource(i);
}

Loop::TimerId Loop::AddTimer(TimeKind kind, double delaySeconds, std::function<void()> callback) {
  TimerId id = ++nextTimer_;
  std::int64_t due = NowMicros(kind) + static_cast<std::int64_t>(std::max(0.0, delaySeconds) * 1e6);
  Queue& q = QueueFor(WaitPhase::Timers, kind);
  auto key = std::make_pair(due, ++seq_);
  Entry e;
  e.callback = std::move(callback);
  e.id = id;
  q.Insert(key, std::move(e));
  timers_.push_back({id, &q, key});
  return id;
}

bool Loop::CancelTimer(TimerId id) {
  std::size_t i = TimerIndex(id);
  if (i == timers_.size()) return false;
  timers_[i].queue->Remove(timers_[i].key);
  timers_.erase(timers_.begin() + i);
  return true;
}

bool Loop::TimerPending(TimerId id) const {
  return TimerIndex(id) != timers_.size();
}

std::size_t Loop::TimerIndex(TimerId id) const {
  auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                             [](const TimerPlace& t, TimerId i) { return t.id < i; });
  return it != timers_.end() && it->id == id ? it - timers_.begin() : timers_.size();
}

void Loop::WaitUntil(WaitPhase phase, TimeKind kind, std::int64_t dueMicros,
                     std::coroutine_handle<> h, WaitState* state) {
  Entry e;
  e.handle = h;
  e.state = state;
  e.host = currentHost_;
  QueueFor(phase, kind).Insert({dueMicros, ++seq_}, std::move(e));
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
  for (auto& e : entries) q.Insert({realMicros_, ++seq_}, std::move(e));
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
  for (auto& phase : queues_)
    for (auto& q : phase)
      q.MoveOut(victims, [host](const Entry& e) { return e.host == host && !e.callback; });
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
        q.MoveOut(victims, [](const Entry&) { return true; });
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
