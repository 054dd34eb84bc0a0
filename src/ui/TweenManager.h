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
  void Add(TweenPtr tween) {
    running.push_back(std::move(tween));
    nextEnd_.changes = ~std::uint64_t{0};
  }
  // The running tween that ends first (the earliest order among equal ends), or null.
  TweenPtr NextEnd(std::int64_t& due, std::uint64_t& order) const;
  void CompleteNext();
  // Brings every tween to the loop's game time; tweens started meanwhile wait for the next pass.
  void EvaluateAll(bool mayComplete);
  void Sweep();

  std::vector<TweenPtr> running;

 private:
  std::uint64_t loopSerial_ = 0;  // the loop the hooks are on (0: none)
  engine::Loop::HookId hook_ = 0, source_ = 0;
  // Hooks left on an earlier loop see another generation and do nothing.
  std::uint64_t generation_ = 0;
  std::int64_t evaluatedAt_ = -1;  // the game time every tween was last brought to

  TweenPtr ScanNextEnd(std::int64_t& due, std::uint64_t& order) const;
  // The last answer of NextEnd, good while Tween::Changes() is what it was then.
  struct KnownEnd {
    std::uint64_t changes = ~std::uint64_t{0};
    std::weak_ptr<Tween> tween;
    bool none = true;
    std::int64_t due = 0;
    std::uint64_t order = 0;
  };
  mutable KnownEnd nextEnd_;
};

}  // namespace ui
