// The panel that shows the last exchange code for a while (see CodePanel.h).
#include "HotFix/UI/CodePanel.h"

#include <algorithm>

#include "HotFix/Enum/GameConst.h"
#include "ui/Root.h"

namespace HotFix::UI {
namespace {

constexpr int kFontSize = 30;
constexpr float kPadding = 24;
constexpr float kBelowTips = 110;  // clear of the tip's own line
constexpr ui::Color kBack{20, 20, 30, 210};
constexpr ui::Color kInk{255, 236, 150, 255};

}  // namespace

CodePanel::CodePanel() {
  back_->SetShape(ui::Shape::Rect);
  back_->SetFillColor(kBack);
  back_->SetFilled(true);
  back_->SetTouchable(false);
  text_->SetStyle({.size = kFontSize, .color = kInk, .bold = false});
  text_->SetAlign(ui::HAlign::Center);
  text_->SetTouchable(false);
  panel_->SetTouchable(false);
  panel_->AddChild(back_);
  panel_->AddChild(text_);
}

CodePanel::~CodePanel() {
  Clear();
}

// Measures the code on one line first and wraps it only if it is too wide, then sizes the backing
// to fit. Showing again replaces the text and starts the time over.
void CodePanel::Show(const std::string& code) {
  ui::Root& root = ui::Root::Instance();
  const float maxWidth = root.Width() - 2 * kPadding;
  text_->SetAutoSize(ui::TextAutoSize::Both);
  text_->SetText(code);
  // With a root 720 wide, maxWidth is 672 and the text may take 624; a longer code is held to that
  // width and grows in height.
  if (text_->Width() > maxWidth - 2 * kPadding) {
    text_->SetAutoSize(ui::TextAutoSize::Height);
    text_->SetSize(maxWidth - 2 * kPadding, text_->Height());
  }
  const float w = std::min(maxWidth, text_->Width() + 2 * kPadding);
  const float h = text_->Height() + 2 * kPadding;
  back_->SetSize(w, h);
  text_->SetPosition(kPadding, kPadding);
  panel_->SetSize(w, h);
  panel_->SetPosition((root.Width() - w) / 2,
                      static_cast<float>(HotFix::Enum::GameConst::TipsPosY) + kBelowTips);
  root.AddChild(panel_);
  // Without this, the timer of an earlier Show would take the new code away too soon.
  ui::Timers::Cancel(timer_);
  // The weak pointer keeps the callback from extending the panel's life.
  timer_ = ui::Timers::CallLater(panel_, kSeconds, [weak = std::weak_ptr(panel_)] {
    if (auto panel = weak.lock()) panel->RemoveFromParent();
  });
}

// The text stays in text_ after the panel goes, so being on the root decides.
std::string CodePanel::Shown() const {
  return panel_->OnRoot() ? text_->Text() : std::string();
}

void CodePanel::Clear() {
  ui::Timers::Cancel(timer_);
  panel_->RemoveFromParent();
}

}  // namespace HotFix::UI
