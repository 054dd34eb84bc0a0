// The desktop stand-in's rewarded ad: a full-screen overlay (component "AdView" of the "HomePage"
// package) with a countdown "5秒后获得奖励" that the player watches to the end or closes early
// with its close button. It belongs to the ad service's side, not to the game's views: it is a
// window of its own on the UI root, outside the view manager.
//
// Show() puts the overlay on top and starts the countdown (real time, one step per second), the
// progress bar filling over the 5 s and the picture bobbing as a video would move; at 0
// the overlay goes and the end action hears Watched; Close() (the close button, Esc) ends it at
// once with Closed. The same overlay is shown again for the next ad.
//
// The overlay's widgets are bound by UI_AdView (HotFix/UI/UI_AdView.h).
//
// Failure: the constructor throws ui::PackageError when the package or the component cannot be
// had. Main thread only; needs engine::Loop::Main().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "HotFix/UI/PageTrace.h"
#include "HotFix/UI/UI_AdView.h"
#include "engine/Loop.h"
#include "ui/ImageLoader.h"
#include "ui/Tween.h"
#include "ui/Window.h"

class AdView {
 public:
  // Length of one ad.
  static constexpr int kAdSeconds = 5;
  static constexpr const char* kCountdownSuffix = "秒后获得奖励";

  enum class End { Watched, Closed };
  using EndAction = std::function<void(End)>;

  explicit AdView(EndAction onEnd);
  ~AdView();
  AdView(const AdView&) = delete;
  AdView& operator=(const AdView&) = delete;

  // Shows the overlay and starts a new countdown; nothing when it already shows.
  void Show();
  // Ends the ad early (no reward); nothing when it does not show.
  void Close();
  bool Showing() const { return showing_; }
  int SecondsLeft() const { return secondsLeft_; }
  const UI_AdView& Ui() const { return ui_; }
  const std::shared_ptr<ui::Window>& Wnd() const { return window_; }
  // The progress bar's fill over the picture's track: empty at the start, full at the end.
  const std::shared_ptr<ui::Graph>& Progress() const { return progress_; }

 private:
  void ScheduleTick();
  void Animate();
  void Tick();
  void Finish(End end);

  EndAction onEnd_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  UI_AdView ui_;
  std::shared_ptr<ui::Graph> progress_ = std::make_shared<ui::Graph>();
  ui::Vec2 videoRest_;
  ui::TweenPtr fill_;
  bool showing_ = false;
  int secondsLeft_ = 0;
  engine::Loop::TimerId tick_ = 0;
  std::int64_t startMicros_ = 0;
  HotFix::UI::PageTrace trace_{"Ad"};
};
