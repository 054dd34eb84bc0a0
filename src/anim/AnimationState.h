// The player of one skeleton: tracks that each play one animation, on the engine loop's game time.
//
// SetAnimation(track, name, loop) starts an animation on a track at once, replacing what the track
// played; it yields the track's new entry. An entry's completion handlers run when it reaches its
// end: once for an animation that does not loop, at the end of every cycle for one that does. An
// entry that is replaced before its end never completes. The time scale of the state multiplies
// the speed of every entry, the running ones included (1 is normal speed, 0 holds still).
//
// Time. An entry's track time is worked out from the loop's game time whenever it is asked, so a
// pose is right at any moment it is drawn. A completion is a timer of the loop at the game time the
// entry reaches its end, rescheduled when the time scale changes, so it fires on time even when
// the loop jumps from event to event without drawing frames. While an entry still moves, the
// state is a moving event source of the loop, so a window (and a frame-stepped virtual clock)
// goes on drawing frames, while an event-jumping virtual clock goes straight to the completions.
//
// Lifetime. The loop must outlive the state and its entries; entries hold no reference to the
// state (only to the skeleton data), so a handler may replace the animation or destroy the state.
// Handlers run in the order they were added. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Pose.h"
#include "anim/SkeletonData.h"
#include "engine/Loop.h"

namespace anim {

// Tracks are numbered 0 .. kMaxTracks - 1; later tracks are laid over earlier ones.
inline constexpr int kMaxTracks = 8;

class TrackEntry {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;

  const AnimationData& Animation() const { return *animation_; }
  int Track() const { return track_; }
  bool Loop() const { return loop_; }
  // Seconds into the entry at the loop's game time, speed applied; a looping entry's time goes on
  // past the duration.
  double TrackTime() const;
  // The time within the animation that the pose shows: the track time wrapped into the duration
  // when looping, else held at the end once reached.
  float AnimationTime() const;
  // Completions so far (cycles for a looping entry; 0 or 1 otherwise).
  int Completions() const { return completions_; }
  // Not looping and at its end.
  bool Finished() const { return !loop_ && completions_ > 0; }
  // Replaced on its track (or its state is gone): it never completes again.
  bool Replaced() const { return replaced_; }

  // Adds a completion handler; the id removes it again.
  HandlerId AddCompletion(Handler handler);
  // False when no handler of that id is registered.
  bool RemoveCompletion(HandlerId id);
  std::size_t CompletionHandlers() const { return handlers_.size(); }

  // Made by AnimationState only.
  TrackEntry(std::shared_ptr<const SkeletonData> data, const AnimationData& animation, int track,
             bool loop, const engine::Loop& clock);

 private:
  friend class AnimationState;
  std::shared_ptr<const SkeletonData> data_;  // keeps animation_ alive as long as the entry
  const AnimationData* animation_;
  int track_;
  bool loop_;
  const engine::Loop* clock_;
  // Track time = base_ + (game time - baseMicros_) * scale_.
  double base_ = 0;
  std::int64_t baseMicros_ = 0;
  float scale_ = 1;
  int completions_ = 0;
  bool replaced_ = false;
  engine::Loop::TimerId timer_ = 0;
  std::vector<std::pair<HandlerId, Handler>> handlers_;
  HandlerId nextHandler_ = 0;
};

class AnimationState {
 public:
  AnimationState(std::shared_ptr<const SkeletonData> data, engine::Loop& loop);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& Data() const { return *data_; }

  // Starts the animation of that name on track (0 .. kMaxTracks - 1) and yields the new entry.
  // Throws AnimationError (naming the skeleton file and the name) when the skeleton has no such
  // animation; the track then plays on as before. A track outside the range is a programming
  // error and throws std::out_of_range.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  // The entry a track plays now, or null.
  std::shared_ptr<TrackEntry> Current(int track) const;

  float TimeScale() const { return timeScale_; }
  // Below 0 (or not a number) counts as 0.
  void SetTimeScale(float scale);

  // True while an entry still moves (a looping one, or one not at its end, at a speed above 0).
  bool Playing() const;
  // The skeleton at the loop's game time: set-up pose, tracks laid over it in order, bones in
  // skeleton space.
  Pose CurrentPose() const;
  // The same into an existing pose, reusing its storage.
  void CurrentPose(Pose& pose) const;

 private:
  struct Shared;
  static void Schedule(const std::shared_ptr<Shared>& shared,
                       const std::shared_ptr<TrackEntry>& entry);
  static void Complete(const std::weak_ptr<Shared>& shared, const std::weak_ptr<TrackEntry>& entry);
  static bool AnyPlaying(const Shared& shared);

  std::shared_ptr<const SkeletonData> data_;
  engine::Loop& loop_;
  std::uint64_t loopSerial_;
  float timeScale_ = 1;
  // What the loop's timers and event source reach: they hold it weakly, so they do nothing once
  // the state is gone.
  std::shared_ptr<Shared> shared_;
  engine::Loop::HookId source_ = 0;
};

}  // namespace anim
