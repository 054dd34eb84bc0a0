// Tracks, entries and completion timers (see AnimationState.h).
#include "anim/AnimationState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace anim {

// The state owns this block, while the completion timers and the event source hold only weak
// pointers to it. A callback that fires after the state is gone therefore finds nothing to lock
// and returns.
struct AnimationState::Shared {
  engine::Loop* loop = nullptr;
  std::array<std::shared_ptr<TrackEntry>, kMaxTracks> tracks;
};

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const AnimationData& animation,
                       int track, bool loop, const engine::Loop& clock)
    : data_(std::move(data)),
      animation_(&animation),
      track_(track),
      loop_(loop),
      clock_(&clock),
      baseMicros_(clock.NowMicros(engine::TimeKind::Game)) {}

double TrackEntry::TrackTime() const {
  std::int64_t elapsed = clock_->NowMicros(engine::TimeKind::Game) - baseMicros_;
  // Only the clock time since the last rebase is scaled: with base_ 0.5, 2,000,000 microseconds
  // elapsed and scale 1.5, the result is 3.5 seconds.
  return base_ + static_cast<double>(elapsed) / 1e6 * scale_;
}

float TrackEntry::AnimationTime() const {
  double t = TrackTime(), d = animation_->duration;
  // At track time 5 with a duration of 2, a looping entry poses at 1 and a one-shot holds its end
  // at 2.
  return static_cast<float>(loop_ ? std::fmod(t, d) : std::min(t, d));
}

TrackEntry::HandlerId TrackEntry::AddCompletion(Handler handler) {
  // Ids count upwards and are not reused after a removal, so Complete can tell by id whether a
  // handler is still registered.
  handlers_.emplace_back(++nextHandler_, std::move(handler));
  return nextHandler_;
}

bool TrackEntry::RemoveCompletion(HandlerId id) {
  return std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }) > 0;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, engine::Loop& loop)
    : data_(std::move(data)),
      loop_(loop),
      loopSerial_(loop.Serial()),
      shared_(std::make_shared<Shared>()) {
  shared_->loop = &loop;
  // Completions are timers; the source only says that the skeleton moves on screen.
  std::weak_ptr<Shared> weak = shared_;
  engine::Loop::EventSource source;
  source.moving = [weak] {
    auto shared = weak.lock();
    return shared && AnyPlaying(*shared);
  };
  source_ = loop_.AddEventSource(std::move(source));
}

