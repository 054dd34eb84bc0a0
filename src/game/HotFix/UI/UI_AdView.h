// Binding of the desktop ad overlay (component "AdView" of the "HomePage" package): 0 dim backdrop
// (loader), 1 video panel (loader), 2 title (text), 3 countdown (text), 4 close button (a
// UI_CLoseBtn shape), 5 hint (text). The overlay itself is the ad service stand-in's
// (Desktop/AdView.h); the binding sits with the others so that `rollgame check` walks it too.
#pragma once

#include <memory>

#include "HotFix/UI/UI_DirectionsView.h"
#include "UI/Base/BindingTable.h"
#include "ui/ImageLoader.h"
#include "ui/TextField.h"

struct UI_AdView {
  static constexpr const char* kComponent = "AdView";
  static const UIBinding::Table kTable;
  UI_AdView() = default;
  explicit UI_AdView(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_backdrop;
  std::shared_ptr<ui::ImageLoader> m_video;
  std::shared_ptr<ui::TextField> m_title;
  std::shared_ptr<ui::TextField> m_countdown;
  HotFix::UI::HomePageComp::UI_CLoseBtn m_closeBtn;
  std::shared_ptr<ui::TextField> m_hint;
  std::shared_ptr<ui::Component> m_com;
};
