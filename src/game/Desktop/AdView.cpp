// The stand-in's ad overlay: the window, its countdown and its two ends.
#include "Desktop/AdView.h"

#include <string>

#include "BaseUIView.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace {
constexpr const char* kPackage = "HomePage";
constexpr double kTickSeconds = 1.0;
// The progress bar's track in the video picture (ad_video.svg), in the picture's units, which
// are design units: the fill grows over it from the left.
constexpr float kBarX = 40, kBarY = 950, kBarWidth = 820, kBarHeight = 14;
constexpr ui::Color kBarColour{0xff, 0xd2, 0x3f, 0xff};
// The "video": the picture bobs gently up and down while the ad plays.
constexpr float kBobDesignUnits = 14;
constexpr double kBobSeconds = 1.2;
}  // namespace

AdView::AdView(EndAction onEnd) : onEnd_(std::move(onEnd)) {
  BaseUIView::AddUIPackage(kPackage);
  auto content = ui::As<ui::Component>(ui::Packages::Create(kPackage, UI_AdView::kComponent));
  ui::Root& root = ui::Root::Instance();
  content->SetSize(root.Width(), root.Height());
  window_->SetContent(content);
  window_->SetName(std::string(kPackage) + "_" + UI_AdView::kComponent);
  ui_ = UI_AdView(content);
  progress_->SetShape(ui::Shape::Rect);
  progress_->SetFillColor(kBarColour);
  progress_->SetFilled(true);
  progress_->SetTouchable(false);
  if (ui_.m_video) {
    videoRest_ = ui_.m_video->Position();
    progress_->SetPosition(videoRest_.x + kBarX, videoRest_.y + kBarY);
    content->AddChildAt(progress_, content->GetChildIndex(*ui_.m_video) + 1);
    content->SetRelation(*progress_, ui::Relation::CenterX);
  }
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
  Animate();
}

void AdView::Animate() {
  // The bob belongs to the picture and stops when the overlay hides; the fill is kept here and
  // stopped at the end, so each showing starts afresh.
  progress_->SetSize(0, kBarHeight);
  if (fill_) fill_->Kill();
  fill_ = ui::TweenFloat(0, kBarWidth, kAdSeconds,
                         [bar = progress_](float w) { bar->SetSize(w, kBarHeight); });
  fill_->SetEase(ui::Ease::Linear);
  if (ui_.m_video) {
    ui::Tweens::KillFor(*ui_.m_video);
    ui_.m_video->SetY(videoRest_.y);
    // The bar's track is part of the picture: the fill moves with it.
    ui::TweenMoveY(ui_.m_video, videoRest_.y - kBobDesignUnits, kBobSeconds)
        ->SetEase(ui::Ease::SineInOut)
        .SetRepeat(-1, true)
        .OnUpdate([video = ui_.m_video, bar = progress_] { bar->SetY(video->Y() + kBarY); });
    progress_->SetY(videoRest_.y + kBarY);
  }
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
  if (fill_) fill_->Kill();
  fill_.reset();
  showing_ = false;
  window_->Hide();
  trace_.Closed();
  if (onEnd_) onEnd_(end);
}
