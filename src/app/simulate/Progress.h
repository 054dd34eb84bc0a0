// The progress bar of a simulation on standard error: players done, rolls per second and the
// time left, redrawn in place a few times a second. Only when standard error is a terminal; in
// a pipe or a file it writes nothing. Reads the wall clock (it reports real time).
#pragma once

#include <chrono>
#include <cstdint>

namespace sim {

class Progress {
 public:
  // `enabled` false: draws nothing (the caller tells whether stderr is a terminal).
  Progress(std::uint64_t players, bool enabled);
  void Done(std::uint64_t rolls);
  // Ends the bar's line.
  void Finish();

 private:
  void Draw();
  std::uint64_t total_, done_ = 0, rolls_ = 0;
  bool enabled_;
  std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace sim
