// The floating "+N" / "-N" beside the board's counters (see CounterFloaters.h).
#include "HotFix/UI/CounterFloaters.h"

#include <algorithm>
#include <string>

#include "engine/Loop.h"
#include "ui/Tween.h"

namespace HotFix::UI {
namespace {

constexpr float kGap = 10;  // between the counter's digits and the floater
constexpr float kOutline = 2;
constexpr ui::Color kOutlineInk{74, 42, 16, 255};  // the board's ink

std::string Signed(int delta) {
  return (delta > 0 ? "+" : "") + std::to_string(delta);
}

// The right end of the counter's laid-out text, at the height of its middle, in root space.
ui::Vec2 BesideText(const ui::TextField& text) {
  float width = text.Block().width;
  float right = text.Align() == ui::HAlign::Left     ? width
                : text.Align() == ui::HAlign::Center ? (text.Width() + width) / 2
                                                     : text.Width();
  return text.LocalToGlobal({right + kGap, text.Height() / 2});
}

// The floater: its text over dark copies of it a little off each way, an outline that makes it
// read on the board's light and dark parts alike.
std::shared_ptr<ui::Component> MakeFloater(ui::Color color) {
  auto floater = std::make_shared<ui::Component>();
  floater->SetName(CounterFloaters::kName);
  floater->SetTouchable(false);
  // Four dark copies at the corners, then the text itself in the middle of them.
  constexpr int kCopies = 5;
  const ui::Vec2 offsets[kCopies] = {{0, 0},
                                     {2 * kOutline, 0},
                                     {0, 2 * kOutline},
                                     {2 * kOutline, 2 * kOutline},
                                     {kOutline, kOutline}};
  for (int i = 0; i < kCopies; ++i) {
    auto text = std::make_shared<ui::TextField>();
    bool front = i == kCopies - 1;
    text->SetStyle(
        {.size = CounterFloaters::kFontSize, .color = front ? color : kOutlineInk, .bold = true});
    text->SetTouchable(false);
    text->SetPosition(offsets[i].x, offsets[i].y);
    floater->AddChild(text);
  }
  return floater;
}

void SetFloaterText(ui::Component& floater, const std::string& text) {
  for (const auto& child : floater.Children()) static_cast<ui::TextField&>(*child).SetText(text);
  const ui::Widget& front = *floater.GetChildAt(floater.NumChildren() - 1);
  floater.SetSize(front.Width() + 2 * kOutline, front.Height() + 2 * kOutline);
}

}  // namespace

void CounterFloaters::Watch(int itemType, std::weak_ptr<ui::TextField> counter) {
  if (Known(itemType)) counters_[itemType].text = std::move(counter);
}

void CounterFloaters::Expect(int itemType, int icons) {
  if (Known(itemType) && icons > 0) counters_[itemType].flying += icons;
}

void CounterFloaters::Arrived(int itemType) {
  if (!Known(itemType)) return;
  Counter& c = counters_[itemType];
  c.flying = std::max(0, c.flying - 1);
  if (c.held == 0) return;
  int delta = c.held;
  c.held = 0;
  Show(c, delta);
}

void CounterFloaters::Changed(int itemType, int delta) {
  if (!Known(itemType) || delta == 0) return;
  Counter& c = counters_[itemType];
  if (delta > 0 && c.flying > 0) {
    c.held += delta;
    return;
  }
  Show(c, delta);
}

int CounterFloaters::Live() const {
  return *live_;
}

void CounterFloaters::Show(Counter& c, int delta) {
  std::shared_ptr<ui::TextField> counter = c.text.lock();
  std::shared_ptr<ui::Component> layer = view_.lock();
  if (!counter || !layer || !counter->OnRoot()) return;
  const double now = engine::Loop::Main().GameTime();
  // One still waiting to start takes this change in, if it goes the same way.
  if (auto waiting = c.waiting.lock();
      waiting && c.waitingStart > now && (c.waitingDelta > 0) == (delta > 0)) {
    c.waitingDelta += delta;
    SetFloaterText(*waiting, Signed(c.waitingDelta));
    return;
  }
  std::shared_ptr<ui::Component> floater = MakeFloater(delta > 0 ? kGain : kLoss);
  SetFloaterText(*floater, Signed(delta));
  ui::Vec2 at = layer->GlobalToLocal(BesideText(*counter));
  const float x = at.x, y = at.y - floater->Height() / 2;
  floater->SetPosition(x, y);
  const double start = std::max(now, c.free);
  floater->SetVisible(start <= now);
  layer->AddChild(floater);

  c.free = start + kSeconds * kLine / kRise;
  c.waiting = floater;
  c.waitingDelta = delta;
  c.waitingStart = start;
  ++*live_;
  std::weak_ptr<ui::Component> weak = floater;
  ui::TweenFloat(0, 1, kSeconds,
                 [weak, x, y](float t) {
                   auto f = weak.lock();
                   if (!f) return;
                   f->SetVisible(true);
                   f->SetPosition(x, y - kRise * t);
                   f->SetAlpha(1 - t * t);
                 })
      ->SetEase(ui::Ease::Linear)
      .SetDelay(start - now)
      .OnComplete([weak, live = live_] {
        --*live;
        if (auto f = weak.lock()) f->RemoveFromParent();
      });
}

}  // namespace HotFix::UI
