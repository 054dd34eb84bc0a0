// The progress bar (see Progress.h).
#include "simulate/Progress.h"

#include <fmt/core.h>

#include <cstdio>
#include <string>

namespace sim {
namespace {
// Counts finished players and their rolls, and redraws one line on standard error from those
// totals. Done updates the totals even when drawing is off, then draws unless the last drawing is
// too recent; Finish draws once more and ends the line. Speed and time left are averages since
// construction.
constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
}  // namespace

Progress::Progress(std::uint64_t players, bool enabled)
    : total_(players), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

void Progress::Done(std::uint64_t rolls) {
  ++done_;
  rolls_ += rolls;
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  // The last player skips the time limit, so the bar reaches its full length.
  if (done_ < total_ && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  Draw();
}

void Progress::Draw() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double share = total_ ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
  // Relies on done_ not exceeding total_; otherwise the count of dots, and the unsigned total_ -
  // done_ below, would wrap.
  const int filled = static_cast<int>(share * kBarWidth);
  const double rate = seconds > 0 ? static_cast<double>(rolls_) / seconds : 0;
  // Time per player so far, times the players left: 20 of 100 done in 10 s gives 0.5 * 80 = 40 s.
  const double left =
      done_ > 0 ? seconds / static_cast<double>(done_) * static_cast<double>(total_ - done_) : 0;
  fmt::print(stderr, "\r[{}{}] {}/{} players, {:.0f} rolls/s, {:.0f} s left ",
             std::string(static_cast<std::size_t>(filled), '#'),
             std::string(static_cast<std::size_t>(kBarWidth - filled), '.'), done_, total_, rate,
             left);
  std::fflush(stderr);
}

void Progress::Finish() {
  if (!enabled_) return;
  Draw();
  fmt::print(stderr, "\n");
}

}  // namespace sim