AnimationState::~AnimationState() {
  // The loop is normally alive here; when the state outlives the main loop by mistake, its timers
  // and event source were dropped with that loop already.
  engine::Loop* main = engine::Loop::MainOrNull();
  // The serial is compared as well as the address, since a later loop could be created at the same
  // address.
  bool loopAlive = main == &loop_ && main->Serial() == loopSerial_;
  for (auto& entry : shared_->tracks) {
    if (!entry) continue;
    entry->replaced_ = true;
    if (loopAlive && entry->timer_) loop_.CancelTimer(entry->timer_);
  }
  if (loopAlive) loop_.RemoveHook(source_);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name,
                                                         bool loop) {
  if (track < 0 || track >= kMaxTracks)
    throw std::out_of_range("anim::AnimationState::SetAnimation: track " + std::to_string(track) +
                            " is outside 0 .. " + std::to_string(kMaxTracks - 1));
  // The lookup comes before the slot is touched, so an unknown name throws and leaves the current
  // animation running.
  const AnimationData* animation = data_->FindAnimation(name);
  if (!animation)
    throw AnimationError(data_->file + ": the skeleton has no animation '" + name + "'");
  auto& slot = shared_->tracks[static_cast<std::size_t>(track)];
  if (slot) {
    // A caller may still hold the old entry; the flag makes Complete ignore it.
    slot->replaced_ = true;
    if (slot->timer_) loop_.CancelTimer(slot->timer_);
    slot->timer_ = 0;
  }
  auto entry = std::make_shared<TrackEntry>(data_, *animation, track, loop, loop_);
  // The scale must be set before Schedule, which divides by it and sets no timer at zero.
  entry->scale_ = timeScale_;
  slot = entry;
  Schedule(shared_, entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Current(int track) const {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  return shared_->tracks[static_cast<std::size_t>(track)];
}

void AnimationState::SetTimeScale(float scale) {
  timeScale_ = scale > 0 ? scale : 0;  // NaN compares false
  for (auto& entry : shared_->tracks) {
    if (!entry) continue;
    // TrackTime still needs the old base, clock reading and scale, so it is folded into base_
    // before they change. After 2 seconds at scale 1, a switch to 0.5 gives 2.5 one second later,
    // without a jump.
    entry->base_ = entry->TrackTime();
    entry->baseMicros_ = loop_.NowMicros(engine::TimeKind::Game);
    entry->scale_ = timeScale_;
    // The pending timer was worked out for the old speed. At scale 0 no timer is set until a later
    // call gives a positive scale.
    Schedule(shared_, entry);
  }
}

bool AnimationState::Playing() const {
  return AnyPlaying(*shared_);
}

// A finished one-shot stays in its slot and still shapes the pose, but no longer counts as
// playing.
bool AnimationState::AnyPlaying(const Shared& shared) {
  for (const auto& entry : shared.tracks)
    if (entry && entry->scale_ > 0 && (entry->loop_ || entry->completions_ == 0)) return true;
  return false;
}

Pose AnimationState::CurrentPose() const {
  Pose pose;
  CurrentPose(pose);
  return pose;
}

void AnimationState::CurrentPose(Pose& pose) const {
  SetupPose(*data_, pose);
  // Tracks are applied in index order over the setup pose.
  for (const auto& entry : shared_->tracks)
    if (entry) Apply(*data_, entry->Animation(), entry->AnimationTime(), pose);
  UpdateWorld(*data_, pose);
}

void AnimationState::Schedule(const std::shared_ptr<Shared>& shared,
                              const std::shared_ptr<TrackEntry>& entry) {
  engine::Loop& loop = *shared->loop;
  if (entry->timer_) loop.CancelTimer(entry->timer_);
  entry->timer_ = 0;
  if (entry->scale_ <= 0 || (!entry->loop_ && entry->completions_ > 0)) return;
  // The end is measured from track time zero, so late timers do not add up: duration 2 with 2
  // completions ends at 6; at track time 5 and scale 2, 0.5 seconds remain.
  double end = static_cast<double>(entry->animation_->duration) * (entry->completions_ + 1);
  double remaining = std::max(0.0, end - entry->TrackTime()) / entry->scale_;
  // Whole microseconds, rounded up, so the entry is at its end when the timer fires.
  double micros = std::ceil(remaining * 1e6);
  std::weak_ptr<Shared> weakShared = shared;
  std::weak_ptr<TrackEntry> weakEntry = entry;
  entry->timer_ = loop.AddTimer(engine::TimeKind::Game, (micros + 0.5) / 1e6,
                                [weakShared, weakEntry] { Complete(weakShared, weakEntry); });
}

void AnimationState::Complete(const std::weak_ptr<Shared>& weakShared,
                              const std::weak_ptr<TrackEntry>& weakEntry) {
  auto shared = weakShared.lock();
  auto entry = weakEntry.lock();
  if (!shared || !entry || entry->replaced_) return;
  entry->timer_ = 0;
  ++entry->completions_;
  // The next timer is set before the handlers run, so a handler that replaces the animation also
  // cancels it.
  if (entry->loop_) Schedule(shared, entry);
  // A handler may add or remove handlers, replace the animation or destroy the state: each one
  // still registered when its turn comes runs, from a copy.
  std::vector<TrackEntry::HandlerId> ids;
  // Handlers added during this pass are not in the list and wait for the next completion.
  for (const auto& h : entry->handlers_) ids.push_back(h.first);
  for (TrackEntry::HandlerId id : ids) {
    auto it = std::find_if(entry->handlers_.begin(), entry->handlers_.end(),
                           [id](const auto& h) { return h.first == id; });
    if (it == entry->handlers_.end()) continue;
    TrackEntry::Handler handler = it->second;
    if (handler) handler();
  }
}

}  // namespace anim
