// The stand-in's ad overlay: the window, its countdown and its two ends.
#include "Desktop/AdView.h"

#include <string>

#include "BaseUIView.h"
#include "ui/Package.h"
#include "ui/Root.h"

namespace {
constexpr const char* kPackage = "HomePage";
constexpr double kTickSeconds = 1.0;
}  // namespace

AdView::AdView(EndAction onEnd) : onEnd_(std::move(onEnd)) {
  BaseUIView::AddUIPackage(kPackage);
  auto content = ui::As<ui::Component>(ui::Packages::Create(kPackage, UI_AdView::kComponent));
  ui::Root& root = ui::Root::Instance();
  content->SetSize(root.Width(), root.Height());
  window_->SetContent(content);
  window_->SetName(std::string(kPackage) + "_" + UI_AdView::kComponent);
  ui_ = UI_AdView(content);
  if (ui_.m_closeBtn.m_btn) ui_.m_closeBtn.m_btn->SetClickHandler([this] { Close(); });
}

AdView::~AdView() {
  if (tick_)
    if (engine::Loop* loop = engine::Loop::MainOrNull()) loop->CancelTimer(tick_);
  if (showing_) window_->Hide();
}

void AdView::Show() {
  if (showing_) return;
  showing_ = true;
  secondsLeft_ = kAdSeconds;
  window_->Show();
  trace_.Opened();
  if (ui_.m_countdown) ui_.m_countdown->SetText(std::to_string(secondsLeft_) + kCountdownSuffix);
  startMicros_ = engine::Loop::Main().NowMicros(engine::TimeKind::Real);
  ScheduleTick();
}

void AdView::ScheduleTick() {
  // Each second counted from the start, so the ad lasts kAdSeconds however the frames fall.
  engine::Loop& loop = engine::Loop::Main();
  const int elapsed = kAdSeconds - secondsLeft_ + 1;
  const double due = static_cast<double>(startMicros_) / 1e6 + elapsed * kTickSeconds;
  tick_ = loop.AddTimer(engine::TimeKind::Real, due - loop.RealTime(), [this] { Tick(); });
}

void AdView::Close() {
  if (showing_) Finish(End::Closed);
}

void AdView::Tick() {
  tick_ = 0;
  if (--secondsLeft_ <= 0) {
    Finish(End::Watched);
    return;
  }
  if (ui_.m_countdown) ui_.m_countdown->SetText(std::to_string(secondsLeft_) + kCountdownSuffix);
  ScheduleTick();
}

void AdView::Finish(End end) {
  if (tick_) engine::Loop::Main().CancelTimer(tick_);
  tick_ = 0;
  showing_ = false;
  window_->Hide();
  trace_.Closed();
  if (onEnd_) onEnd_(end);
}
