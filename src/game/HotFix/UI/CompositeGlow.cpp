// The pulsing glow behind the composite button (see CompositeGlow.h).
#include "HotFix/UI/CompositeGlow.h"

#include "ui/Component.h"

namespace HotFix::UI {

// Keeps one glow picture and at most one endless tween on it. Attach places the picture behind a
// button, and Show starts or ends the tween as the caller's answer changes. Glowing looks at both
// the picture and the tween, so repeated Show(true) calls leave a running pulse alone.
CompositeGlow::CompositeGlow() {
  glow_->SetName(kName);
  glow_->SetSize(kWidth, kHeight);
  glow_->SetPivot(0.5f, 0.5f);
  glow_->SetTouchable(false);
  glow_->SetVisible(false);
}

CompositeGlow::~CompositeGlow() {
  if (pulse_) pulse_->Kill();
  glow_->RemoveFromParent();
}

void CompositeGlow::Attach(const std::shared_ptr<ui::Button>& button) {
  if (!button || !button->Parent()) return;
  ui::Component& parent = *button->Parent();
  // Set here, not when made: the page's package is loaded by then.
  glow_->SetUrl(kUrl);
  // A button 200 wide at X 100 puts the glow at 100 + (200 - 320) / 2 = 40.
  glow_->SetPosition(button->X() + (button->Width() - kWidth) / 2,
                     button->Y() + (button->Height() - kHeight) / 2);
  parent.AddChildAt(glow_, parent.GetChildIndex(*button));
}

void CompositeGlow::Show(bool canCombine) {
  if (!canCombine) {
    if (pulse_) pulse_->Rewind();
    pulse_.reset();
    glow_->SetVisible(false);
    return;
  }
  // A tween that no longer runs fails this test even while the glow is visible, so a new one is
  // made.
  if (Glowing()) return;
  glow_->SetVisible(true);
  glow_->SetScale(1, 1);
  glow_->SetAlpha(kRestAlpha);
  pulse_ = ui::TweenScaleFade(glow_, {kPeakScale, kPeakScale}, kPeakAlpha, kPulseSeconds);
  pulse_->SetEase(ui::Ease::SineInOut).SetRepeat(-1, true);
}

bool CompositeGlow::Glowing() const {
  return glow_->Visible() && pulse_ && pulse_->Running();
}

}  // namespace HotFix::UI
