// The UI root: content scaling, pointer input and clicks, the click sound, the tooltip window,
// named events and the frame's drawing.
#include "ui/Root.h"

#include <algorithm>

#include "engine/Log.h"
#include "ui/Button.h"
#include "ui/Context.h"
#include "ui/Package.h"
#include "ui/TextField.h"
#include "ui/Tween.h"

namespace ui {
namespace {

// How far from the pointer the tooltip's corner sits, in design units.
constexpr float kTooltipOffset = 24;

// The widget a click on `hit` reaches: it or its nearest ancestor that takes clicks.
Widget* ClickTarget(Widget* hit) {
  for (Widget* w = hit; w; w = w->Parent())
    if (w->Clickable()) return w;
  return nullptr;
}

TextField* FirstTextField(Widget& w) {
  if (auto* t = dynamic_cast<TextField*>(&w)) return t;
  if (auto* c = dynamic_cast<Component*>(&w))
    for (const auto& child : c->Children())
      if (TextField* t = FirstTextField(*child)) return t;
  return nullptr;
}

}  // namespace

Root::Root() {
  SetName("Root");
  Relayout();
}

Root& Root::Instance() {
  return Context::Current().UiRoot();
}

void Root::SetContentScaleFactor(float designWidth, float designHeight, ScreenMatchMode mode) {
  designWidth_ = designWidth;
  designHeight_ = designHeight;
  mode_ = mode;
  Relayout();
}

void Root::SetScreenSize(int pixelWidth, int pixelHeight) {
  screenWidth_ = std::max(pixelWidth, 1);
  screenHeight_ = std::max(pixelHeight, 1);
  Relayout();
}

void Root::Relayout() {
  scale_ = mode_ == ScreenMatchMode::MatchHeight ? screenHeight_ / designHeight_
                                                 : screenWidth_ / designWidth_;
  if (scale_ <= 0) scale_ = 1;
  SetSize(screenWidth_ / scale_, screenHeight_ / scale_);
}

void Root::OnPointerDown(float px, float py) {
  pointer_ = WindowToRoot(px, py);
  HideTooltips();
  Widget* target = ClickTarget(HitTest(pointer_));
  Press(target, dynamic_cast<Button*>(target));
}

void Root::Press(Widget* target, Button* button) {
  pressed_ = target ? target->weak_from_this() : std::weak_ptr<Widget>();
  pressedButton_ = pressed_.expired() ? nullptr : button;
  // ShowHeld(true) without its hit test: nothing has changed since target was found.
  if (pressedButton_) pressedButton_->SetHeld(true);
}

void Root::OnPointerMove(float px, float py) {
  pointer_ = WindowToRoot(px, py);
  ShowHeld(true);
}

void Root::ShowHeld(bool pointerDown) {
  std::shared_ptr<Widget> pressed = pressed_.lock();
  Button* button = pressed ? pressedButton_ : nullptr;
  if (!button) return;
  button->SetHeld(pointerDown && ClickTarget(HitTest(pointer_)) == button);
}

void Root::OnPointerUp(float px, float py) {
  pointer_ = WindowToRoot(px, py);
  Release(std::nullopt);
}

void Root::Release(std::optional<Widget*> underPointer) {
  ShowHeld(false);
  std::shared_ptr<Widget> pressed = pressed_.lock();
  Button* button = pressedButton_;
  pressed_.reset();
  pressedButton_ = nullptr;
  if (!pressed) return;
  Widget* target = underPointer ? *underPointer : ClickTarget(HitTest(pointer_));
  if (target != pressed.get()) return;
  // A failing listener is reported with the widget it belongs to; input goes on.
  try {
    if (button && clickSound_) clickSound_();
    pressed->PerformClick();
  } catch (const std::exception& e) {
    engine::Log::Error("click on '" + pressed->Name() + "' failed: " + e.what());
  }
}

Widget* Root::Tap(const Widget& widget) {
  Vec2 middle = RootToWindow(widget.LocalToGlobal({widget.Width() / 2, widget.Height() / 2}));
  Vec2 at = WindowToRoot(middle.x, middle.y);
  Widget* target = ClickTarget(HitTest(at));
  if (tooltip_ && tooltip_->Parent() == this) {
    OnPointerDown(middle.x, middle.y);
    bool reaches = !pressed_.expired();
    OnPointerUp(middle.x, middle.y);
    return reaches ? target : nullptr;
  }
  // No tooltip to hide: the press would find the same target again, and so would the release
  // unless holding the button changes what lies under the pointer.
  auto* button = dynamic_cast<Button*>(target);
  const bool stays = !button || button->HoldLeavesChildrenAsTheyAre();
  pointer_ = at;
  Press(target, button);
  bool reaches = !pressed_.expired();
  Release(stays ? std::optional<Widget*>(target) : std::nullopt);
  return reaches ? target : nullptr;
}

void Root::SetTooltipWindow(std::string url) {
  tooltipUrl_ = std::move(url);
  tooltip_.reset();
}

void Root::ShowTooltips(const std::string& text) {
  ShowTooltipsAt(text, {pointer_.x + kTooltipOffset, pointer_.y + kTooltipOffset});
}

void Root::ShowTooltipsAt(const std::string& text, Vec2 rootPoint) {
  if (!tooltip_) {
    if (tooltipUrl_.empty()) {
      engine::Log::Error("tooltip: no tooltip window is set on the UI root");
      return;
    }
    try {
      tooltip_ = As<Component>(Packages::CreateFromUrl(tooltipUrl_));
    } catch (const PackageError& e) {
      engine::Log::Error(std::string("tooltip: ") + e.what());
    }
    if (!tooltip_) {
      engine::Log::Error("tooltip: " + tooltipUrl_ + " is not a component");
      return;
    }
    tooltip_->SetTouchable(false);
  }
  if (TextField* field = FirstTextField(*tooltip_)) field->SetText(text);
  float x = std::clamp(rootPoint.x, 0.0f, std::max(0.0f, Width() - tooltip_->Width()));
  float y = std::clamp(rootPoint.y, 0.0f, std::max(0.0f, Height() - tooltip_->Height()));
  tooltip_->SetPosition(x, y);
  tooltip_->SetVisible(true);
  AddChild(tooltip_);
}

void Root::HideTooltips() {
  if (tooltip_ && tooltip_->Parent() == this) RemoveChild(*tooltip_);
}

void Root::AddEventListener(const std::string& name, const void* owner, std::string op,
                            std::function<void()> listener) {
  auto slot = std::make_shared<Listener::Slot>(Listener::Slot{std::move(listener), true});
  auto& list = events_[name];
  for (Listener& l : list) {
    if (l.owner == owner && l.op == op) {
      // A dispatch under way holds the old slot; it will see it gone and skip it.
      l.slot->alive = false;
      l.slot = std::move(slot);
      return;
    }
  }
  list.push_back({owner, std::move(op), std::move(slot)});
}

void Root::RemoveEventListener(const std::string& name, const void* owner, const std::string& op) {
  auto it = events_.find(name);
  if (it == events_.end()) return;
  std::erase_if(it->second, [&](Listener& l) {
    if (l.owner != owner || l.op != op) return false;
    l.slot->alive = false;
    return true;
  });
}

bool Root::HasEventListener(const std::string& name, const void* owner,
                            const std::string& op) const {
  auto it = events_.find(name);
  if (it == events_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Listener& l) { return l.owner == owner && l.op == op; });
}

void Root::DispatchEvent(std::string_view name) {
  auto it = events_.find(name);
  if (it == events_.end() || it->second.empty()) return;
  if (dispatchDepth_ == dispatching_.size()) dispatching_.emplace_back();
  // The slots stay alive until the dispatch ends, also when a listener removes itself; the list
  // is emptied (its room kept) however the dispatch ends.
  struct Depth {
    Root& root;
    std::vector<std::shared_ptr<Listener::Slot>>& calls;
    ~Depth() {
      calls.clear();
      --root.dispatchDepth_;
    }
  } depth{*this, dispatching_[dispatchDepth_++]};
  for (const Listener& l : it->second) depth.calls.push_back(l.slot);
  for (auto& slot : depth.calls)
    if (slot->alive && slot->fn) slot->fn();
}

void Root::Render(Renderer& renderer) const {
  renderer.BeginFrame(clear_);
  Component::Draw(renderer, Xform{scale_, scale_, 0, 0}, Alpha());
  renderer.EndFrame();
}

}  // namespace ui
