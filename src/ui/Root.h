// The UI root: the top component every shown window hangs on, the bridge between window pixels
// and design units, the dispatcher of named events, and the owner of the global click sound and
// the global tooltip window.
//
// One root per session, owned by its ui::Context (ui/Context.h): Root::Instance() is the current
// session's, and a new session has a fresh one (no children, listeners, tweens, packages or
// settings). It works without any display: until a display reports a screen size, the screen is
// the design size and the content scale is 1.
//
// Content scaling (match height): the design height fills the screen height, the content scale
// is screenHeight / designHeight, and the root is designHeight tall and screenWidth / scale wide.
//
// A frame, as the display drives it: input hook -> OnPointerDown / Move / Up (window pixels);
// tween phase -> tweens (ui::Tween); render hook -> Render(renderer), one whole frame from
// BeginFrame to EndFrame, children in order, so the last child is on top.
//
// Events: a listener is known by its event name, owner and operation; adding the same one again
// replaces its callback, and a listener removed while an event is dispatched is not called
// afterwards. Main thread only; nothing here throws except the tooltip's package loading, which
// is logged instead.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Component.h"

namespace engine {
class Loop;
}

namespace ui {

class Button;

enum class ScreenMatchMode { MatchHeight, MatchWidth };

inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;

class Root : public Component {
 public:
  // The current session's root; aborts with a message when no ui::Context lives.
  static Root& Instance();

  // --- content scaling --------------------------------------------------------------------
  // GameEntry's start-up: SetContentScaleFactor(1080, 1920, ScreenMatchMode::MatchHeight).
  void SetContentScaleFactor(float designWidth, float designHeight, ScreenMatchMode mode);
  // The display reports the window's drawable size in pixels (at start and on every resize).
  void SetScreenSize(int pixelWidth, int pixelHeight);
  float ContentScale() const { return scale_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  Vec2 WindowToRoot(float px, float py) const { return {px / scale_, py / scale_}; }
  Vec2 RootToWindow(Vec2 p) const { return {p.x * scale_, p.y * scale_}; }

  // --- input (window pixels) --------------------------------------------------------------
  // A button under a press is held (ui/Button.h) until the release, and while the pointer is
  // away from it in between it is not.
  void OnPointerDown(float px, float py);
  void OnPointerMove(float px, float py);
  // A release over the widget the press began on is a click. A click listener that throws is
  // logged with the widget's name; the exception goes no further.
  void OnPointerUp(float px, float py);
  // The last pointer position, in root space.
  Vec2 PointerPosition() const { return pointer_; }
  // Presses and releases the pointer at the middle of a widget (tests, scripted play); returns
  // the widget the click reached, or null when none did (covered, hidden, not touchable). The
  // tree is hit-tested once, and again on release only when a tooltip was up or holding the
  // button changed its children (Button::HoldLeavesChildrenAsTheyAre).
  Widget* Tap(const Widget& widget);

  // --- global click sound -----------------------------------------------------------------
  // Played on every button click, before the button's listeners.
  void SetClickSound(std::function<void()> play) { clickSound_ = std::move(play); }

  // --- global tooltip window --------------------------------------------------------------
  // The component shown by ShowTooltips ("ui://Common/CcTips"); made on first show. Its first
  // text field (depth first) shows the text.
  void SetTooltipWindow(std::string url);
  const std::string& TooltipWindowUrl() const { return tooltipUrl_; }
  // Shows the text in the tooltip window near the pointer, kept inside the root; the next
  // pointer press hides it. Logs an error when no tooltip window can be made.
  void ShowTooltips(const std::string& text);
  // Shows it near a point of root space (below the widget a caller points at, say).
  void ShowTooltipsAt(const std::string& text, Vec2 rootPoint);
  void HideTooltips();
  const std::shared_ptr<Component>& TooltipWindow() const { return tooltip_; }

  // --- named events -----------------------------------------------------------------------
  void AddEventListener(const std::string& name, const void* owner, std::string op,
                        std::function<void()> listener);
  void RemoveEventListener(const std::string& name, const void* owner, const std::string& op);
  bool HasEventListener(const std::string& name, const void* owner, const std::string& op) const;
  // Calls the event's listeners in the order added. Once the lists it keeps for dispatches
  // (within dispatches too) have grown, a dispatch allocates nothing.
  void DispatchEvent(std::string_view name);

  // --- drawing ----------------------------------------------------------------------------
  void Render(Renderer& renderer) const;
  void SetClearColor(Color color) { clear_ = color; }

  bool IsRoot() const override { return true; }

 private:
  friend class Context;
  Root();
  void Relayout();
  // Holds the pressed button while the pointer is over it, releases it otherwise.
  void ShowHeld(bool pointerDown);
  // A press on target, the click target under the pointer found just now: it becomes the
  // pressed widget and, a button (button: target as one, or null), is held.
  void Press(Widget* target, Button* button);
  // The release at pointer_: the pressed widget is let go and clicked when the click target
  // under the pointer is still it. underPointer is that target when the caller knows it, none to
  // hit-test for it.
  void Release(std::optional<Widget*> underPointer);

  float designWidth_ = kDesignWidth, designHeight_ = kDesignHeight;
  ScreenMatchMode mode_ = ScreenMatchMode::MatchHeight;
  int screenWidth_ = static_cast<int>(kDesignWidth),
      screenHeight_ = static_cast<int>(kDesignHeight);
  float scale_ = 1;
  Vec2 pointer_;
  std::weak_ptr<Widget> pressed_;
  Button* pressedButton_ = nullptr;  // pressed_ as a button, while pressed_ lives
  std::function<void()> clickSound_;
  std::string tooltipUrl_;
  std::shared_ptr<Component> tooltip_;
  Color clear_{0, 0, 0, 255};

  struct Listener {
    const void* owner;
    std::string op;
    struct Slot {
      std::function<void()> fn;
      bool alive;  // false once removed or replaced
    };
    std::shared_ptr<Slot> slot;
  };
  std::map<std::string, std::vector<Listener>, std::less<>> events_;
  // The slots each dispatch under way calls, one list per depth of dispatches within
  // dispatches; a deque, so that a deeper one added leaves the lists above where they are.
  std::deque<std::vector<std::shared_ptr<Listener::Slot>>> dispatching_;
  std::size_t dispatchDepth_ = 0;
};

}  // namespace ui
