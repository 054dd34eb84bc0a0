// The glow behind 合成骰子 while it can combine: a golden glow picture (fx_glow of the "HomePage"
// package) in the button's parent, just behind the button, that swells and brightens and back
// without end while the player holds enough fragments for a die, and is gone otherwise. The home
// page owns one and tells it, whenever the fragment count may have changed, whether the button
// can combine. The pulse belongs to the glow, so it stops when the page leaves the screen; the
// next Show(true) starts it again. Main thread only.
#pragma once

#include <memory>

#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/Tween.h"

namespace HotFix::UI {

class CompositeGlow {
 public:
  static constexpr const char* kName = "compositeGlow";
  static constexpr const char* kUrl = "ui://HomePage/fx_glow";
  // The glow's box (the picture's own size) and its pulse: from rest to the peak in this time.
  static constexpr float kWidth = 320, kHeight = 300;
  static constexpr double kPulseSeconds = 0.8;
  static constexpr float kRestAlpha = 0.45f, kPeakAlpha = 1.0f;
  static constexpr float kPeakScale = 1.12f;

  CompositeGlow();
  ~CompositeGlow();
  CompositeGlow(const CompositeGlow&) = delete;
  CompositeGlow& operator=(const CompositeGlow&) = delete;

  // Puts the glow behind `button`, centred on it, hidden. A button without a parent gets none.
  void Attach(const std::shared_ptr<ui::Button>& button);
  void Show(bool canCombine);
  // True while the glow is shown and pulsing.
  bool Glowing() const;
  const std::shared_ptr<ui::ImageLoader>& Widget() const { return glow_; }

 private:
  std::shared_ptr<ui::ImageLoader> glow_ = std::make_shared<ui::ImageLoader>();
  ui::TweenPtr pulse_;
};

}  // namespace HotFix::UI
