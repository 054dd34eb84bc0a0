// A window: a component whose one child is its content, shown on the UI root above everything
// shown before it and hidden again.
//
// Show puts the window on the root's top (again on top if it was already shown); a window as big
// as the root then follows the root's size (a resized game window), and its content follows the
// window. Hide runs the hide listeners, then takes the window off the root. The show and hide
// animations are hooks the window only keeps: whoever shows the window decides when to run them
// (the view manager runs the show animation once before Show). Hiding a window stops the tweens
// and widget timers of everything on it (ui/Tween.h, ui/Timer.h). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"

namespace ui {

class Window : public Component {
 public:
  // The content becomes the window's only child; the window takes the content's size.
  void SetContent(std::shared_ptr<Component> content);
  const std::shared_ptr<Component>& Content() const { return content_; }

  void Show();
  void Hide();
  bool IsShowing() const;

  const std::function<void()>& ShowAnimation() const { return showAnimation_; }
  void SetShowAnimation(std::function<void()> animation) { showAnimation_ = std::move(animation); }
  const std::function<void()>& HideAnimation() const { return hideAnimation_; }
  void SetHideAnimation(std::function<void()> animation) { hideAnimation_ = std::move(animation); }

  // Hide listeners are known by owner and operation, so the same one is never added twice.
  void AddHideListener(const void* owner, std::string op, std::function<void()> listener);
  void RemoveHideListener(const void* owner, const std::string& op);
  std::size_t HideListenerCount() const { return hideListeners_.size(); }

 protected:
  void OnSizeChanged() override;

 private:
  std::shared_ptr<Component> content_;
  std::function<void()> showAnimation_, hideAnimation_;
  struct HideListener {
    const void* owner;
    std::string op;
    std::function<void()> fn;
  };
  std::vector<HideListener> hideListeners_;
};

}  // namespace ui
