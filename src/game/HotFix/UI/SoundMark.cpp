// The pressable sound on/off mark (see SoundMark.h), drawn from plain shapes.
#include "HotFix/UI/SoundMark.h"

#include "Mgr/AudioMgr.h"

namespace HotFix::UI {
namespace {

// Draws a speaker from ellipses and rectangles and keeps it in step with the sound manager. A
// press only toggles mute there; the picture changes when the manager calls the listener that
// Attach registers.
constexpr ui::Color kBack{20, 20, 30, 150};
constexpr ui::Color kInk{255, 255, 255, 255};
constexpr ui::Color kCross{230, 60, 60, 255};

void Paint(ui::Graph& graph, ui::Shape shape, ui::Color color, float x, float y, float w, float h) {
  graph.SetShape(shape);
  graph.SetFillColor(color);
  graph.SetFilled(true);
  // The shapes ignore touches, leaving presses to mark_, which holds the click handler.
  graph.SetTouchable(false);
  graph.SetPosition(x, y);
  graph.SetSize(w, h);
}

}  // namespace

SoundMark::SoundMark() {
  const float s = kSize;
  Paint(*back_, ui::Shape::Ellipse, kBack, 0, 0, s, s);
  Paint(*waves_, ui::Shape::Ellipse, kInk, s * 0.45f, s * 0.3f, s * 0.25f, s * 0.4f);
  Paint(*body_, ui::Shape::Rect, kInk, s * 0.2f, s * 0.38f, s * 0.15f, s * 0.24f);
  Paint(*cone_, ui::Shape::Rect, kInk, s * 0.32f, s * 0.25f, s * 0.18f, s * 0.5f);
  Paint(*bar_, ui::Shape::Rect, kCross, s * 0.12f, s * 0.45f, s * 0.76f, s * 0.1f);
  // back_ goes in first and bar_ last, so the bar lies over the speaker. With a size of 72, waves_
  // starts at x 32.4 and cone_ ends at 36, so the cone overlaps the waves' left edge.
  for (const auto& part : {back_, waves_, body_, cone_, bar_}) mark_->AddChild(part);
  mark_->SetSize(s, s);
  mark_->SetClickHandler([] {
    if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->ToggleMute();
  });
}

SoundMark::~SoundMark() {
  // The listener captures this, so it is cleared before the object goes away.
  if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->SetMuteListener(nullptr);
  mark_->RemoveFromParent();
}

void SoundMark::Attach(ui::Component& parent) {
  // For a parent 1080 wide, x is 1080 - 72 - 170 = 838.
  mark_->SetPosition(parent.Width() - kSize - kRightGap, kMargin);
  parent.AddChild(mark_);
  Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance();
  // Sets the starting look, since the listener reports later changes; without a sound manager the
  // mark shows as unmuted.
  Show(audio && audio->IsMuted());
  if (audio) audio->SetMuteListener([this](bool muted) { Show(muted); });
}

void SoundMark::Show(bool muted) {
  waves_->SetVisible(!muted);
  bar_->SetVisible(muted);
}

}  // namespace HotFix::UI
