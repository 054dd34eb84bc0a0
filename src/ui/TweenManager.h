// The running tweens of a session (ui::Context owns them) and their place in the loop: the tween
// phase hook and the event source of tween ends, registered with the main loop on the first tween
// and removed when the manager goes. Internal to the UI layer; the Tween functions (Tween.h)
// are the interface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Loop.h"
#include "ui/Tween.h"

namespace ui {

class TweenManager {
 public:
  TweenManager() = default;
  // Kills every running tween without callbacks and takes the hooks off the loop they are on.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Registers the hooks with the main loop unless they are on it already.
  void Ensure();
  void Add(TweenPtr tween);
  // The running tween that ends first (the earliest order among equal ends), or null. It stays
  // in `running` until the next Sweep.
  Tween* NextEnd(std::int64_t& due, std::uint64_t& order) const;
  // A running tween's end moved.
  void EndChanged(const Tween& tween);
  // A running tween completed or was killed.
  void Stopped(const Tween& tween);
  // Puts on every value the running tweens left waiting on the widget, in their order.
  void Settle(const Widget& widget);
  // Something besides the clock changed what a pass of EvaluateAll would do.
  void Changed() { changed_ = true; }
  // The game time of the last pass that found nothing to do but move the clock (-1: none).
  std::int64_t QuietMicros() const { return quietMicros_; }
  void CompleteNext();
  // Brings every tween to the loop's game time; tweens started meanwhile wait for the next pass.
  void EvaluateAll(bool mayComplete);
  // Drops the tweens that ended; while tweens are being evaluated it waits for the walk to end,
  // so that nothing a callback does takes a tween from under the walk.
  void Sweep();

  std::vector<TweenPtr> running;

 private:
  std::uint64_t loopSerial_ = 0;  // the loop the hooks are on (0: none)
  engine::Loop::HookId hook_ = 0, source_ = 0;
  // Hooks left on an earlier loop see another generation and do nothing.
  std::uint64_t generation_ = 0;
  std::int64_t evaluatedAt_ = -1;  // the game time every tween was last brought to
  int walking_ = 0;                // EvaluateAll and CompleteNext passes under way
  bool ended_ = false;             // a tween stopped since the last Sweep
  bool changed_ = true;            // since the last full pass of EvaluateAll (see there)
  bool allQuiet_ = false;          // after it, every running tween was QuietlyWaiting
  std::uint64_t removalsAtPass_ = ~std::uint64_t{0};  // Widget::TreeRemovals when it began
  std::int64_t quietMicros_ = -1;

  Tween* ScanNextEnd(std::int64_t& due, std::uint64_t& order) const;
  // The first end kept up to date as tweens start, stop and move their ends (the loop asks for it
  // before every event): only a stop or a later end of the first one itself takes a scan.
  struct KnownEnd {
    bool valid = false;
    Tween* tween = nullptr;  // null: no running tween has an end
    std::int64_t due = 0;
    std::uint64_t order = 0;
  };
  // Makes the known end the tween's when it ends first.
  void Consider(const Tween& tween) const;
  mutable KnownEnd nextEnd_;
};

}  // namespace ui
