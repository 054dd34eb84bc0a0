// The floating "+N" / "-N" beside the board's counters (see CounterFloaters.h).
#include "HotFix/UI/CounterFloaters.h"

#include <algorithm>
#include <string>

#include "engine/Loop.h"

namespace HotFix::UI {
namespace {

constexpr float kGap = 10;  // between the counter's digits and the floater
constexpr float kOutline = 2;
constexpr ui::Color kOutlineInk{74, 42, 16, 255};  // the board's ink

std::string Signed(int delta) {
  std::string text = std::to_string(delta);
  if (delta > 0) text.insert(text.begin(), '+');
  return text;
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

ui::TextField& Front(const ui::Component& floater) {
  return static_cast<ui::TextField&>(*floater.GetChildAt(floater.NumChildren() - 1));
}

void SetFloaterText(ui::Component& floater, const std::string& text) {
  ui::TextField& front = Front(floater);
  // The copies always show the front's text: a spare taken for its text needs none of them set.
  if (front.Text() != text)
    for (const auto& child : floater.Children()) static_cast<ui::TextField&>(*child).SetText(text);
  floater.SetSize(front.Width() + 2 * kOutline, front.Height() + 2 * kOutline);
}

}  // namespace

std::shared_ptr<ui::Component> CounterFloaters::Take(ui::Color color, const std::string& text) {
  if (spare_.empty()) return MakeFloater(color);
  // One that shows this text already needs no new layout of its five copies.
  auto pick = std::find_if(spare_.begin(), spare_.end(),
                           [&](const auto& floater) { return Front(*floater).Text() == text; });
  if (pick == spare_.end()) pick = spare_.end() - 1;
  std::shared_ptr<ui::Component> floater = std::move(*pick);
  spare_.erase(pick);
  Front(*floater).SetColor(color);
  return floater;
}

void CounterFloaters::Hook() {
  engine::Loop& loop = engine::Loop::Main();
  // Hooks on a loop that has gone went with it.
  if (hook_ != 0 && loopSerial_ == loop.Serial()) return;
  loopSerial_ = loop.Serial();
  hook_ =
      loop.AddHook(engine::HookPhase::Tweens, [this] { Update(engine::Loop::Main().GameTime()); });
  engine::Loop::EventSource moving;
  moving.moving = [this] { return !floaters_.empty(); };
  source_ = loop.AddEventSource(std::move(moving));
}

void CounterFloaters::Unhook() {
  if (hook_ == 0) return;
  engine::Loop* loop = engine::Loop::MainOrNull();
  if (loop && loop->Serial() == loopSerial_) {
    loop->RemoveHook(hook_);
    loop->RemoveHook(source_);
  }
  hook_ = source_ = 0;
}

CounterFloaters::~CounterFloaters() {
  Unhook();
  for (Floater& f : floaters_) f.widget->RemoveFromParent();
}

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

void CounterFloaters::Show(Counter& c, int delta) {
  std::shared_ptr<ui::TextField> counter = c.text.lock();
  std::shared_ptr<ui::Component> layer = view_.lock();
  if (!counter || !layer || !counter->OnRoot()) return;
  const double now = engine::Loop::Main().GameTime();
  // One still waiting to start takes this change in, if it goes the same way.
  if (auto waiting = c.waiting.lock();
      waiting && !waiting->Visible() && (c.waitingDelta > 0) == (delta > 0)) {
    c.waitingDelta += delta;
    SetFloaterText(*waiting, Signed(c.waitingDelta));
    return;
  }
  const std::string text = Signed(delta);
  std::shared_ptr<ui::Component> floater = Take(delta > 0 ? kGain : kLoss, text);
  SetFloaterText(*floater, text);
  ui::Vec2 at = layer->GlobalToLocal(BesideText(*counter));
  const double start = std::max(now, c.free);
  floaters_.push_back({floater, at.x, at.y - floater->Height() / 2, start});
  floater->SetVisible(false);
  layer->AddChild(floater);
  c.free = start + kSeconds * kLine / kRise;
  c.waiting = floater;
  c.waitingDelta = delta;
  Hook();
  Update(now);
}

void CounterFloaters::Update(double now) {
  std::erase_if(floaters_, [this, now](Floater& f) {
    const double t = (now - f.start) / kSeconds;
    if (t >= 1) {
      f.widget->RemoveFromParent();
      // Spare now: no counter may take a change into it as if it were still waiting to start
      // (the same floater, told without locking each counter's pointer).
      for (Counter& c : counters_)
        if (!c.waiting.owner_before(f.widget) && !f.widget.owner_before(c.waiting))
          c.waiting.reset();
      spare_.push_back(std::move(f.widget));
      return true;
    }
    f.widget->SetVisible(t >= 0);
    if (t >= 0) {
      const float k = static_cast<float>(t);
      f.widget->SetPosition(f.x, f.y - kRise * k);
      f.widget->SetAlpha(1 - k * k);
    }
    return false;
  });
  if (floaters_.empty()) Unhook();
}

}  // namespace HotFix::UI
